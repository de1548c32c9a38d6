// Block convolution equals direct convolution delayed by one block, whatever the call sizes and kernel swaps.
#include "framework/dsp/BlockConvolver.h"
#include "tests/framework/dsp/InstructionSets.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{

std::vector<double> noise(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> x(n);
    for (double& v : x) v = uniform(random);
    return x;
}

// Direct overlap-add: block b of the input (N samples) is convolved with kernels[b] and lands N samples late.
std::vector<double> directBlockwise(const std::vector<double>& x, const std::vector<std::vector<double>>& kernels,
                                    int n)
{
    std::vector<double> y(x.size(), 0.0);
    for (std::size_t start = 0; start < x.size(); start += n)
    {
        const auto& h = kernels[std::min(start / n, kernels.size() - 1)];
        for (std::size_t i = start; i < start + n && i < x.size(); ++i)
            for (std::size_t k = 0; k < h.size(); ++k)
                if (i + k + n < y.size()) y[i + k + n] += x[i] * h[k];
    }
    return y;
}

// Runs the convolver over x in place, in calls of the given sizes (cycled) cut at block boundaries; when a block
// is due, the kernel it is to be convolved with is set first.
std::vector<double> run(BlockConvolver& conv, std::vector<double> x, const std::vector<std::vector<double>>& kernels,
                        const std::vector<int>& calls)
{
    const std::size_t n = conv.blockLength();
    std::size_t at = 0;
    for (std::size_t c = 0; at < x.size(); ++c)
    {
        std::size_t count = std::min<std::size_t>(calls[c % calls.size()], x.size() - at);
        if (conv.blockDue())
        {
            const auto& h = kernels[std::min(at / n - 1, kernels.size() - 1)];
            for (int ch = 0; ch < conv.channels(); ++ch) conv.setKernel(ch, h.data(), static_cast<int>(h.size()));
            count = std::min(count, n);
        }
        else
            count = std::min<std::size_t>(count, conv.samplesToBlock());
        double* channels[1] = {x.data() + at};
        conv.process(channels, channels, static_cast<int>(count));
        at += count;
    }
    return x;
}

TEST(BlockConvolver, EqualsDirectConvolutionDelayedByOneBlockAcrossKernelSwaps)
{
    forEachInstructionSet(
        [&]
        {
            constexpr int n = 64;
            BlockConvolver conv;
            conv.prepare(1, 256);
            conv.setBlockLength(n);
            EXPECT_EQ(conv.latency(), n);
            const auto x = noise(20 * n, 1);
            // Full-length, short and changing kernels: the overlap of each block keeps the kernel it was made with.
            const std::vector<std::vector<double>> kernels = {
                noise(n, 2), noise(n, 3), noise(5, 4), noise(n, 5), {0.5}};
            const auto want = directBlockwise(x, kernels, n);
            const auto got = run(conv, x, kernels, {17, 1, 64, 30, 100});
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], want[i], 1e-12) << "sample " << i;
        });
}

TEST(BlockConvolver, OutputDoesNotDependOnCallSizes)
{
    const auto x = noise(5000, 7);
    const std::vector<std::vector<double>> kernels = {noise(512, 8), noise(512, 9)};
    std::vector<std::vector<double>> results;
    for (const std::vector<int>& calls : std::vector<std::vector<int>>{{512}, {1}, {37, 480, 3}, {1000}})
    {
        BlockConvolver conv;
        conv.prepare(1, 512);
        results.push_back(run(conv, x, kernels, calls));
    }
    for (std::size_t r = 1; r < results.size(); ++r) EXPECT_EQ(results[r], results[0]) << "calls " << r;
}

TEST(BlockConvolver, NewBlockLengthStartsSilentWithUnitKernels)
{
    BlockConvolver conv;
    conv.prepare(2, 1024);
    auto left = noise(3000, 10);
    auto right = noise(3000, 11);
    double* io[2] = {left.data(), right.data()};
    conv.process(io, io, 3000);
    conv.setBlockLength(256);
    const auto inLeft = noise(1024, 12);
    const auto inRight = noise(1024, 13);
    left = inLeft;
    right = inRight;
    conv.process(io, io, 1024);
    for (int i = 0; i < 1024; ++i)
    {
        const double wantLeft = i < 256 ? 0.0 : inLeft[i - 256];
        const double wantRight = i < 256 ? 0.0 : inRight[i - 256];
        ASSERT_NEAR(left[i], wantLeft, 1e-14) << i;
        ASSERT_NEAR(right[i], wantRight, 1e-14) << i;
    }
}

} // namespace
