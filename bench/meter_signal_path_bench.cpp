// Cost of the meter's audio road alone (no wrapper): the dual layout in every meter mode, in doubles.
#include "meter/MeterSignalPath.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{
constexpr int kBlock = 512;
constexpr int kBlocks = 375;

// Each iteration runs the whole four seconds of noise through one path, which keeps its state
// between iterations. The inputs are const and the outputs separate, so the noise needs no copying
// back, unlike in an in-place run.
void MeterSignalPathDual(benchmark::State& state, meter::MeterMode mode)
{
    meter::MeterSignalPath path;
    path.Prepare(48000.0);
    // The mode goes in twice, here for the timing and below in the settings handed to each Process
    // call; the two must agree.
    path.SetupTiming(48000.0, 120.0, mode, 0.0, 2000.0);
    meter::MeterSignalPath::Settings settings;
    settings.mode = mode;
    settings.reference = 0.125;
    std::mt19937 random(1);
    std::uniform_real_distribution<double> uniform(-0.25, 0.25);
    std::vector<double> noise(std::size_t{2} * kBlock * kBlocks);
    for (double& s : noise) s = uniform(random);
    std::vector<double> outL(kBlock), outR(kBlock);
    double* outputs[] = {outL.data(), outR.data()};
    for (auto _ : state)
    {
        for (int b = 0; b < kBlocks; ++b)
        {
            const double* inputs[] = {&noise[std::size_t{2} * b * kBlock], &noise[(std::size_t{2} * b + 1) * kBlock]};
            path.Process(inputs, outputs, kBlock, 2, 2, settings);
        }
        benchmark::DoNotOptimize(outL.data());
    }
    // Counts kBlocks blocks per iteration, to match the inner loop. The value is in seconds and is
    // printed with an SI prefix: an iteration of 1.92 ms over 192000 frames shows as 10n.
    state.counters["ns/frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock * kBlocks,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(MeterSignalPathDual, vu, meter::MeterMode::Vu)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeterSignalPathDual, ebu_ml, meter::MeterMode::EbuMomentary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeterSignalPathDual, peak, meter::MeterMode::Peak)->Unit(benchmark::kMillisecond);
} // namespace
