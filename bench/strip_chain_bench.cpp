// Cost of the channel strip's processing: stereo noise of +-0.25 at 48 kHz in blocks of 512, per stereo frame.
#include "strip/dsp/StripProcessor.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

constexpr int kBlock = 512;
constexpr double kRate = 48000.0;
constexpr int kNoiseBlocks = 94; // about a second of distinct blocks, cycled

enum class Setting
{
    Default,
    Typical, // high-pass 12 dB, five bands, gate, VCA compressor, limiter with a fixed release
    Everything4x,
};

enum class Signal
{
    Noise,
    DecayToSilence, // noise fading by 60 dB over half a second, then silence
};

StripSettings SettingsOf(Setting setting)
{
    StripSettings s;
    if (setting == Setting::Default) return s;
    auto& eq = s.filter[0];
    eq.hpOnOff = 1;
    eq.hpSlope = 1;
    for (auto& band : eq.band)
    {
        band.onOff = 1;
        band.gain = 3.0;
    }
    s.gate[0].header.onOff = 1;
    s.gate[0].threshold = -50.0;
    s.comp[0].header.onOff = 1;
    s.comp[0].threshold = -20.0;
    s.limit[0].header.onOff = 1;
    s.limit[0].gain = 6.0;
    s.limit[0].autoRelease = 0;
    if (setting == Setting::Typical) return s;
    s.osIndex = 2;
    s.filter[1] = eq;
    s.filter[1].header.onOff = 1;
    s.filter[0].lpOnOff = s.filter[1].lpOnOff = 1;
    s.gate[1] = s.gate[0];
    s.comp[1] = s.comp[0];
    s.comp[1].type = Compressor::kFet;
    s.limit[1] = s.limit[0];
    for (auto& d : s.dees)
    {
        d.header.onOff = 1;
        d.threshold = -30.0;
    }
    s.saturation.header.onOff = 1;
    s.saturation.evenHarmonics = 30.0;
    s.saturation.oddHarmonics = 30.0;
    s.analogOnOff = 1;
    s.clipOnOff = 1;
    s.qvrnLiteMode = 1;
    return s;
}

void Strip(benchmark::State& state, Setting setting, Signal signal)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> noise(-0.25, 0.25);
    std::array<std::vector<double>, 2> input;
    const int length = kBlock * kNoiseBlocks;
    for (auto& channel : input)
    {
        channel.resize(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i)
        {
            double x = noise(random);
            if (signal == Signal::DecayToSilence)
                x = i < length / 2 ? x * std::pow(10.0, -3.0 * i / (0.5 * kRate)) : 0.0;
            channel[static_cast<std::size_t>(i)] = x;
        }
    }
    const StripSettings settings = SettingsOf(setting);
    auto dsp = std::make_unique<StripProcessor>();
    dsp->ResetDsp(settings, kRate, kBlock);
    std::array<std::vector<double>, 2> output{std::vector<double>(kBlock), std::vector<double>(kBlock)};
    TransportInfo transport;
    int block = 0;
    for (auto _ : state)
    {
        const double* in[2] = {input[0].data() + block * kBlock, input[1].data() + block * kBlock};
        double* out[2] = {output[0].data(), output[1].data()};
        dsp->ProcessBlock(settings, in, 2, nullptr, 0, out, 2, kBlock, transport);
        benchmark::DoNotOptimize(output[0].data());
        block = (block + 1) % kNoiseBlocks;
    }
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(Strip, Default, Setting::Default, Signal::Noise);
BENCHMARK_CAPTURE(Strip, Typical, Setting::Typical, Signal::Noise);
BENCHMARK_CAPTURE(Strip, TypicalDecayToSilence, Setting::Typical, Signal::DecayToSilence);
BENCHMARK_CAPTURE(Strip, Everything4x, Setting::Everything4x, Signal::Noise);
BENCHMARK_CAPTURE(Strip, Everything4xDecayToSilence, Setting::Everything4x, Signal::DecayToSilence);

} // namespace
