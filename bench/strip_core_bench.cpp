// Cost of a channel-strip instance without an editor: time to create one through the bundle, the memory it holds,
// and its processing of stereo noise with the default settings.
#include "host/PluginInstance.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <random>
#include <unistd.h>
#include <vector>

namespace
{
constexpr const char* kBundlePath = PLUGINS_DIR "/PellanV2.vst3";

// Resident memory of the process in bytes, from the kernel's own count.
double ResidentBytes()
{
    long pages = 0, resident = 0;
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0.0;
    if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(file);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

Bundle* OpenBundle(benchmark::State& state)
{
    static std::unique_ptr<Bundle> bundle = []
    {
        std::string error;
        return Bundle::Open(kBundlePath, error);
    }();
    if (!bundle) state.SkipWithError("the PellanV2 bundle is not built");
    return bundle.get();
}

// Made through the factory and initialised as component and controller, as a host does before anything else.
void StripCoreCreate(benchmark::State& state)
{
    Bundle* bundle = OpenBundle(state);
    if (!bundle) return;
    for (auto _ : state)
    {
        std::string error;
        auto instance = PluginInstance::Create(*bundle, error);
        benchmark::DoNotOptimize(instance.get());
    }
}
BENCHMARK(StripCoreCreate)->Unit(benchmark::kMillisecond);

// Resident memory each set-up instance adds (48 kHz, blocks of 512, stereo with side chain), in MB.
void StripCoreMemory(benchmark::State& state)
{
    Bundle* bundle = OpenBundle(state);
    if (!bundle) return;
    constexpr int kInstances = 8;
    double perInstance = 0.0;
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<PluginInstance>> instances;
        const double before = ResidentBytes();
        for (int i = 0; i < kInstances; ++i)
        {
            std::string error;
            auto instance = PluginInstance::Create(*bundle, error);
            PluginInstance::Setup setup;
            setup.maxBlock = 512;
            setup.sideChain = true;
            if (instance) instance->Start(setup);
            instances.push_back(std::move(instance));
        }
        perInstance = (ResidentBytes() - before) / kInstances / (1024.0 * 1024.0);
    }
    state.counters["MB"] = perInstance;
}
BENCHMARK(StripCoreMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// Nanoseconds per stereo frame of noise at 48 kHz in blocks of 512, default settings.
void StripCoreProcess(benchmark::State& state)
{
    Bundle* bundle = OpenBundle(state);
    if (!bundle) return;
    std::string error;
    auto instance = PluginInstance::Create(*bundle, error);
    PluginInstance::Setup setup;
    setup.maxBlock = 512;
    setup.sampleSize = vst::kSample64;
    if (!instance || !instance->Start(setup)) return state.SkipWithError("no instance");
    std::mt19937 random(1);
    std::uniform_real_distribution<double> uniform(-0.25, 0.25);
    std::vector<double> left(512), right(512);
    for (double& s : left) s = uniform(random);
    for (double& s : right) s = uniform(random);
    double* in[2] = {left.data(), right.data()};
    for (auto _ : state) instance->Process<double>(in, 2, nullptr, 0, in, 2, 512);
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 512,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StripCoreProcess);
} // namespace
