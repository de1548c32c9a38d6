// Cost of the built tilt equaliser bundle as a host sees it: stereo noise of +-0.25 as 32-bit floats at 48 kHz in
// blocks of 512, through the bundle's own entry points and wrapper.
#include "bench/BestRun.h"
#include "host/PluginInstance.h"
#include "tilt/RambethV2.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 375; // two seconds of noise, cycled

using ParamValues = std::vector<std::pair<int, double>>;

// The state a project would restore: the one way "Quality" reaches a running instance outside the editor.
std::vector<uint8_t> StateWith(const ParamValues& values)
{
    RambethV2 source{InstanceInfo{}};
    for (const auto& [paramIdx, value] : values)
    {
        source.GetParam(paramIdx)->Set(value);
        source.OnParamChange(paramIdx, kUI, -1);
    }
    IByteChunk chunk;
    source.SerializeState(chunk);
    return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

// `automate`: a parameter moved by the host at the start of every block, or -1.
void RunBundle(benchmark::State& state, const ParamValues& values, int automate = -1)
{
    std::string error;
    auto bundle = Bundle::Open(TILT_BUNDLE, error);
    auto instance = bundle ? PluginInstance::Create(*bundle, error) : nullptr;
    if (!instance)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    PluginInstance::Setup setup;
    setup.sampleRate = kRate;
    setup.maxBlock = kBlock;
    instance->Start(setup);
    instance->LoadState(StateWith(values));

    std::mt19937 random(1);
    std::uniform_real_distribution<float> uniform(-0.25f, 0.25f);
    std::vector<float> noise(std::size_t{2} * kBlock * kBlocks);
    for (float& v : noise) v = uniform(random);
    std::vector<float> left(kBlock), right(kBlock);
    float* io[2] = {left.data(), right.data()};
    int block = 0;
    const auto step = [&]
    {
        const float* source = noise.data() + std::size_t{2} * kBlock * block;
        std::copy_n(source, kBlock, left.begin());
        std::copy_n(source + kBlock, kBlock, right.begin());
        if (automate >= 0) instance->SetParam(static_cast<vst::ParamID>(automate), 0.3 + 0.4 * (block % 2));
        instance->Process<float>(io, 2, nullptr, 0, io, 2, kBlock); // in place, as hosts do
        block = (block + 1) % kBlocks;
    };
    for (int i = 0; i < kBlocks; ++i) step(); // the mix fades in and the first kernels are made
    BestRun::Time(state, kBlock, "ns/frame",
                  [&]
                  {
                      step();
                      benchmark::DoNotOptimize(left.data());
                  });
    instance.reset();
}

// "LP" at "Max", Slope 70: beside peer-cost's linear-phase equaliser.
void tilt_BundleLinearPhaseMax(benchmark::State& state)
{
    RunBundle(state, {{tilt::kQuality, 4}, {tilt::kSlope, 70}});
}
// "ZD", Slope 70: beside peer-cost's shelves.
void tilt_BundleZeroLatency(benchmark::State& state)
{
    RunBundle(state, {{tilt::kDAMode, 2}, {tilt::kSlope, 70}});
}
// Slope automated every block: the kernels and the shelves are designed anew each time.
void tilt_BundleLinearPhaseMaxSlopeAutomated(benchmark::State& state)
{
    RunBundle(state, {{tilt::kQuality, 4}, {tilt::kSlope, 70}}, tilt::kSlope);
}
void tilt_BundleZeroLatencySlopeAutomated(benchmark::State& state)
{
    RunBundle(state, {{tilt::kDAMode, 2}, {tilt::kSlope, 70}}, tilt::kSlope);
}
BENCHMARK(tilt_BundleLinearPhaseMax)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(tilt_BundleZeroLatency)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(tilt_BundleLinearPhaseMaxSlopeAutomated)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(tilt_BundleZeroLatencySlopeAutomated)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
} // namespace
