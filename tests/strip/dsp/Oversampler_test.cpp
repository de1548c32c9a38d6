// The channel strip's oversampler end to end: host block in, a chain at the oversampled rate, host block out.
#include "strip/dsp/Oversampler.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kInputs = 4; // two main and two side-chain channels, as the strip prepares them
constexpr int kOutputs = 2;
constexpr int kMaxFactor = 4;

// Host-side buffers of one block and a stand-in for the chain that passes the oversampled audio through unchanged.
struct Host
{
    std::vector<std::vector<double>> in = std::vector<std::vector<double>>(kInputs, std::vector<double>(kBlock));
    std::vector<std::vector<double>> out = std::vector<std::vector<double>>(kOutputs, std::vector<double>(kBlock));
    std::vector<const double*> inPointers;
    std::vector<double*> outPointers;

    Host()
    {
        for (auto& channel : in) inPointers.push_back(channel.data());
        for (auto& channel : out) outPointers.push_back(channel.data());
    }

    // One block of n samples through up-sampling, the pass-through chain and down-sampling; returns the counts.
    std::pair<int, int> Run(Oversampler& oversampler, int n)
    {
        const int k = oversampler.Upsample(inPointers.data(), n, kInputs);
        for (int c = 0; c < kOutputs; ++c)
            std::copy_n(oversampler.UpsampledInputs()[c], k, oversampler.OversampledOutputs()[c]);
        return {k, oversampler.Downsample(outPointers.data(), k, n, kOutputs)};
    }
};

Oversampler Prepared(int factor, int blockSize = kBlock)
{
    Oversampler oversampler;
    oversampler.Setup(factor, kMaxFactor, kRate, blockSize, kInputs, kOutputs);
    return oversampler;
}

// Streams signal (left channel; the right carries its negative) through in blocks cut by the sizes given, cycled;
// rate is the chain's rate in host rates (0: the current factor).
std::vector<double> Stream(Oversampler& oversampler, const std::vector<double>& signal, const std::vector<int>& cuts,
                           int rate = 0)
{
    const int expectedRate = rate ? rate : oversampler.CurrentFactor();
    Host host;
    std::vector<double> result;
    for (std::size_t done = 0, c = 0; done < signal.size(); ++c)
    {
        const int n = std::min(cuts[c % cuts.size()], static_cast<int>(signal.size() - done));
        for (int i = 0; i < n; ++i)
        {
            host.in[0][i] = signal[done + i];
            host.in[1][i] = -signal[done + i];
        }
        const auto [k, produced] = host.Run(oversampler, n);
        EXPECT_EQ(k, expectedRate * n);
        EXPECT_EQ(produced, n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(host.out[1][i], -host.out[0][i]);
        result.insert(result.end(), host.out[0].begin(), host.out[0].begin() + n);
        done += static_cast<std::size_t>(n);
    }
    return result;
}

std::vector<double> Sine(double hertz, int count)
{
    std::vector<double> sine(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) sine[n] = std::sin(2.0 * std::numbers::pi * hertz * n / kRate);
    return sine;
}

TEST(OversamplingFactor, MapsIndexToPowerOfTwo)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {8, 256}, {9, 1}, {-1, 1}};
    for (const auto& [index, factor] : cases) EXPECT_EQ(OversamplingFactor(index), factor) << index;
}

class OversamplerFactor : public testing::TestWithParam<int>
{
};

// The delay measured through up-sampling, the chain and down-sampling is the reported latency: an impulse peaks
// there, and a 1 kHz tone comes out as the same tone that many samples later.
TEST_P(OversamplerFactor, MeasuredDelayIsTheReportedLatency)
{
    const int factor = GetParam();
    Oversampler oversampler = Prepared(factor);
    const int latency = oversampler.GetLatency();
    ASSERT_GT(latency, 0);

    std::vector<double> impulse(4 * kBlock, 0.0);
    impulse[0] = 1.0;
    const std::vector<double> response = Stream(oversampler, impulse, {kBlock});
    EXPECT_EQ(std::max_element(response.begin(), response.end()) - response.begin(), latency);

    Oversampler fresh = Prepared(factor);
    const std::vector<double> tone = Sine(1000.0, 4 * kBlock);
    const std::vector<double> delayed = Stream(fresh, tone, {kBlock});
    // From the onset on, the filters ring for their whole span (the latency on either side).
    for (std::size_t n = 2 * static_cast<std::size_t>(latency); n < tone.size(); ++n)
        ASSERT_NEAR(delayed[n], tone[n - static_cast<std::size_t>(latency)], 1e-5) << "sample " << n;
}

