// Design of one loudness pre-filter section.
#include "meter/engine/KWeightingStage.h"

#include <cmath>
#include <numbers>

namespace
{

// Analog prototypes of the two BS.1770 stages; at 48 kHz they give the published coefficients to 14 digits.
constexpr double kShelfHz = 1681.974450955532;
constexpr double kShelfBandGain = 1.25872093023256;
constexpr double kShelfConstantGain = 1.58486470113086; // +4 dB
constexpr double kShelfQ = 0.70717523695542;
constexpr double kHighPassHz = 38.13547087611304;
constexpr double kHighPassConstantGain = 1.00499489871469;
constexpr double kHighPassQ = 0.50032703732504;

} // namespace

void KWeightingStage::Setup(double f0, double vb, double c, double vh, double q, double sampleRate)
{
    const double k = std::tan(std::numbers::pi * f0 / sampleRate);
    const double k2 = k * k;
    const double a0 = 1.0 + k / q + k2;
    a1_ = _mm_set1_pd(2.0 * (k2 - 1.0) / a0);
    a2_ = _mm_set1_pd((k2 - k / q + 1.0) / a0);
    b0_ = _mm_set1_pd((c * k2 + vb * k / q + vh) / a0);
    b1_ = _mm_set1_pd(2.0 * (c * k2 - vh) / a0);
    b2_ = _mm_set1_pd((c * k2 - vb * k / q + vh) / a0);
    Reset();
}

void KWeightingStage::SetupShelf(double sampleRate)
{
    Setup(kShelfHz, kShelfBandGain, 1.0, kShelfConstantGain, kShelfQ, sampleRate);
}

void KWeightingStage::SetupHighPass(double sampleRate)
{
    Setup(kHighPassHz, 0.0, 0.0, kHighPassConstantGain, kHighPassQ, sampleRate);
}
