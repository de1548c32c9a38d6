// The FFT plans agree with a direct DFT at every power-of-two size, in place and out of place.
#include "framework/dsp/Fft.h"
#include "tests/framework/dsp/InstructionSets.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace
{

using Complex = std::complex<double>;

// Direct DFT in long double: sign -1 forward, +1 inverse (unscaled).
std::vector<Complex> directDft(const std::vector<Complex>& x, int sign)
{
    const std::size_t n = x.size();
    // Table of the n-th roots of unity. The exponent k * m is reduced modulo n in integers, so the
    // angle stays exact however large the product: for n = 8, k = 3, m = 5 it picks turns[7].
    std::vector<std::complex<long double>> turns(n);
    for (std::size_t j = 0; j < n; ++j)
        turns[j] = std::polar(1.0L, sign * 2.0L * std::numbers::pi_v<long double> * j / n);
    std::vector<Complex> result(n);
    for (std::size_t k = 0; k < n; ++k)
    {
        std::complex<long double> sum = 0;
        for (std::size_t m = 0; m < n; ++m)
            sum += std::complex<long double>(x[m].real(), x[m].imag()) * turns[(k * m) % n];
        result[k] = Complex(static_cast<double>(sum.real()), static_cast<double>(sum.imag()));
    }
    return result;
}

// The seed fixes the sequence, so a failure repeats on the next run. Real signals keep the complex
// type with zero imaginary parts, which lets directDft and relativeError serve both kinds.
std::vector<Complex> noise(std::size_t n, bool real, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<Complex> x(n);
    for (auto& v : x) v = Complex(uniform(random), real ? 0.0 : uniform(random));
    return x;
}

// Largest error relative to the RMS of the reference; a correct double FFT stays near 1e-15 x log2 n.
double relativeError(const Complex* got, const std::vector<Complex>& want, std::size_t count)
{
    // Dividing the worst error by the RMS of the whole reference, not by its own bin, keeps a bin
    // that happens to be near zero from inflating the result. Only the first count entries are
    // compared. An all-zero reference gives NaN or infinity, which fails the EXPECT_LT checks.
    double peak = 0.0, power = 0.0;
    for (std::size_t k = 0; k < count; ++k)
    {
        peak = std::max(peak, std::abs(got[k] - want[k]));
        power += std::norm(want[k]);
    }
    return peak / std::sqrt(power / static_cast<double>(count));
}

// At length 4096 the estimate above gives about 1.2e-14, so this leaves roughly a factor of eight.
constexpr double kTolerance = 1e-13;

// The parameter is the length of the complex transform, and half the length of the real one.
class FftSizes : public ::testing::TestWithParam<int>
{
};

TEST_P(FftSizes, ComplexMatchesDirectDftBothWaysInAndOutOfPlace)
{
    forEachInstructionSet(
        [&]
        {
            const int n = GetParam();
            // Built inside the body, after the instruction set has been switched, so the plan is
            // constructed and used under the same setting.
            const Fft fft(n);
            for (int sign : {-1, 1})
            {
                const auto x = noise(n, false, static_cast<unsigned>(n + sign));
                // Neither direction is divided by n here, so the comparison also pins down that
                // inverse returns unscaled values.
                const auto want = directDft(x, sign);
                std::vector<Complex> out(n);
                auto inPlace = x;
                if (sign < 0)
                {
                    fft.forward(x.data(), out.data());
                    fft.forward(inPlace.data(), inPlace.data());
                }
                else
                {
                    fft.inverse(x.data(), out.data());
                    fft.inverse(inPlace.data(), inPlace.data());
                }
                EXPECT_LT(relativeError(out.data(), want, n), kTolerance) << "sign " << sign;
                EXPECT_LT(relativeError(inPlace.data(), want, n), kTolerance) << "sign " << sign << " in place";
            }
        });
}

TEST_P(FftSizes, RealMatchesDirectDftBothWaysInAndOutOfPlace)
{
    forEachInstructionSet(
        [&]
        {
            // Doubling makes n even for every parameter, so the real lengths run from 2 to 8192.
            const int n = 2 * GetParam();
            const RealFft fft(n);
            const auto x = noise(n, true, static_cast<unsigned>(n));
            const auto spectrum = directDft(x, -1);
            std::vector<double> samples(n);
            for (int i = 0; i < n; ++i) samples[i] = x[i].real();

            // The spectrum of a real signal is conjugate symmetric, so bins 0 to n / 2 determine
            // the rest: 5 bins for n = 8.
            std::vector<Complex> out(n / 2 + 1);
            fft.forward(samples.data(), out.data());
            EXPECT_LT(relativeError(out.data(), spectrum, n / 2 + 1), kTolerance);

            // In place: the reals at the start of an array of n/2 + 1 complex values.
            std::vector<Complex> shared(n / 2 + 1);
            // The standard lets an array of std::complex<double> be accessed as doubles. It holds
            // n + 2 of them, so the n samples fit with two to spare.
            std::copy(samples.begin(), samples.end(), reinterpret_cast<double*>(shared.data()));
            fft.forward(reinterpret_cast<double*>(shared.data()), shared.data());
            EXPECT_LT(relativeError(shared.data(), spectrum, n / 2 + 1), kTolerance);

            // Inverse of the true spectrum gives n times the signal, out of place and in place.
            const std::vector<Complex> halfSpectrum(spectrum.begin(), spectrum.begin() + n / 2 + 1);
            std::vector<Complex> scaled(n);
            for (int i = 0; i < n; ++i) scaled[i] = x[i] * static_cast<double>(n);
            std::vector<double> back(n);
            fft.inverse(halfSpectrum.data(), back.data());
            // Widened to complex only so that relativeError can compare it.
            std::vector<Complex> backComplex(back.begin(), back.end());
            EXPECT_LT(relativeError(backComplex.data(), scaled, n), kTolerance);

            // Refilled from the direct DFT, since shared still holds the output of the forward
            // transform with its rounding errors.
            shared = halfSpectrum;
            fft.inverse(shared.data(), reinterpret_cast<double*>(shared.data()));
            const double* inPlace = reinterpret_cast<const double*>(shared.data());
            // The samples come back as the first n doubles of the array; the last two are not part
            // of the result.
            for (int i = 0; i < n; ++i) backComplex[i] = inPlace[i];
            EXPECT_LT(relativeError(backComplex.data(), scaled, n), kTolerance);
        });
}

TEST_P(FftSizes, PackedFilteringEqualsTheProductOfTheBins)
{
    // Circular convolution by the product of the bins, the way through the packed spectrum against the plain one.
    const int n = 2 * GetParam();
    const RealFft fft(n);
    // Different seeds keep signal and kernel distinct, so the product is not merely a squared
    // spectrum.
    const auto x = noise(n, true, static_cast<unsigned>(3 * n));
    const auto h = noise(n, true, static_cast<unsigned>(5 * n));
    std::vector<double> signal(n), kernel(n);
    for (int i = 0; i < n; ++i) signal[i] = x[i].real(), kernel[i] = h[i].real();
    std::vector<Complex> bins(n / 2 + 1), kernelBins(n / 2 + 1);
    fft.forward(kernel.data(), kernelBins.data());
    fft.forward(signal.data(), bins.data());
    for (int k = 0; k <= n / 2; ++k) bins[k] *= kernelBins[k];
    std::vector<double> want(n);
    // Left unscaled, so want is n times the circular convolution, and the packed path has to
    // produce the same factor.
    fft.inverse(bins.data(), want.data());
    std::vector<Complex> wantComplex(want.begin(), want.end());

    forEachInstructionSet(
        [&]
        {
            // Kernel layout and packed spectrum are made and used within one run of the body, so
            // data prepared under one instruction set is never read under the other.
            std::vector<double> layout(fft.kernelDoubles());
            fft.prepareKernel(kernelBins.data(), 1.0, layout.data());
            // n / 2 complex values suffice for n / 2 + 1 bins: bins 0 and n / 2 of a real signal
            // are purely real, so the spectrum has just n independent numbers.
            std::vector<Complex> packed(n / 2);
            std::vector<double> got(n);
            fft.forwardPacked(signal.data(), packed.data());
            fft.multiplyPacked(packed.data(), layout.data());
            fft.inversePacked(packed.data(), got.data());
            std::vector<Complex> gotComplex(got.begin(), got.end());
            EXPECT_LT(relativeError(gotComplex.data(), wantComplex, n), kTolerance);
        });
}

// Length 1 is the degenerate transform that returns its input. The direct DFT costs n^2 steps, so
// each further doubling at the top would take four times as long.
INSTANTIATE_TEST_SUITE_P(PowersOfTwo, FftSizes,
                         ::testing::Values(1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096));

TEST(Fft, OnePlanGivesTheSameResultEveryCall)
{
    // The scratch array of a plan must not carry anything from one call into the next.
    const Fft fft(512);
    const auto a = noise(512, false, 1);
    const auto b = noise(512, false, 2);
    std::vector<Complex> first(512), again(512), other(512);
    fft.forward(a.data(), first.data());
    // An inverse of other data on the same plan in between, so that anything left in the scratch
    // array would differ from what the first call met. The comparison is exact because the
    // repeated call must run identical arithmetic.
    fft.inverse(b.data(), other.data());
    fft.forward(a.data(), again.data());
    EXPECT_EQ(first, again);
}

} // namespace