// Every host block gives exactly as many samples as it took, however the host cuts the stream (down to single
// samples), and the audio is the same to the bit. Signal comes out in the very first block after set-up, once the
// latency has passed: no block is replaced by silence while the filters fill.
TEST_P(OversamplerFactor, BlockCutsChangeNothingAndNoBlockIsSilenced)
{
    const int factor = GetParam();
    const std::vector<double> tone = Sine(440.0, 5 * kBlock);
    Oversampler whole = Prepared(factor);
    const std::vector<double> reference = Stream(whole, tone, {kBlock});
    Oversampler cut = Prepared(factor);
    EXPECT_EQ(Stream(cut, tone, {1, 100, 511, 3, kBlock, 64, 0, 17}), reference);

    const int latency = whole.GetLatency();
    ASSERT_LT(latency + 50, kBlock);
    double firstBlockPeak = 0.0;
    for (int n = latency; n < kBlock; ++n) firstBlockPeak = std::max(firstBlockPeak, std::abs(reference[n]));
    EXPECT_GT(firstBlockPeak, 0.5);
}

// After set-up, up-sampling, down-sampling and switching factors stay off the heap.
TEST_P(OversamplerFactor, ProcessingAndSwitchingDoNotAllocate)
{
    const int factor = GetParam();
    Oversampler oversampler = Prepared(factor);
    Host host;
    const AllocationProbe probe;
    for (const int n : {kBlock, 1, 300}) host.Run(oversampler, n);
    oversampler.SelectFactor(factor == 2 ? 4 : 2);
    host.Run(oversampler, kBlock);
    oversampler.SelectFactor(1);
    host.Run(oversampler, kBlock);
    EXPECT_EQ(probe.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Factors, OversamplerFactor, testing::Values(2, 4),
                         [](const testing::TestParamInfo<int>& factor) { return std::to_string(factor.param) + "x"; });

// A switch starts every resampler again from silence; selecting the current factor or one above the largest
// prepared changes nothing, and 8x and above are never prepared.
TEST(Oversampler, FactorSelection)
{
    const std::vector<double> tone = Sine(3000.0, 2 * kBlock);
    Oversampler reference = Prepared(4);
    const std::vector<double> fromSilence = Stream(reference, tone, {kBlock});

    Oversampler switched = Prepared(4);
    Stream(switched, Sine(5000.0, kBlock), {kBlock});
    switched.SelectFactor(2);
    switched.SelectFactor(4);
    EXPECT_EQ(Stream(switched, tone, {kBlock}), fromSilence);

    Oversampler kept = Prepared(4);
    const std::vector<double> first = Stream(kept, tone, {kBlock});
    kept.SelectFactor(4);
    kept.SelectFactor(8);
    EXPECT_EQ(kept.CurrentFactor(), 4);
    Oversampler continuous = Prepared(4);
    std::vector<double> twice = tone;
    twice.insert(twice.end(), tone.begin(), tone.end());
    const std::vector<double> straight = Stream(continuous, twice, {kBlock});
    EXPECT_EQ(Stream(kept, tone, {kBlock}), std::vector<double>(straight.begin() + tone.size(), straight.end()));

    Oversampler wide;
    wide.Setup(8, 8, kRate, kBlock, kInputs, kOutputs);
    EXPECT_EQ(wide.CurrentFactor(), -1);
    wide.SelectFactor(4);
    EXPECT_EQ(wide.CurrentFactor(), 4);
}

// At the host rate nothing is delayed; a factor that is no power of two passes the host rate through too.
TEST(Oversampler, HostRatePassesThrough)
{
    for (const int factor : {1, 3})
    {
        Oversampler oversampler = Prepared(factor);
        EXPECT_EQ(oversampler.CurrentFactor(), factor);
        EXPECT_EQ(oversampler.GetLatency(), 0);
        const std::vector<double> tone = Sine(1000.0, kBlock);
        EXPECT_EQ(Stream(oversampler, tone, {kBlock}, 1), tone);
    }
}

// A set-up with the same block size and rate only switches: the buffers and the latencies stay. Another block size
// rebuilds, and so does a set-up after Free.
TEST(Oversampler, SetupRebuildsOnlyForANewShape)
{
    Oversampler oversampler = Prepared(2);
    double* const before = oversampler.UpsampledInputs()[0];
    const int latency2 = oversampler.GetLatency();
    oversampler.Setup(4, kMaxFactor, kRate + 0.25, kBlock, kInputs, kOutputs);
    EXPECT_EQ(oversampler.UpsampledInputs()[0], before);
    EXPECT_EQ(oversampler.CurrentFactor(), 4);
    oversampler.SelectFactor(2);
    EXPECT_EQ(oversampler.GetLatency(), latency2);

    oversampler.Setup(2, kMaxFactor, kRate, 2 * kBlock, kInputs, kOutputs);
    EXPECT_EQ(oversampler.BlockCapacity(), 2 * kBlock);
    EXPECT_EQ(oversampler.CurrentFactor(), 2);

    oversampler.Free();
    EXPECT_EQ(oversampler.GetLatency(), 0);
    EXPECT_EQ(oversampler.BlockCapacity(), 0);
    oversampler.Setup(4, kMaxFactor, kRate, kBlock, kInputs, kOutputs);
    EXPECT_EQ(oversampler.CurrentFactor(), 4);
    const std::vector<double> tone = Sine(1000.0, kBlock);
    EXPECT_EQ(Stream(oversampler, tone, {kBlock}).size(), tone.size());
}

} // namespace
