// The 2x and 4x resamplers against a direct DFT of steady tones, an impulse and a block-cut stream.
#include "framework/dsp/Downsampler.h"
#include "framework/dsp/HalfBandKernel.h"
#include "framework/dsp/ResamplerDesign.h"
#include "framework/dsp/Upsampler.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace
{

// Tones are whole numbers of cycles in an analysis window of kWindow base-rate samples, so a plain DFT sees every
// tone, image and alias in a bin of its own with no leakage. 2500 puts the band edges on bins: 0.96 Nyquist is bin
// 1200, 1.04 Nyquist bin 1300.
constexpr int kWindow = 2500;
constexpr int kPassbandEdgeBin = 1200;
constexpr int kStopbandEdgeBin = 1300;
constexpr int kSettle = 600; // base-rate samples before the window: more than any filter's reach
constexpr int kToneSteps = 100;
// The window's largest side lobes lie next to the band edges: there every bin is tried.
constexpr int kEdgeBins = 64;
constexpr double kFlatnessDb = 0.05;
constexpr double kRejectionDb = 124.0;
constexpr int kFactors[] = {2, 4};

double Db(double amplitude)
{
    return 20.0 * std::log10(amplitude);
}

// Amplitude of a real signal's component at bin (cycles per window) over signal[begin .. begin + length), by a direct
// DFT with exactly reduced phases.
double Amplitude(const std::vector<double>& signal, std::size_t begin, long length, long bin)
{
    std::complex<double> sum = 0.0;
    for (long n = 0; n < length; ++n)
    {
        const double phase = 2.0 * std::numbers::pi * static_cast<double>((n * bin) % length) / length;
        sum += signal[begin + static_cast<std::size_t>(n)] * std::polar(1.0, -phase);
    }
    return 2.0 * std::abs(sum) / static_cast<double>(length);
}

// A unit cosine of bin cycles per kWindow samples at a rate of rateFactor times the base rate, count samples long.
std::vector<double> Tone(long bin, int rateFactor, long count)
{
    const long period = static_cast<long>(kWindow) * rateFactor;
    std::vector<double> tone(static_cast<std::size_t>(count));
    for (long n = 0; n < count; ++n)
        tone[static_cast<std::size_t>(n)] =
            std::cos(2.0 * std::numbers::pi * static_cast<double>((n * bin) % period) / period);
    return tone;
}

std::vector<double> Up(int factor, const std::vector<double>& in)
{
    Upsampler up(factor);
    std::vector<double> out(in.size() * static_cast<std::size_t>(factor));
    up.Process(in.data(), static_cast<int>(in.size()), out.data());
    return out;
}

std::vector<double> Down(int factor, const std::vector<double>& in)
{
    Downsampler down(factor);
    std::vector<double> out(in.size() / static_cast<std::size_t>(factor));
    down.Process(in.data(), static_cast<int>(out.size()), out.data());
    return out;
}

// Bins from first to last: every one of the kEdgeBins next to edge (first or last), kToneSteps even steps elsewhere.
std::vector<long> Sweep(long first, long last, long edge)
{
    std::vector<long> bins;
    for (int s = 0; s <= kToneSteps; ++s) bins.push_back(first + (last - first) * s / kToneSteps);
    for (long b = 0; b < kEdgeBins; ++b) bins.push_back(edge == first ? first + b : last - b);
    return bins;
}

// Input bins from the lowest tone to the passband edge.
std::vector<long> PassbandBins()
{
    return Sweep(1, kPassbandEdgeBin, kPassbandEdgeBin);
}

// Base-rate bin of a tone at the given bin once it is sampled at the base rate: folded into 0..kWindow / 2.
long Folded(long bin)
{
    const long wrapped = bin % kWindow;
    return wrapped > kWindow / 2 ? kWindow - wrapped : wrapped;
}

class ResamplerResponse : public testing::TestWithParam<int>
{
};

// A base-rate tone anywhere in the passband comes out at its own frequency within the flatness, and its images (at
// R - f for 2x; R - f, R + f and 2R - f for 4x, R the base rate) sweep the whole stop band from 1.04 Nyquist on.
TEST_P(ResamplerResponse, UpsamplerPassesThePassbandAndRejectsEveryImage)
{
    const int factor = GetParam();
    const long window = static_cast<long>(kWindow) * factor;
    const std::size_t begin = static_cast<std::size_t>(kSettle) * factor;
    double worstFlatness = 0.0;
    double worstImage = -1000.0;
    for (const long bin : PassbandBins())
    {
        const std::vector<double> out = Up(factor, Tone(bin, 1, kSettle + kWindow));
        worstFlatness = std::max(worstFlatness, std::abs(Db(Amplitude(out, begin, window, bin))));
        std::vector<long> images = {kWindow - bin};
        if (factor == 4) images.insert(images.end(), {kWindow + bin, 2L * kWindow - bin});
        for (const long image : images) worstImage = std::max(worstImage, Db(Amplitude(out, begin, window, image)));
    }
    EXPECT_LE(worstFlatness, kFlatnessDb);
    EXPECT_LE(worstImage, -kRejectionDb);
}

// A tone at the oversampled rate passes when it lies in the base passband; from 1.04 Nyquist up to the oversampled
// Nyquist frequency, what folds into the base band is at least 124 dB down.
TEST_P(ResamplerResponse, DownsamplerPassesThePassbandAndRejectsEveryAlias)
{
    const int factor = GetParam();
    const long count = static_cast<long>(kSettle + kWindow) * factor;
    const auto begin = static_cast<std::size_t>(kSettle);
    double worstFlatness = 0.0;
    for (const long bin : PassbandBins())
    {
        const std::vector<double> out = Down(factor, Tone(bin, factor, count));
        worstFlatness = std::max(worstFlatness, std::abs(Db(Amplitude(out, begin, kWindow, bin))));
    }
    const long top = static_cast<long>(kWindow) * factor / 2;
    double worstAlias = -1000.0;
    for (const long bin : Sweep(kStopbandEdgeBin, top, kStopbandEdgeBin))
    {
        const std::vector<double> out = Down(factor, Tone(bin, factor, count));
        worstAlias = std::max(worstAlias, Db(Amplitude(out, begin, kWindow, Folded(bin))));
    }
    EXPECT_LE(worstFlatness, kFlatnessDb);
    EXPECT_LE(worstAlias, -kRejectionDb);
}

// The sweeps above start and end on the band edges, 0.96 and 1.04 Nyquist, and so measure the 8 % transition band.
// Here: 20 kHz at 48 kHz, the top of the audio band, is flat both ways, and the transition is centred on the base
// Nyquist frequency: a half-band filter's gains at f and at R - f add up to one, so across the transition band a tone
// and its image (up), or a tone and the one that folds onto it (down), share out the full amplitude.
TEST_P(ResamplerResponse, AudioBandIsFlatAndTheTransitionIsCentredOnNyquist)
{
    const int factor = GetParam();
    const long window = static_cast<long>(kWindow) * factor;
    const auto upBegin = static_cast<std::size_t>(kSettle) * factor;
    const long fastCount = window + static_cast<long>(kSettle) * factor;
    constexpr long kTwentyKilohertzAt48k = kWindow * 20000L / 48000L;
    constexpr double kShareTolerance = 1e-5;

    const long audio = kTwentyKilohertzAt48k;
    EXPECT_LE(std::abs(Db(Amplitude(Up(factor, Tone(audio, 1, kSettle + kWindow)), upBegin, window, audio))),
              kFlatnessDb);
    EXPECT_LE(std::abs(Db(Amplitude(Down(factor, Tone(audio, factor, fastCount)), kSettle, kWindow, audio))),
              kFlatnessDb);

    for (const long bin : {1205L, 1230L, 1249L, 1270L, 1295L})
    {
        const std::vector<double> up = Up(factor, Tone(bin, 1, kSettle + kWindow));
        EXPECT_NEAR(Amplitude(up, upBegin, window, bin) + Amplitude(up, upBegin, window, kWindow - bin), 1.0,
                    kShareTolerance)
            << "up, bin " << bin;
        const double kept = Amplitude(Down(factor, Tone(bin, factor, fastCount)), kSettle, kWindow, bin);
        const double folded =
            Amplitude(Down(factor, Tone(kWindow - bin, factor, fastCount)), kSettle, kWindow, Folded(kWindow - bin));
        EXPECT_NEAR(kept + folded, 1.0, kShareTolerance) << "down, bin " << bin;
    }
}

// Up then down is one symmetric (linear-phase) filter of unit gain centred on the reported latency, a whole number
// of base-rate samples; each direction alone peaks at its own reported delay.
TEST_P(ResamplerResponse, ImpulsePeaksAtTheReportedLatency)
{
    const int factor = GetParam();
    const int latency = resampler::RoundTripLatency(factor);
    const int length = 4 * latency;
    std::vector<double> impulse(static_cast<std::size_t>(length), 0.0);
    impulse[0] = 1.0;
    const std::vector<double> up = Up(factor, impulse);
    const std::vector<double> roundTrip = Down(factor, up);
    const auto peakOf = [](const std::vector<double>& v)
    { return static_cast<int>(std::max_element(v.begin(), v.end()) - v.begin()); };

    EXPECT_EQ(peakOf(roundTrip), latency);
    double sum = 0.0;
    for (const double s : roundTrip) sum += s;
    EXPECT_NEAR(sum, 1.0, 1e-6);
    for (int d = 1; d <= latency; ++d)
        ASSERT_NEAR(roundTrip[static_cast<std::size_t>(latency - d)], roundTrip[static_cast<std::size_t>(latency + d)],
                    1e-12)
            << "asymmetric at distance " << d;

    EXPECT_EQ(peakOf(up), Upsampler(factor).Latency());
    // Down alone: an impulse one oversampled sample in lands on a base-rate sample after the delay.
    std::vector<double> fast(static_cast<std::size_t>(length) * factor, 0.0);
    const int downLatency = Downsampler(factor).Latency();
    fast[1] = 1.0;
    ASSERT_EQ((1 + downLatency) % factor, 0);
    EXPECT_EQ(peakOf(Down(factor, fast)), (1 + downLatency) / factor);
}

// However the stream is cut into blocks (one sample, a pass and a bit, several passes), every output sample is the
// same to the bit, exactly factor * n samples come out per n in, and nothing is written past them.
TEST_P(ResamplerResponse, OutputDoesNotDependOnBlockCuts)
{
    const int factor = GetParam();
    constexpr int kLength = 6000;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<double> in(kLength);
    for (double& s : in) s = noise(random);
    const std::vector<double> wholeUp = Up(factor, in);
    const std::vector<double> wholeDown = Down(factor, wholeUp);

    constexpr double kSentinel = 12345.0;
    const int cuts[] = {1, 0, 7, 255, 256, 257, 3, 700, 512, 1, 1000};
    Upsampler up(factor);
    Downsampler down(factor);
    std::vector<double> upStream(wholeUp.size() + 1, kSentinel);
    std::vector<double> downStream(wholeDown.size() + 1, kSentinel);
    int done = 0;
    for (int c = 0; done < kLength; ++c)
    {
        const int n = std::min(cuts[c % std::size(cuts)], kLength - done);
        double* fastBlock = upStream.data() + static_cast<std::ptrdiff_t>(done) * factor;
        up.Process(in.data() + done, n, fastBlock);
        ASSERT_EQ(fastBlock[static_cast<std::ptrdiff_t>(n) * factor], kSentinel);
        down.Process(fastBlock, n, downStream.data() + done);
        ASSERT_EQ(downStream[static_cast<std::size_t>(done + n)], kSentinel);
        done += n;
    }
    upStream.pop_back();
    downStream.pop_back();
    EXPECT_EQ(upStream, wholeUp);
    EXPECT_EQ(downStream, wholeDown);
}

// Clear forgets the past: what follows equals a fresh resampler's output.
TEST_P(ResamplerResponse, ClearStartsAgainFromSilence)
{
    const int factor = GetParam();
    const std::vector<double> tone = Tone(37, 1, 1000);
    Upsampler up(factor);
    Downsampler down(factor);
    std::vector<double> fast(tone.size() * static_cast<std::size_t>(factor));
    std::vector<double> back(tone.size());
    up.Process(tone.data(), static_cast<int>(tone.size()), fast.data());
    down.Process(fast.data(), static_cast<int>(back.size()), back.data());
    up.Clear();
    down.Clear();
    up.Process(tone.data(), static_cast<int>(tone.size()), fast.data());
    EXPECT_EQ(fast, Up(factor, tone));
    down.Process(fast.data(), static_cast<int>(back.size()), back.data());
    EXPECT_EQ(back, Down(factor, fast));
}

// Once built, a resampler streams any amount of audio without touching the heap.
TEST_P(ResamplerResponse, ProcessingDoesNotAllocate)
{
    const int factor = GetParam();
    Upsampler up(factor);
    Downsampler down(factor);
    std::vector<double> in(4096, 0.25);
    std::vector<double> fast(in.size() * static_cast<std::size_t>(factor));
    std::vector<double> out(in.size());
    const AllocationProbe probe;
    for (const int n : {512, 4096, 1, 300})
    {
        up.Process(in.data(), n, fast.data());
        down.Process(fast.data(), n, out.data());
    }
    up.Clear();
    down.Clear();
    EXPECT_EQ(probe.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Factors, ResamplerResponse, testing::ValuesIn(kFactors),
                         [](const testing::TestParamInfo<int>& factor) { return std::to_string(factor.param) + "x"; });

TEST(Resampler, OnlyTwoAndFourAreBuilt)
{
    for (const int factor : {0, 1, 3, 8, -2})
    {
        EXPECT_THROW(Upsampler{factor}, std::invalid_argument) << factor;
        EXPECT_THROW(Downsampler{factor}, std::invalid_argument) << factor;
    }
}

// The plain instructions (any x86-64) and the widest ones (chosen where the processor has them, and measured above)
// compute the same filter, up to rounding, at every output position of a pass.
TEST(HalfBandKernel, PlainAndWidestPathsAgree)
{
    const HalfBandKernel plain(resampler::kSteepHalfOrder, resampler::kSteepBeta, 1.0, HalfBandKernel::Path::Plain);
    const HalfBandKernel widest(resampler::kSteepHalfOrder, resampler::kSteepBeta, 1.0, HalfBandKernel::Path::Widest);
    constexpr int kCount = 301;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<double> x(static_cast<std::size_t>(kCount + plain.History()));
    for (double& s : x) s = noise(random);
    std::vector<double> plainOut(kCount);
    std::vector<double> widestOut(kCount);
    plain.Step(x.data(), kCount, plainOut.data());
    widest.Step(x.data(), kCount, widestOut.data());
    for (int i = 0; i < kCount; ++i) ASSERT_NEAR(plainOut[i], widestOut[i], 1e-14) << "output " << i;
}

// The counter behind the no-allocation checks sees an allocation when there is one.
TEST(AllocationProbe, CountsAnAllocation)
{
    const AllocationProbe probe;
    std::vector<double> grown;
    grown.resize(100);
    EXPECT_GE(probe.Count(), 1);
}

} // namespace
