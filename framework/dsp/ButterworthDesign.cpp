// Butterworth designs: analogue prototype, low-pass to low/high/band-pass/band-stop transform, bilinear transform.
#include "framework/dsp/ButterworthDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

using Complex = std::complex<double>;

constexpr double kPi = std::numbers::pi;
// Digital band edges stay this far (radians) inside 0 and pi, where the pre-warping tangent is finite and non-zero.
constexpr double kEdgeMargin = 1e-6;
constexpr double kMinHalfWidthRad = 1e-7;

// Analogue polynomial p2 s^2 + p1 s + p0 with real coefficients.
struct Poly
{
    double p2;
    double p1;
    double p0;
};

Poly PairThrough(Complex root)
{
    return {1.0, -2.0 * root.real(), std::norm(root)};
} // root and its conjugate
Poly RealThrough(double root)
{
    return {0.0, 1.0, -root};
}
constexpr Poly kOne{0.0, 0.0, 1.0};
constexpr Poly kS{0.0, 1.0, 0.0};
constexpr Poly kS2{1.0, 0.0, 0.0};

// Bilinear transform s = (1 - z^-1) / (1 + z^-1) of a polynomial, multiplied through by (1 + z^-1)^degree.
std::array<double, 3> Bilinear(const Poly& p, int degree)
{
    if (degree == 1) return {p.p0 + p.p1, p.p0 - p.p1, 0.0};
    return {p.p0 + p.p1 + p.p2, 2.0 * (p.p0 - p.p2), p.p0 - p.p1 + p.p2};
}

Complex SectionResponse(const ButterworthSection& s, Complex z1)
{
    return (s.b0 + (s.b1 + s.b2 * z1) * z1) / (1.0 + (s.a1 + s.a2 * z1) * z1);
}

// A digital section from analogue numerator and denominator, scaled to unit magnitude at the reference angle.
ButterworthSection MakeSection(const Poly& num, const Poly& den, double referenceRad)
{
    const int degree = (num.p2 != 0.0 || den.p2 != 0.0) ? 2 : 1;
    const auto b = Bilinear(num, degree);
    const auto a = Bilinear(den, degree);
    ButterworthSection s{b[0] / a[0], b[1] / a[0], b[2] / a[0], a[1] / a[0], a[2] / a[0]};
    const double scale = 1.0 / std::abs(SectionResponse(s, std::polar(1.0, -referenceRad)));
    s.b0 *= scale;
    s.b1 *= scale;
    s.b2 *= scale;
    return s;
}

// Roots of s^2 - q s + w0sq = 0: one root of the low-pass prototype under the band transform.
std::pair<Complex, Complex> BandRoots(Complex q, double w0sq)
{
    const Complex d = std::sqrt(q * q - 4.0 * w0sq);
    return {(q + d) / 2.0, (q - d) / 2.0};
}

double PreWarp(double rad)
{
    return std::tan(std::clamp(rad, kEdgeMargin, kPi - kEdgeMargin) / 2.0);
}

} // namespace

