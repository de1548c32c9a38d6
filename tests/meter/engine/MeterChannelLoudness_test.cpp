// Short-term loudness against an independent implementation of BS.1770.
#include "meter/engine/MeterChannel.h"
#include "tests/meter/engine/Signals.h"

#include <ebur128.h>
#include <gtest/gtest.h>

namespace
{

using Selection = MeterChannel::Selection;

// The reference meter, two channels of weight 1.
struct Reference
{
    // Asks for short-term mode alone, which is enough for the 3 s reading. Initialisation can
    // return null, so the destructor checks for it and the caller asserts on it before feeding.
    explicit Reference(double rate) : state(ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_S)) {}
    ~Reference()
    {
        if (state) ebur128_destroy(&state);
    }
    // The state is an owned raw pointer; a copy would have both destructors free it.
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    ebur128_state* state;
};

// Takes `a` by value and adds into that copy. `b` must be at least as long as `a`, which holds
// when both tones share a duration and rate.
std::vector<double> Sum(std::vector<double> a, const std::vector<double>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) a[i] += b[i];
    return a;
}

// Feeds both meters the same stereo signal and compares their short-term loudness every half second once 3 s are in.
void ExpectSameShortTerm(const std::vector<double>& left, const std::vector<double>& right, double rate)
{
    MeterChannel channel;
    channel.Setup(3.0, 0.0, 0.0, 0.0, 0.0, rate, MeterChannel::Type::LoudnessShortTerm, 0.0);
    Reference reference(rate);
    ASSERT_NE(reference.state, nullptr);

    const std::size_t stride = static_cast<std::size_t>(rate / 2.0);
    const std::size_t settled = static_cast<std::size_t>(3.0 * rate);
    std::vector<double> frames;
    int compared = 0;
    // Only whole strides are fed, so a shorter tail is dropped. At 48 kHz a stride is 24000 pairs.
    for (std::size_t start = 0; start + stride <= left.size(); start += stride)
    {
        frames.clear();
        for (std::size_t i = start; i < start + stride; ++i)
        {
            channel.Process(left[i], right[i], Selection::Both);
            frames.push_back(left[i]);
            frames.push_back(right[i]);
        }
        // The library counts frames, not values: `frames` holds 2 × stride interleaved samples,
        // left first.
        ASSERT_EQ(ebur128_add_frames_double(reference.state, frames.data(), stride), EBUR128_SUCCESS);
        // At 48 kHz the first comparison comes at exactly 144000 pairs; a 4 s tone is compared at
        // 3, 3.5 and 4 s.
        if (start + stride < settled) continue;
        double expected = 0.0;
        ASSERT_EQ(ebur128_loudness_shortterm(reference.state, &expected), EBUR128_SUCCESS);
        EXPECT_NEAR(test::Db(channel.Current()), expected, 0.1) << "at " << (start + stride) / rate << " s, " << rate;
        ++compared;
    }
    // A signal shorter than 3 s would skip each comparison and pass without this.
    EXPECT_GT(compared, 0);
}

TEST(MeterChannelLoudness, ShortTermMatchesTheReferenceOnTones)
{
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        const std::vector<double> left = Sum(test::Sine(100.0, 4.0, rate, 0.5), test::Sine(3000.0, 4.0, rate, 0.1));
        const std::vector<double> right = Sum(test::Sine(1000.0, 4.0, rate, 0.3), test::Sine(8000.0, 4.0, rate, 0.4));
        ExpectSameShortTerm(left, right, rate);
    }
}

TEST(MeterChannelLoudness, ShortTermMatchesTheReferenceOnNoiseThatChangesLevel)
{
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        std::vector<double> left, right;
        unsigned seed = 1;
        // Five 1.5 s pieces make 7.5 s, so a 3 s window often spans a jump in level. The running
        // seed gives left and right different noise.
        for (const double peak : {0.5, 0.05, 0.9, 0.002, 0.3})
        {
            left = test::Then(left, test::Noise(1.5, rate, peak, seed++));
            right = test::Then(right, test::Noise(1.5, rate, peak * 0.5, seed++));
        }
        ExpectSameShortTerm(left, right, rate);
    }
}

} // namespace
