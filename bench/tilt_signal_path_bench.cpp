// Cost of the tilt equaliser's signal path on the common job: stereo noise of +-0.25 at 48 kHz in blocks of 512.
#include "tilt/engine/TiltSignalPath.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 375; // two seconds of noise, cycled

// Time per stereo frame, the figure peer-cost prints.
void perFrame(benchmark::State& state)
{
    // The counter holds all frames processed, one block of 512 per iteration. kIsRate divides that
    // by the elapsed time and kInvert flips it to seconds per frame: 1000 iterations in 10 ms give
    // 512000 frames, so about 19.5 ns each. It needs the final iteration count, hence the call
    // after the timed loop.
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void runPath(benchmark::State& state, TiltSettings settings)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> uniform(-0.25, 0.25);
    std::vector<double> noise(std::size_t{2} * kBlock * kBlocks);
    for (double& v : noise) v = uniform(random);
    std::vector<double> left(kBlock), right(kBlock);

    TiltSignalPath path;
    path.prepare(kRate);
    path.setSettings(settings);
    int block = 0;
    const auto step = [&]
    {
        // Each block is stored as 512 left samples followed by 512 right ones, so block 3 starts
        // at index 3072 and its right channel at 3584.
        const double* source = noise.data() + std::size_t{2} * kBlock * block;
        // The path works in place and overwrites both channels, so they are refilled before each
        // call; otherwise a block would filter the previous block's output.
        std::copy_n(source, kBlock, left.begin());
        std::copy_n(source + kBlock, kBlock, right.begin());
        double* io[2] = {left.data(), right.data()};
        path.process(io, io, 2, 2, kBlock);
        block = (block + 1) % kBlocks;
    };
    // One full cycle brings the block index back to 0, so the timed loop starts at the first block
    // with the path already running.
    for (int i = 0; i < kBlocks; ++i) step(); // the mix fades in and the first kernels are made
    for (auto _ : state)
    {
        step();
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    perFrame(state);
}

TiltSettings withMode(TiltFilterMode mode, int quality)
{
    TiltSettings s;
    s.filterMode = mode;
    s.quality = quality;
    s.slope = 70.0;
    return s;
}

void TiltLinearPhaseMax(benchmark::State& state)
{
    runPath(state, withMode(kFilterLinearPhase, 4));
}
void TiltMinimumPhaseMax(benchmark::State& state)
{
    runPath(state, withMode(kFilterMinimumPhase, 4));
}
void TiltLinearPhaseLow(benchmark::State& state)
{
    runPath(state, withMode(kFilterLinearPhase, 0));
}
void TiltZeroLatency(benchmark::State& state)
{
    runPath(state, withMode(kFilterZeroLatency, 0));
}

// Slope automated at every block: a new kernel per block of N.
void TiltLinearPhaseMaxAutomated(benchmark::State& state)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> uniform(-0.25, 0.25);
    std::vector<double> left(kBlock), right(kBlock);
    TiltSignalPath path;
    path.prepare(kRate);
    TiltSettings settings = withMode(kFilterLinearPhase, 4);
    path.setSettings(settings);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
        {
            left[i] = uniform(random);
            right[i] = uniform(random);
        }
        // The step comes before the first block, so the slopes run 71, 72 and so on to 99, then 1,
        // 2 and up again. No two consecutive blocks share a slope, so setSettings gets a changed
        // value every time.
        settings.slope = settings.slope >= 99.0 ? 1.0 : settings.slope + 1.0;
        path.setSettings(settings);
        double* io[2] = {left.data(), right.data()};
        path.process(io, io, 2, 2, kBlock);
        benchmark::DoNotOptimize(left.data());
    }
    perFrame(state);
}

} // namespace

BENCHMARK(TiltLinearPhaseMax);
BENCHMARK(TiltMinimumPhaseMax);
BENCHMARK(TiltLinearPhaseLow);
BENCHMARK(TiltZeroLatency);
BENCHMARK(TiltLinearPhaseMaxAutomated);
