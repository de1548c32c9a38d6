// Cost of the channel strip's processing: stereo noise of +-0.25 at 48 kHz in blocks of 512, per stereo frame.
#include "bench/BestRun.h"
#include "strip/dsp/StripProcessor.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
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

using Stereo = std::array<std::vector<double>, 2>;

Stereo InputOf(Signal signal)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> noise(-0.25, 0.25);
    Stereo input;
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
    return input;
}

// One instance of a setting fed its signal a block at a time, cycled.
class StripRun
{
public:
    StripRun(Setting setting, Signal signal) : settings_(SettingsOf(setting)), input_(InputOf(signal))
    {
        dsp_->ResetDsp(settings_, kRate, kBlock);
    }
    void Block()
    {
        const double* in[2] = {input_[0].data() + block_ * kBlock, input_[1].data() + block_ * kBlock};
        double* out[2] = {output_[0].data(), output_[1].data()};
        dsp_->ProcessBlock(settings_, in, 2, nullptr, 0, out, 2, kBlock, transport_);
        benchmark::DoNotOptimize(output_[0].data());
        block_ = (block_ + 1) % kNoiseBlocks;
    }

private:
    StripSettings settings_;
    Stereo input_;
    std::unique_ptr<StripProcessor> dsp_ = std::make_unique<StripProcessor>();
    Stereo output_{std::vector<double>(kBlock), std::vector<double>(kBlock)};
    TransportInfo transport_;
    int block_ = 0;
};

void Strip(benchmark::State& state, Setting setting)
{
    StripRun run(setting, Signal::Noise);
    BestRun::Time(state, kBlock, "per_frame", [&] { run.Block(); });
}

// Noise and the decay to silence a block each in turn, so that both meet the same machine: each one's time per
// frame over whole cycles of its signal.
void StripDecayBesideNoise(benchmark::State& state, Setting setting)
{
    StripRun noise(setting, Signal::Noise);
    StripRun decay(setting, Signal::DecayToSilence);
    using Clock = std::chrono::steady_clock;
    Clock::duration noiseTime{};
    Clock::duration decayTime{};
    for (auto _ : state)
        for (int b = 0; b < kNoiseBlocks; ++b)
        {
            // Each goes first every other block, as the one that follows finds the caches as the other left them.
            StripRun& first = b % 2 == 0 ? noise : decay;
            StripRun& second = b % 2 == 0 ? decay : noise;
            const auto start = Clock::now();
            first.Block();
            const auto middle = Clock::now();
            second.Block();
            const auto end = Clock::now();
            (b % 2 == 0 ? noiseTime : decayTime) += middle - start;
            (b % 2 == 0 ? decayTime : noiseTime) += end - middle;
        }
    const double frames = static_cast<double>(state.iterations()) * kNoiseBlocks * kBlock;
    state.counters["noise_ns"] = std::chrono::duration<double, std::nano>(noiseTime).count() / frames;
    state.counters["decay_ns"] = std::chrono::duration<double, std::nano>(decayTime).count() / frames;
}

BENCHMARK_CAPTURE(Strip, Default, Setting::Default)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strip, Typical, Setting::Typical)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strip, Everything4x, Setting::Everything4x)
    ->Iterations(BestRun::kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StripDecayBesideNoise, Typical, Setting::Typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StripDecayBesideNoise, Everything4x, Setting::Everything4x)->Unit(benchmark::kMillisecond);

} // namespace
