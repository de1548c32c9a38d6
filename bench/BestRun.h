// The signal cases are timed as the peer's figures are: runs of 375 blocks of 512 frames (four seconds at 48 kHz),
// keeping the fastest run, which is the cost left once the machine's other work is taken out of it.
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <limits>

class BestRun
{
public:
    static constexpr int kBlocksPerRun = 375;
    static constexpr int kRuns = 8;

    // Times each iteration of the state's loop as one run of kBlocksPerRun blocks of `blockFrames` through `block`,
    // and reports the fastest as seconds per frame under `counter`. Register the case with Iterations(kRuns).
    template <class Block> static void Time(benchmark::State& state, int blockFrames, const char* counter, Block block)
    {
        using Clock = std::chrono::steady_clock;
        double best = std::numeric_limits<double>::infinity();
        for (auto _ : state)
        {
            const auto start = Clock::now();
            for (int b = 0; b < kBlocksPerRun; ++b) block();
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        state.counters[counter] = best / (static_cast<double>(kBlocksPerRun) * blockFrames);
    }
};
