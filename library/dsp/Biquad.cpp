// Biquad section designs: the audio-EQ cookbook, Orfanidis' prescribed-Nyquist-gain equalisers, first-order forms,
// Vicanek's magnitude-matched sections and a plain gain.
#include "library/dsp/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Designs second-order filter sections, runs them at double rate and computes their response.
// Design picks a helper by type, keeps its result in raw and stores the same set divided by a0 in
// norm, which the audio path uses. MagnitudeDb reads snapshot instead, a copy of raw taken only
// when it is called with a negative frequency. After a new Design, such a call has to come before
// the displayed curve can change. The stored type also steers both double-rate processing and the
// response.
constexpr double kPi = std::numbers::pi;
constexpr double kLn10 = std::numbers::ln10;

// 10^(dB / 20) by exp, which costs a fraction of pow.
double Amplitude(double db)
{
    return std::exp(db * (kLn10 / 20.0));
}
// A gain section at or below this level gets a factor of exactly 0.
constexpr double kSilenceDb = -144.0;
constexpr double kMinNyquistPeakDb = 0.001; // the prescribed-Nyquist peaking design degenerates at 0 dB
constexpr double kMinBandwidthDenominator = 0.001;
// Keeps the logarithm finite where a response is zero: 10 * log10(1e-24) is -240 dB.
constexpr double kMagnitudeFloor = 1e-24;

// Bandwidth factor K of the prescribed-Nyquist-gain designs, given at a 44100 Hz rate: {frequency Hz, K}. The full
// table has one row per Hz from 10 to 22050; between these rows it follows the straight line, rounded to three
// decimals.
struct BandwidthRow
{
    double hz;
    double k;
};
// Rows must stay in ascending frequency for the binary search, and the first must match
// kBandwidthFirstHz so that each lookup has a lower neighbour.
constexpr BandwidthRow kBandwidthRows[] = {
    {10, 0.951},    {503, 0.951},   {504, 0.953},   {2010, 0.959},  {4010, 0.974},  {6010, 0.996},
    {6259, 1.000},  {7010, 1.009},  {8010, 1.023},  {10010, 1.056}, {11010, 1.076}, {12010, 1.099},
    {13010, 1.126}, {14010, 1.156}, {15010, 1.191}, {16010, 1.236}, {17010, 1.287}, {18010, 1.353},
    {19010, 1.434}, {20010, 1.540}, {21010, 1.681}, {21510, 1.770}, {22010, 1.877}, {22050, 1.886},
};
constexpr double kBandwidthTableRate = 44100.0;
constexpr int kBandwidthFirstHz = 10;
// Counted from the first frequency: 10 + 22040 = 22050, the last row.
constexpr int kBandwidthLastRow = 22040;

// The input to OrfanidisSection. Only gb2 is already squared; g0, g and g1 are plain amplitudes,
// so mixing them up gives a wrong curve without any error.
struct NyquistGains
{
    double g0;  // reference gain (far from the band)
    double g;   // gain at the centre
    double gb2; // squared gain at the band edges
    double g1;  // gain at the Nyquist frequency
    double f;   // |g^2 - gb^2|, possibly floored by the caller
};