void ButterworthDesign::Design(ButterworthKind kind, double sampleRate, int order, double frequency, double widthHz,
                               double gainDb)
{
    const int n = std::clamp(order, 1, kMaxOrder);
    const bool shelf = kind == ButterworthKind::kLowShelf || kind == ButterworthKind::kHighShelf ||
                       kind == ButterworthKind::kBandShelf;
    // Shelving prototype: poles and zeros in the Butterworth directions on circles g^(-1/2n) and g^(1/2n), so the DC
    // gain is g, the gain far away 1 and the gain at the cut-off sqrt(g).
    const double g = shelf ? std::pow(10.0, gainDb / 20.0) : 1.0;
    const double poleRadius = std::pow(g, -0.5 / n);
    const double zeroRadius = std::pow(g, 0.5 / n);
    const double w = 2.0 * kPi * frequency / sampleRate;
    sectionCount = 0;

    const bool band =
        kind == ButterworthKind::kBandPass || kind == ButterworthKind::kBandStop || kind == ButterworthKind::kBandShelf;
    if (!band)
    {
        const double wc = PreWarp(w);
        const bool lowSide = kind == ButterworthKind::kLowPass || kind == ButterworthKind::kLowShelf;
        // Unit gain far from the shelf or in the pass band: DC for low-pass and high shelf, Nyquist otherwise.
        const double reference = (kind == ButterworthKind::kLowPass || kind == ButterworthKind::kHighShelf) ? 0.0 : kPi;
        const auto place = [&](Complex root) { return lowSide ? wc * root : wc / root; };
        for (int k = 0; k < n / 2; ++k)
        {
            const double theta = kPi * (2 * k + 1) / (2.0 * n);
            const Complex u(-std::sin(theta), std::cos(theta));
            const Poly den = PairThrough(place(poleRadius * u));
            const Poly num = shelf ? PairThrough(place(zeroRadius * u)) : (lowSide ? kOne : kS2);
            sections[sectionCount++] = MakeSection(num, den, reference);
        }
        if (n % 2 == 1)
        {
            const Poly den = RealThrough(place(-poleRadius).real());
            const Poly num = shelf ? RealThrough(place(-zeroRadius).real()) : (lowSide ? kOne : kS);
            sections[sectionCount++] = MakeSection(num, den, reference);
        }
        return;
    }

    // Band edges at centre -/+ half the width, each pre-warped; the analogue centre is their geometric mean.
    const double halfWidth = std::max(kPi * widthHz / sampleRate, kMinHalfWidthRad);
    const double centre = std::clamp(w, 2.0 * kEdgeMargin, kPi - 2.0 * kEdgeMargin);
    const double lower = PreWarp(std::max(centre - halfWidth, kEdgeMargin));
    const double upper = PreWarp(std::min(centre + halfWidth, kPi - kEdgeMargin));
    const double w0sq = lower * upper;
    const double bw = upper - lower;
    const double reference = kind == ButterworthKind::kBandPass ? 2.0 * std::atan(std::sqrt(w0sq)) : 0.0;
    // Band-pass and band shelf map s -> (s^2 + w0^2) / (s bw), band-stop s -> s bw / (s^2 + w0^2).
    const auto q = [&](Complex root) { return kind == ButterworthKind::kBandStop ? bw / root : bw * root; };
    const Poly stopZeros{1.0, 0.0, w0sq};
    for (int k = 0; k < n / 2; ++k)
    {
        const double theta = kPi * (2 * k + 1) / (2.0 * n);
        const Complex u(-std::sin(theta), std::cos(theta));
        const auto poles = BandRoots(q(poleRadius * u), w0sq);
        if (kind == ButterworthKind::kBandShelf)
        {
            const auto zeros = BandRoots(q(zeroRadius * u), w0sq);
            sections[sectionCount++] = MakeSection(PairThrough(zeros.first), PairThrough(poles.first), reference);
            sections[sectionCount++] = MakeSection(PairThrough(zeros.second), PairThrough(poles.second), reference);
        }
        else
        {
            const Poly num = kind == ButterworthKind::kBandPass ? kS : stopZeros;
            sections[sectionCount++] = MakeSection(num, PairThrough(poles.first), reference);
            sections[sectionCount++] = MakeSection(num, PairThrough(poles.second), reference);
        }
    }
    if (n % 2 == 1)
    {
        // The real prototype root gives one real quadratic.
        const Poly den{1.0, -q(-poleRadius).real(), w0sq};
        Poly num = kind == ButterworthKind::kBandPass ? kS : stopZeros;
        if (kind == ButterworthKind::kBandShelf) num = {1.0, -q(-zeroRadius).real(), w0sq};
        sections[sectionCount++] = MakeSection(num, den, reference);
    }
}

std::complex<double> ButterworthDesign::Response(double normalisedFrequency) const
{
    const Complex z1 = std::polar(1.0, -2.0 * kPi * normalisedFrequency);
    Complex h = 1.0;
    for (int i = 0; i < sectionCount; ++i) h *= SectionResponse(sections[i], z1);
    return h;
}
