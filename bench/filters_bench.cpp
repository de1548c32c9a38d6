// Cost of the filter blocks on the benchmark's job: stereo noise at 48 kHz in blocks of 512, ns per stereo frame.
#include "framework/dsp/ButterworthFilter.h"
#include "library/dsp/FilterBand.h"
#include "library/dsp/FilterPair.h"

#include <array>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{

constexpr double kFs = 48000.0;
constexpr int kBlock = 512;

std::vector<double> Noise()
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> uniform(-0.25, 0.25);
    std::vector<double> noise(2 * kBlock);
    for (double& x : noise) x = uniform(random);
    return noise;
}

// Runs a step on blocks of stereo noise, left and right as a pair the way the equalisers run them; reports time per
// stereo frame.
template <typename Step> void RunStereo(benchmark::State& state, Step&& step)
{
    const std::vector<double> noise = Noise();
    std::vector<double> out(2 * kBlock);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
        {
            double a = noise[2 * i];
            double b = noise[2 * i + 1];
            step(a, b);
            out[2 * i] = a;
            out[2 * i + 1] = b;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// An equaliser's settled bands: 12 dB high-pass, low shelf, three bells, high shelf, on both channels.
void SixBandEqualiser(benchmark::State& state)
{
    struct Channel
    {
        FilterPair highPass;
        std::array<FilterBand, 5> bands;
    };
    std::array<Channel, 2> channels;
    const struct
    {
        std::int32_t type;
        double frequency;
    } bands[] = {{FilterBand::kLowShelf, 150},
                 {FilterBand::kBell, 250},
                 {FilterBand::kBell, 1500},
                 {FilterBand::kBell, 6000},
                 {FilterBand::kHighShelf, 12000}};
    for (Channel& ch : channels)
    {
        ch.highPass.Setup(FilterPair::kLowCut, 80, 0, 0.7, 1, kFs, false, true);
        for (int b = 0; b < 5; ++b) ch.bands[b].Setup(bands[b].type, bands[b].frequency, 3.0, 0.7, 1, kFs, false, true);
    }
    RunStereo(state,
              [&](double& a, double& b)
              {
                  a = channels[0].highPass.Process(a);
                  b = channels[1].highPass.Process(b);
                  for (int k = 0; k < 5; ++k)
                  {
                      a = channels[0].bands[k].Process(a);
                      b = channels[1].bands[k].Process(b);
                  }
              });
}
BENCHMARK(SixBandEqualiser);

// Four settled shelves on each channel (33 Hz and 1 kHz low shelves, 1 kHz and 10.5 kHz high shelves): the tilt.
void TiltShelves(benchmark::State& state)
{
    std::array<FilterBand, 2> bands;
    for (FilterBand& b : bands) b.Setup(FilterBand::kTilt, 600, 3.0, 0.7, 0, kFs, false, false);
    RunStereo(state,
              [&](double& a, double& b)
              {
                  a = bands[0].Process(a);
                  b = bands[1].Process(b);
              });
}
BENCHMARK(TiltShelves);

// One bell on each channel in the middle of a glide: a full design every sample.
void GlidingBell(benchmark::State& state)
{
    std::array<FilterBand, 2> bands;
    for (FilterBand& b : bands)
    {
        b.Setup(FilterBand::kBell, 100, 0, 0.7, 1, kFs, false, true);
        b.Process(0.0);
        b.Setup(FilterBand::kBell, 10000, 12, 4.0, 1, kFs, false, true);
    }
    // Redesigns every sample for about 1.5 s; restart the glide whenever it has settled.
    const auto step = [&](FilterBand& band, double& x)
    {
        if (!band.Gliding())
            band.Setup(FilterBand::kBell, band.Frequency() > 5000 ? 100 : 10000, 0, 0.7, 1, kFs, false, true);
        x = band.Process(x);
    };
    RunStereo(state,
              [&](double& a, double& b)
              {
                  step(bands[0], a);
                  step(bands[1], b);
              });
}
BENCHMARK(GlidingBell);

// The highest Butterworth order, 16 sections on each channel.
void ButterworthBandPassOrder16(benchmark::State& state)
{
    std::array<ButterworthFilter, 2> filters;
    for (ButterworthFilter& f : filters) f.Setup(ButterworthKind::kBandPass, kFs, 16, 1000, 500);
    RunStereo(state,
              [&](double& a, double& b)
              {
                  a = filters[0].Process(a);
                  b = filters[1].Process(b);
              });
}
BENCHMARK(ButterworthBandPassOrder16);

} // namespace
