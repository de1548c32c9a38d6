// What the VST3 wrapper adds to a block: conversion in and out, the non-finite check and the bypass line, around a
// plug-in that only copies its input.
#include "framework/plugin/Plugin.h"
#include "framework/vst3/PlugVst3.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{
constexpr int kBlock = 512;
constexpr double kRate = 48000.0;

Config PassConfig()
{
    Config config;
    config.channelIO = "2-2";
    config.pluginName = "Pass";
    return config;
}

// Overrides nothing, so each block runs the processing that the Plugin base class supplies.
class Pass : public Plugin
{
public:
    Pass() : Plugin(InstanceInfo{}, PassConfig()) {}
};

void Vst3WrapperBlock(benchmark::State& state)
{
    // Held by a raw pointer because its lifetime is reference counted: the release at the end
    // gives up the reference taken here. The wrapper owns the Pass instance.
    auto* wrapper = new PlugVst3(std::make_unique<Pass>());
    vst::ProcessSetup setup{vst::kRealtime, vst::kSample32, kBlock, kRate};
    // The sample format, block size and rate are set while the wrapper is still inactive, the
    // order VST3 asks of a host.
    wrapper->setupProcessing(setup);
    wrapper->setActive(true);
    std::mt19937 random(1);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> left(kBlock), right(kBlock);
    for (int i = 0; i < kBlock; ++i) left[i] = noise(random), right[i] = noise(random);
    float* channels[2] = {left.data(), right.data()};
    vst::AudioBusBuffers bus{};
    bus.numChannels = 2;
    bus.channelBuffers32 = channels;
    // Copies the pointer to the channel array, not the samples, so the output lands in left and
    // right and is the next iteration's input.
    vst::AudioBusBuffers out = bus; // in place, as hosts do
    vst::ProcessData data{};
    // Has to agree with the format given to setupProcessing and with the 32-bit buffer pointers
    // set on the buses.
    data.symbolicSampleSize = vst::kSample32;
    data.numSamples = kBlock;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &bus;
    data.outputs = &out;
    for (auto _ : state)
    {
        wrapper->process(data);
        benchmark::DoNotOptimize(left.data());
    }
    state.counters["ns/frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    static_cast<vst::IComponent*>(wrapper)->release();
}
BENCHMARK(Vst3WrapperBlock);
} // namespace