// Audio-EQ cookbook (R. Bristow-Johnson), types 0 to 8.
Biquad::Coefficients Cookbook(std::int32_t type, double w0, double gainDb, double q)
{
    const double c = std::cos(w0);
    const double s = std::sin(w0);
    // Q enters each case through alpha alone and must not be zero.
    const double alpha = s / (2.0 * q);
    // Half the decibels, because the peaking case uses this factor twice: a in the numerator and 1
    // / a in the denominator multiply to the full gain at the centre. For 12 dB it is about 1.995,
    // whose square is about 3.98.
    const double a = Amplitude(gainDb / 2.0); // 10^(dB / 40)
    const double sqrtA = std::sqrt(a);
    // Each list runs a0, a1, a2, b0, b1, b2. In these forms a0 is generally not 1; Design divides
    // by it later.
    switch (type)
    {
    case kBiquadPeaking:
        return {1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a, 1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a};
    case kBiquadHighPass:
        // The numerator sums to 0, so nothing passes at 0 Hz. The low-pass numerator below sums to
        // 2 - 2c, as does its denominator, which gives a gain of 1 there.
        return {1.0 + alpha, -2.0 * c, 1.0 - alpha, (1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0};
    case kBiquadLowPass:
        return {1.0 + alpha, -2.0 * c, 1.0 - alpha, (1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0};
    case kBiquadHighShelf:
        return {(a + 1.0) - (a - 1.0) * c + 2.0 * sqrtA * alpha, 2.0 * ((a - 1.0) - (a + 1.0) * c),
                (a + 1.0) - (a - 1.0) * c - 2.0 * sqrtA * alpha, a * ((a + 1.0) + (a - 1.0) * c + 2.0 * sqrtA * alpha),
                -2.0 * a * ((a - 1.0) + (a + 1.0) * c),          a * ((a + 1.0) + (a - 1.0) * c - 2.0 * sqrtA * alpha)};
    case kBiquadLowShelf:
        return {(a + 1.0) + (a - 1.0) * c + 2.0 * sqrtA * alpha, -2.0 * ((a - 1.0) + (a + 1.0) * c),
                (a + 1.0) + (a - 1.0) * c - 2.0 * sqrtA * alpha, a * ((a + 1.0) - (a - 1.0) * c + 2.0 * sqrtA * alpha),
                2.0 * a * ((a - 1.0) - (a + 1.0) * c),           a * ((a + 1.0) - (a - 1.0) * c - 2.0 * sqrtA * alpha)};
    case kBiquadBandPassSkirt:
        // The numerator is q times that of the next case, so the gain at the centre is q here and
        // 1 there.
        return {1.0 + alpha, -2.0 * c, 1.0 - alpha, s / 2.0, 0.0, -s / 2.0};
    case kBiquadBandPassPeak:
        return {1.0 + alpha, -2.0 * c, 1.0 - alpha, alpha, 0.0, -alpha};
    case kBiquadNotch:
        return {1.0 + alpha, -2.0 * c, 1.0 - alpha, 1.0, -2.0 * c, 1.0};
    default:
        // The numerator is the denominator in reverse order, which makes the magnitude 1 at each
        // frequency and changes only the phase.
        return {1.0 + alpha, -2.0 * c, 1.0 - alpha, 1.0 - alpha, -2.0 * c, 1.0 + alpha}; // all-pass
    }
}

// Orfanidis, "Digital parametric equalizer design with prescribed Nyquist-frequency gain", JAES 45(6), 1997.
Biquad::Coefficients OrfanidisSection(const NyquistGains& p, double w0, double dw)
{
    const double g2 = p.g * p.g;
    // These are distances between squared gains, or products of two gains. The centre gain must
    // differ from g0, or g00 is 0 and the division for w2 fails; likewise the band-edge gain must
    // differ from g1 because of f11.
    const double g00 = std::abs(g2 - p.g0 * p.g0);
    const double f00 = std::abs(p.gb2 - p.g0 * p.g0);
    const double g01 = std::abs(g2 - p.g0 * p.g1);
    const double g11 = std::abs(g2 - p.g1 * p.g1);
    const double f01 = std::abs(p.gb2 - p.g0 * p.g1);
    const double f11 = std::abs(p.gb2 - p.g1 * p.g1);
    const double tanHalf = std::tan(w0 / 2.0);
    // The squared centre frequency after warping, corrected for the Nyquist gain. When g1 equals
    // g0 the root is 1 and this is the usual tan^2(w0 / 2).
    const double w2 = std::sqrt(g11 / g00) * tanHalf * tanHalf;
    const double dW = (1.0 + std::sqrt(f00 / f11) * w2) * std::tan(dw / 2.0);
    const double c = f11 * dW * dW - 2.0 * w2 * (f01 - std::sqrt(f00 * f11));
    const double d = 2.0 * w2 * (g01 - std::sqrt(g00 * g11));
    const double ap = std::sqrt((c + d) / p.f);
    const double bp = std::sqrt((g2 * c + p.gb2 * d) / p.f);
    Biquad::Coefficients r{};
    // The result is not normalised: a0 is 1 + w2 + ap.
    r[kB0] = p.g1 + p.g0 * w2 + bp;
    r[kB1] = -2.0 * (p.g1 - p.g0 * w2);
    r[kB2] = p.g1 - bp + p.g0 * w2;
    r[kA0] = 1.0 + w2 + ap;
    r[kA1] = -2.0 * (1.0 - w2);
    r[kA2] = 1.0 + w2 - ap;
    return r;
}

Biquad::Coefficients NyquistPeaking(double w0, double gainDb, double q, double k)
{
    // At exactly 0 dB the centre gain would equal g0 and OrfanidisSection would divide by zero.
    // Small cuts are replaced too: -0.0005 dB becomes +0.001 dB.
    const double gDb = std::abs(gainDb) < kMinNyquistPeakDb ? kMinNyquistPeakDb : gainDb;
    NyquistGains p{};
    p.g0 = 1.0;
    p.g = std::pow(10.0, gDb / 20.0);
    const double qt = k * q;
    const double w02 = w0 * w0;
    const double pi2 = kPi * kPi;
    const double far = (w02 - pi2) * (w02 - pi2);
    // The gain that an analogue peak with the same centre, gain and bandwidth has at the Nyquist
    // frequency. Far below it the second term dominates and g1 is close to 1, so the section then
    // behaves much like an ordinary peaking one.
    p.g1 = std::sqrt((w02 * p.g * pi2 / (qt * qt) + far) / (w02 * pi2 / (qt * qt * p.g) + far));
    // As gb2 is a squared gain, the band-edge gain is the geometric mean of the centre and Nyquist
    // gains. With g1 near 1, a 12 dB boost has its edges at about 6 dB.
    p.gb2 = p.g * p.g1;
    p.f = std::abs(p.g * p.g - p.gb2);
    // Both differences are negative for a boost and positive for a cut, so the quotient under the
    // root is positive either way.
    const double dw = std::sqrt((p.gb2 - p.g * p.g) / (1.0 - p.gb2)) * w0 / (qt * std::sqrt(p.g));
    return OrfanidisSection(p, w0, dw);
}

// Band-pass (g0 = 0, g = 1) or band-stop (g0 = 1, g = 0) with -3 dB band edges.
Biquad::Coefficients NyquistBand(double w0, double q, double k, double g0, double g)
{
    NyquistGains p{};
    p.g0 = g0;
    p.g = g;
    p.gb2 = 0.5;
    p.f = std::abs(g * g - p.gb2);
    if (p.f < kMinBandwidthDenominator) p.f = 1.0;
    const double dw = 2.0 * std::atan(std::sin(w0 / 2.0) / (q * k));
    const double f00 = std::abs(p.gb2 - g0 * g0);
    const double pi2 = kPi * kPi;
    const double far = (w0 * w0 - pi2) * (w0 * w0 - pi2);
    // One formula serves both uses: for a band-pass g0 = 0 removes the second term of the
    // numerator, for a band-stop g = 0 removes the first.
    p.g1 = std::sqrt((f00 * g * g * pi2 * dw * dw / p.f + far * g0 * g0) / (f00 * pi2 * dw * dw / p.f + far));
    Biquad::Coefficients r = OrfanidisSection(p, w0, dw);
    const double a0 = r[kA0];
    // Unlike the peaking design this one returns a0 = 1, so raw already holds normalised values
    // for these types.
    for (double& v : r) v /= a0;
    return r;
}

// Vicanek, "Matched Second Order Digital Filters", 2016: impulse-invariant poles, zeros matched to the analogue
// magnitude.
Biquad::Coefficients MatchedSection(std::int32_t type, double w0, double gainDb, double q)
{
    const double g = std::max(0.0, Amplitude(gainDb));
    const bool peaking = type == kBiquadMatchedPeaking;
    // With peaking, the gain takes part in the damping: a boost lowers it and a cut raises it.
    const double damping = peaking ? 1.0 / (2.0 * std::sqrt(g) * q) : 1.0 / (2.0 * q);
    // The same as damping < 1, written without the division. It chooses between a complex pole
    // pair, with cos, and two real poles, with cosh; at damping 1 both give 1, so the two forms
    // meet without a jump.
    const bool underdamped = peaking ? 4.0 * g * q * q > 1.0 : 2.0 * q > 1.0;
    Biquad::Coefficients r{};
    const double decay = std::exp(-damping * w0);
    r[kA0] = 1.0;
    r[kA1] = underdamped ? -2.0 * decay * std::cos(std::sqrt(std::max(0.0, 1.0 - damping * damping)) * w0)
                         : -2.0 * decay * std::cosh(std::sqrt(std::max(0.0, damping * damping - 1.0)) * w0);
    r[kA2] = decay * decay;
    const double a1 = r[kA1];
    const double a2 = r[kA2];
    const double s0 = 1.0 + a1 + a2;
    // bigA0 and bigA1 are the denominator's squared magnitudes at 0 Hz and at the Nyquist
    // frequency; bigA2 shapes the curve between them.
    const double bigA0 = s0 * s0;
    const double bigA1 = (1.0 - a1 + a2) * (1.0 - a1 + a2);
    const double bigA2 = -4.0 * a2;
    const double sinHalf = std::sin(w0 / 2.0);
    const double phi1 = sinHalf * sinHalf;
    const double phi0 = 1.0 - phi1;
    // r1 is the denominator's squared magnitude at w0 and r2 its slope against phi1. Each case
    // below solves for a numerator that gives the wanted ratio to them.
    double r1 = bigA0 * phi0 + bigA1 * phi1 + 4.0 * bigA2 * phi0 * phi1;
    double r2 = bigA1 - bigA0 + 4.0 * (phi0 - phi1) * bigA2;
    switch (type)
    {
    case kBiquadMatchedHighPass:
        // The numerator b0 * (1 - z^-1)^2 has the magnitude 4 * phi1 * b0 at w0, so this makes the
        // gain there q. Its double zero blocks 0 Hz.
        r[kB0] = q * std::sqrt(std::max(0.0, r1)) / (4.0 * phi1);
        r[kB2] = r[kB0];
        r[kB1] = -2.0 * r[kB0];
        break;
    case kBiquadMatchedLowPass:
    {
        // Two conditions fix the two coefficients: b0 + b1 = s0 gives a gain of 1 at 0 Hz, and
        // this squared difference b0 - b1 gives q at w0. The clamp keeps the root real when no
        // exact solution exists.
        const double b1Squared = std::max(0.0, (r1 * q * q - bigA0 * phi0) / phi1);
        r[kB0] = (std::sqrt(b1Squared) + s0) / 2.0;
        r[kB1] = s0 - r[kB0];
        r[kB2] = 0.0;
        break;
    }
    case kBiquadMatchedBandPass:
    {
        // The numerator takes both the value and the slope of the denominator at w0, so the gain
        // there is 1 and level, which puts the peak at the centre.
        const double bigB2 = (r1 - r2 * phi1) / (4.0 * phi1 * phi1);
        const double bigB1 = std::max(0.0, 4.0 * (phi1 - phi0) * bigB2 + r2);
        r[kB1] = -std::sqrt(bigB1) / 2.0;
        r[kB0] = (std::sqrt(std::max(0.0, r[kB1] * r[kB1] + bigB2)) - r[kB1]) / 2.0;
        // Makes the three coefficients sum to 0, so nothing passes at 0 Hz.
        r[kB2] = -r[kB0] - r[kB1];
        break;
    }
    default: // peaking
    {
        // Scaling the value and the slope by g^2 sets the gain at w0 to g with a level top;
        // subtracting bigA0 in the next steps holds the gain at 0 Hz to 1.
        r1 *= g * g;
        r2 *= g * g;
        const double bigB2 = (r1 - r2 * phi1 - bigA0) / (4.0 * phi1 * phi1);
        const double bigB1 = std::max(0.0, 4.0 * (phi1 - phi0) * bigB2 + r2 + bigA0);
        r[kB1] = (s0 - std::sqrt(bigB1)) / 2.0;
        const double w = s0 - r[kB1];
        // b0 and b2 are the two roots with sum w and product -bigB2 / 4. This takes the larger
        // one, and the next line gets b2 from the product.
        r[kB0] = (w + std::sqrt(std::max(0.0, w * w + bigB2))) / 2.0;
        r[kB2] = -bigB2 / (4.0 * r[kB0]);
        break;
    }
    }
    return r;
}

// Squared magnitude of b0 + b1 z^-1 + b2 z^-2 on the unit circle, o = 4 sin^2(w / 2).
double SquaredMagnitude(double c0, double c1, double c2, double o)
{
    // At o = 0 this is the squared sum, the response at 0 Hz. At o = 4, the Nyquist frequency, it
    // reduces to (c0 - c1 + c2)^2.
    const double sum = c0 + c1 + c2;
    return (c0 * c2 * o - ((c0 + c2) * c1 + 4.0 * c0 * c2)) * o + sum * sum;
}

} // namespace

void Biquad::Reset()
{
    // Clears the delays and the coefficients alike, so norm is all zero until the next Design.
    // Design itself leaves the delays alone, and a running section keeps its history through a
    // parameter change.
    x1 = x2 = y1 = y2 = 0.0;
    raw = {};
    snapshot = {};
    norm = {};
    type = 0;
}

double Biquad::BandwidthFactor(double normalisedFrequency)
{
    // The argument is frequency over sample rate. 1000 Hz at 48000 Hz becomes 918.75 on the
    // table's scale, which is cut to 918 and interpolated between the rows 504 and 2010 to 0.955.
    const double row = std::trunc(normalisedFrequency * kBandwidthTableRate - kBandwidthFirstHz);
    const double hz = std::clamp(row, 0.0, static_cast<double>(kBandwidthLastRow)) + kBandwidthFirstHz;
    // Finds the first row above hz. As hz is at least 10, that is not the first row, so the one
    // before it exists; at 22050 there is none and the last K is returned.
    const auto* upper = std::upper_bound(std::begin(kBandwidthRows), std::end(kBandwidthRows), hz,
                                         [](double v, const BandwidthRow& r) { return v < r.hz; });
    if (upper == std::end(kBandwidthRows)) return kBandwidthRows[std::size(kBandwidthRows) - 1].k;
    const auto* lower = upper - 1;
    const double k = lower->k + (upper->k - lower->k) * (hz - lower->hz) / (upper->hz - lower->hz);
    return std::round(k * 1000.0) / 1000.0;
}

void Biquad::Design(std::int32_t sectionType, double frequency, double gainDb, double q, double sampleRate)
{
    raw = {};
    norm = {};
    // An unknown type leaves raw at zero, so the division at the end is skipped and norm keeps a0
    // = 1 with all b at 0, which is silence.
    norm[kA0] = 1.0;
    type = sectionType;

    const double w0 = 2.0 * kPi * frequency / sampleRate;
    Coefficients& r = raw;
    switch (sectionType)
    {
    case kBiquadPeaking:
    case kBiquadHighPass:
    case kBiquadLowPass:
    case kBiquadHighShelf:
    case kBiquadLowShelf:
    case kBiquadBandPassSkirt:
    case kBiquadBandPassPeak:
    case kBiquadNotch:
    case kBiquadAllPass:
        r = Cookbook(sectionType, w0, gainDb, q);
        break;
    case kBiquadNyquistPeaking:
        r = NyquistPeaking(w0, gainDb, q, BandwidthFactor(frequency / sampleRate));
        break;
    case kBiquadNyquistBandPass:
        r = NyquistBand(w0, q, BandwidthFactor(frequency / sampleRate), 0.0, 1.0);
        break;
    case kBiquadNyquistBandStop:
        r = NyquistBand(w0, q, BandwidthFactor(frequency / sampleRate), 1.0, 0.0);
        break;
    case kBiquadLowPassDoubleRate:
    {
        // The low-pass of a section that runs at twice the rate.
        const double ch = std::cos(w0 / 2.0);
        const double alphaHalf = std::sin(w0 / 2.0) / (2.0 * q);
        r = {1.0 + alphaHalf, -2.0 * ch, 1.0 - alphaHalf, (1.0 - ch) / 2.0, 1.0 - ch, (1.0 - ch) / 2.0};
        break;
    }
    case kBiquadFirstOrderHighPass:
    {
        const double m = 1.0 / std::tan(kPi * frequency / sampleRate);
        // Already normalised, with m = 1 / tan(w0 / 2). The numerator sums to 0 for no gain at 0
        // Hz, and the gain reaches 1 at the Nyquist frequency; the low-pass below has it the other
        // way round.
        r = {1.0, (1.0 - m) / (m + 1.0), 0.0, m / (m + 1.0), -m / (m + 1.0), 0.0};
        break;
    }
    case kBiquadFirstOrderLowPass:
    case kBiquadFirstOrderLowPassDoubleRate:
    {
        const double rate = sectionType == kBiquadFirstOrderLowPass ? sampleRate : 2.0 * sampleRate;
        const double m = 1.0 / std::tan(kPi * frequency / rate);
        r = {1.0, (1.0 - m) / (m + 1.0), 0.0, 1.0 / (m + 1.0), 1.0 / (m + 1.0), 0.0};
        break;
    }
    case kBiquadUnity:
    {
        // a0 and b0 are equal, so normalising leaves b0 at 1 and the signal passes unchanged.
        const double t = std::tan(kPi * frequency / sampleRate);
        r[kA0] = 1.0 / t;
        r[kB0] = 1.0 / t;
        break;
    }
    case kBiquadMatchedPeaking:
    case kBiquadMatchedHighPass:
    case kBiquadMatchedLowPass:
    case kBiquadMatchedBandPass:
        r = MatchedSection(sectionType, kPi * frequency / (sampleRate / 2.0), gainDb, q);
        break;
    case kBiquadGain:
        r[kA0] = 1.0;
        r[kB0] = gainDb <= kSilenceDb ? 0.0 : std::pow(10.0, gainDb / 20.0);
        break;
    default:
        break;
    }

    if (std::abs(r[kA0]) > 0.0)
    {
        const double inverse = 1.0 / r[kA0];
        for (int i = 0; i < kBiquadCoefficientCount; ++i) norm[i] = r[i] * inverse;
        // Written outright because a0 times its rounded inverse need not be exactly 1.
        norm[kA0] = 1.0;
    }
}

double Biquad::ProcessDoubleRate(double x)
{
    // This type gets the same sample twice instead of a sample and a zero, so its level needs no
    // doubling. The first output is dropped.
    if (type == kBiquadFirstOrderLowPassDoubleRate)
    {
        Process(x);
        return Process(x);
    }
    const double y = Process(x);
    // Second half-sample of the zero-stuffed input: the stuffed zero already carries the offset.
    const double y2nd =
        norm[kB0] * kAntiDenormal + norm[kB1] * x1 + norm[kB2] * x2 - norm[kA1] * y1 - norm[kA2] * y2 + kAntiDenormal;
    // The older delay has to take over the newer one before that is overwritten, for x and y
    // alike.
    x2 = x1;
    x1 = kAntiDenormal;
    y2 = y1;
    y1 = y2nd;
    return 2.0 * y; // zero-stuffing halves the level
}

double Biquad::MagnitudeDb(double frequency, double sampleRate)
{
    // The sign is a request to take over the latest design; the magnitude is then worked out for
    // the absolute frequency. Other calls go on using the previous copy.
    if (frequency < 0.0) snapshot = raw;
    double f = std::abs(frequency);
    // At twice the rate a frequency lies at half the angle, so 1000 Hz is evaluated as 500 Hz
    // against the base rate.
    if (type == kBiquadLowPassDoubleRate || type == kBiquadFirstOrderLowPassDoubleRate) f *= 0.5;
    const double sinW = std::sin(kPi * f / sampleRate);
    const double o = 4.0 * sinW * sinW;
    const Coefficients& k = snapshot;
    const double n = SquaredMagnitude(k[kB0], k[kB1], k[kB2], o);
    const double d = SquaredMagnitude(k[kA0], k[kA1], k[kA2], o);
    // raw needs no division by a0, as a common factor cancels between n and d. An empty snapshot
    // puts both terms on the floor and gives 0 dB; a muted gain section gives -240 dB.
    return 10.0 * std::log10(std::max(n, kMagnitudeFloor)) - 10.0 * std::log10(std::max(d, kMagnitudeFloor));
}
