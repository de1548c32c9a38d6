// Cost of the 2x and 4x resamplers: stereo noise at 48 kHz in blocks of 512, up-sampled and down-sampled again.
#include "framework/dsp/Downsampler.h"
#include "framework/dsp/Upsampler.h"

#include <array>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{

constexpr int kBlock = 512;
constexpr int kChannels = 2;
constexpr int kNoiseBlocks = 16; // distinct blocks of noise, cycled

void UpAndDown(benchmark::State& state)
{
    const int factor = static_cast<int>(state.range(0));
    std::mt19937 random(1);
    std::uniform_real_distribution<double> noise(-0.25, 0.25);
    std::array<std::vector<double>, kChannels> input;
    for (auto& channel : input)
    {
        channel.resize(static_cast<std::size_t>(kBlock) * kNoiseBlocks);
        for (double& s : channel) s = noise(random);
    }
    std::array<Upsampler, kChannels> up = {Upsampler(factor), Upsampler(factor)};
    std::array<Downsampler, kChannels> down = {Downsampler(factor), Downsampler(factor)};
    std::vector<double> fast(static_cast<std::size_t>(kBlock) * factor);
    std::vector<double> output(kBlock);

    int block = 0;
    for (auto _ : state)
    {
        for (int c = 0; c < kChannels; ++c)
        {
            up[c].Process(input[c].data() + block * kBlock, kBlock, fast.data());
            down[c].Process(fast.data(), kBlock, output.data());
            benchmark::DoNotOptimize(output.data());
        }
        block = (block + 1) % kNoiseBlocks;
    }
    // Seconds per stereo frame, printed with its SI prefix ("110n" is 110 ns).
    state.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(UpAndDown)->Name("Resampler/UpAndDown")->Arg(2)->Arg(4);

} // namespace
