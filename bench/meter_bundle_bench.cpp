// Cost of the built meter bundle, through its VST3 entry, in every meter mode of the dual layout: stereo noise of
// ±0.25 at 48 kHz in 32-bit blocks of 512, in place, as hosts run it.
#include "bench/BestRun.h"
#include "host/Bundle.h"
#include "host/PluginInstance.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
constexpr int kBlock = 512;
constexpr int kBlocks = 375; // four seconds, so that the meters settle as they would on a track
// The position of a text here is the mode number given to the captures at the end, so both must
// change together. ValueFromText receives the text itself, so it has to be one that the parameter
// accepts.
const char* const kModes[] = {"Peak", "RMS", "RMS+3dB", "EBU ML", "EBU SL", "VU", "PPM"};

void MeterBundle(benchmark::State& state, int mode)
{
    std::string error;
    auto bundle = Bundle::Open(PLUGINS_DIR "/Ostrelnogpu.vst3", error);
    // A failed open leaves the instance null too, so the one test below covers opening, creating
    // and starting.
    auto instance = bundle ? PluginInstance::Create(*bundle, error) : nullptr;
    if (!instance || !instance->Start({}))
    {
        // Start takes no error string, so a failed start can leave it empty and needs the fallback
        // text. SkipWithError does not leave the function, hence the return.
        state.SkipWithError(error.empty() ? "the bundle did not start" : error.c_str());
        return;
    }
    const auto modeParam = instance->FindParam("Meter Mode");
    double normalized = 0.0;
    if (!modeParam || !instance->ValueFromText(*modeParam, kModes[mode], normalized))
    {
        state.SkipWithError("no meter mode parameter");
        return;
    }
    instance->SetParam(*modeParam, normalized);

    std::mt19937 random(1);
    std::uniform_real_distribution<float> uniform(-0.25f, 0.25f);
    // Blocks of the two channels alternate: block b has its left half at 2*b*512 and its right at
    // (2*b+1)*512. For b = 3 that is 3072 and 3584; the last right block, b = 374, ends at 384000,
    // the size of the vector.
    std::vector<float> noise(std::size_t{2} * kBlock * kBlocks);
    for (float& s : noise) s = uniform(random);
    std::vector<float> left(kBlock), right(kBlock);
    float* channels[] = {left.data(), right.data()};
    int b = 0;
    BestRun::Time(state, kBlock, "ns/frame",
                  [&]
                  {
                      // Process writes its output over these buffers, so fresh noise is copied in
                      // before each call; without it the plug-in would be fed its own output.
                      std::copy_n(&noise[std::size_t{2} * b * kBlock], kBlock, left.data());
                      std::copy_n(&noise[(std::size_t{2} * b + 1) * kBlock], kBlock, right.data());
                      // The null input with a count of 0 is cast because a bare nullptr carries no
                      // sample type to deduce.
                      instance->Process(channels, 2, static_cast<float* const*>(nullptr), 0, channels, 2, kBlock);
                      benchmark::DoNotOptimize(left.data());
                      b = (b + 1) % kBlocks;
                  });
    instance->Stop();
}

BENCHMARK_CAPTURE(MeterBundle, meter_peak, 0)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeterBundle, meter_rms, 1)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeterBundle, meter_rms3, 2)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeterBundle, meter_ebu_ml, 3)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeterBundle, meter_ebu_sl, 4)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeterBundle, meter_vu, 5)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeterBundle, meter_ppm, 6)->Iterations(BestRun::kRuns)->Unit(benchmark::kMillisecond);
} // namespace
