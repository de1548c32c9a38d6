// The filters of the 2x and 4x resamplers and the figures they are built to.
#pragma once

#include <stdexcept>

// Both factors reach their rate through half-band stages, linear phase. The transition band lies across the base
// rate's Nyquist frequency and is 8 % of the base band wide: from 0.96 to 1.04 times Nyquist, 23.04 to 24.96 kHz at
// 48 kHz. Centring it there is what lets a half-band filter do the work, and a half-band filter needs a quarter of the
// multiplications of a plain low-pass of the same steepness: half its taps are zero, one of its two branches is a plain
// delay, and the symmetric taps multiply sums of two samples. Below 0.96 Nyquist the response is flat to a few
// millionths of a dB; from 1.04 Nyquist on, images (up) and aliases (down) are at least 124 dB down. Only what lies in
// the transition band, above 23 kHz at 48 kHz, folds back less damped. The taps are a Kaiser-windowed sinc: a closed
// form computed at set-up, within about a tenth of the length an equiripple design would need. The coefficients depend
// on no sample rate, since every edge is a fraction of the base rate.
namespace resampler
{

// The first stage next to the base rate carries the whole steep transition: 4K + 3 = 415 taps. K and the Kaiser beta
// are the shortest filter whose best window clears kRejectionDb with a margin of at least 1.5 dB (found by a search
// over beta; the response tests measure it).
constexpr int kSteepHalfOrder = 103;
constexpr double kSteepBeta = 12.98;

// The 4x resampler's stage between two and four times the base rate only has to keep images of the first stage's
// band (up to 1.04 Nyquist) away from the top: transition from 0.13 to 0.37 of its own rate, 39 taps.
constexpr int kGentleHalfOrder = 9;
constexpr double kGentleBeta = 14.3;

// Host samples that one Upsampler or Downsampler call may process in a single pass; longer blocks are cut into passes.
constexpr int kPassLength = 512;

// Delays: a half-band stage delays by its centre, 2K + 1 samples of its faster side. For factor 4 the Downsampler
// holds one more sample at twice the base rate between its stages, so that the round trip ends on a whole base-rate
// sample (the stages' delays alone add up to a half).
constexpr int kSteepDelay = 2 * kSteepHalfOrder + 1;
constexpr int kGentleDelay = 2 * kGentleHalfOrder + 1;
constexpr int kBetweenDelay = 1;

// Set-up: the factor itself when it is 2 or 4; any other throws std::invalid_argument.
inline int CheckedFactor(int factor)
{
    if (factor != 2 && factor != 4) throw std::invalid_argument("the resampler works by 2 or 4");
    return factor;
}

// Upsampler delay in output-rate samples.
constexpr int UpLatency(int factor)
{
    return factor == 2 ? kSteepDelay : 2 * kSteepDelay + kGentleDelay;
}
// Downsampler delay in input-rate samples.
constexpr int DownLatency(int factor)
{
    return factor == 2 ? kSteepDelay : kGentleDelay + 2 * (kSteepDelay + kBetweenDelay);
}
// Delay of an Upsampler followed by a Downsampler of the same factor, in base-rate samples.
constexpr int RoundTripLatency(int factor)
{
    return (UpLatency(factor) + DownLatency(factor)) / factor;
}

static_assert((UpLatency(2) + DownLatency(2)) % 2 == 0 && (UpLatency(4) + DownLatency(4)) % 4 == 0,
              "the round trip must be a whole number of base-rate samples");

} // namespace resampler
