// Linear-phase half-band low-pass (Kaiser-windowed sinc) and its symmetric FIR step.
#include "framework/dsp/HalfBandKernel.h"

#include <cmath>
#include <cstring>
#include <immintrin.h>
#include <numbers>
#include <stdexcept>

namespace
{

// Modified Bessel function of the first kind, order 0, by its power series (Abramowitz and Stegun 9.6.12); the terms
// fall below 1e-17 of the sum within 60 terms for the window shapes used here (beta < 20).
double BesselI0(double x)
{
    constexpr int kMaxTerms = 200;
    constexpr double kTolerance = 1e-17;
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < kMaxTerms && term > kTolerance * sum; ++k)
    {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

// Plain path, for every x86-64: two doubles to a vector; four sums of two outputs each keep enough additions in
// flight to hide the adder's latency.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));
constexpr int kPairLanes = 2;
constexpr int kPlainOutputsPerPass = 4 * kPairLanes;

Pair LoadPair(const double* p)
{
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void StepPlain(const double* x, const double* tap, int taps, int history, int count, double* out) noexcept
{
    int i = 0;
    for (; i + kPlainOutputsPerPass <= count; i += kPlainOutputsPerPass)
    {
        Pair sum0 = {};
        Pair sum1 = {};
        Pair sum2 = {};
        Pair sum3 = {};
        const double* late = x + i + history;
        const double* early = x + i;
        for (int j = 0; j < taps; ++j)
        {
            const double g = tap[j];
            const double* a = late - j;
            const double* b = early + j;
            sum0 += g * (LoadPair(a) + LoadPair(b));
            sum1 += g * (LoadPair(a + kPairLanes) + LoadPair(b + kPairLanes));
            sum2 += g * (LoadPair(a + 2 * kPairLanes) + LoadPair(b + 2 * kPairLanes));
            sum3 += g * (LoadPair(a + 3 * kPairLanes) + LoadPair(b + 3 * kPairLanes));
        }
        std::memcpy(out + i, &sum0, sizeof sum0);
        std::memcpy(out + i + kPairLanes, &sum1, sizeof sum1);
        std::memcpy(out + i + 2 * kPairLanes, &sum2, sizeof sum2);
        std::memcpy(out + i + 3 * kPairLanes, &sum3, sizeof sum3);
    }
    for (; i < count; ++i)
    {
        double sum = 0.0;
        for (int j = 0; j < taps; ++j) sum += tap[j] * (x[i + history - j] + x[i + j]);
        out[i] = sum;
    }
}

// Wide path, where the processor has AVX2 and FMA: four doubles to a vector, fused multiply-adds, four sums of four
// outputs each (the fused step's latency is four cycles). The tail uses std::fma too, so that every output is
// rounded the same way wherever a block starts.
constexpr int kQuadLanes = 4;
constexpr int kWideOutputsPerPass = 4 * kQuadLanes;

__attribute__((target("avx2,fma"))) void StepWide(const double* x, const double* tap, int taps, int history, int count,
                                                  double* out) noexcept
{
    int i = 0;
    for (; i + kWideOutputsPerPass <= count; i += kWideOutputsPerPass)
    {
        __m256d sum0 = _mm256_setzero_pd();
        __m256d sum1 = _mm256_setzero_pd();
        __m256d sum2 = _mm256_setzero_pd();
        __m256d sum3 = _mm256_setzero_pd();
        const double* late = x + i + history;
        const double* early = x + i;
        for (int j = 0; j < taps; ++j)
        {
            const __m256d g = _mm256_broadcast_sd(tap + j);
            const double* a = late - j;
            const double* b = early + j;
            sum0 = _mm256_fmadd_pd(g, _mm256_add_pd(_mm256_loadu_pd(a), _mm256_loadu_pd(b)), sum0);
            sum1 = _mm256_fmadd_pd(g, _mm256_add_pd(_mm256_loadu_pd(a + kQuadLanes), _mm256_loadu_pd(b + kQuadLanes)),
                                   sum1);
            sum2 = _mm256_fmadd_pd(
                g, _mm256_add_pd(_mm256_loadu_pd(a + 2 * kQuadLanes), _mm256_loadu_pd(b + 2 * kQuadLanes)), sum2);
            sum3 = _mm256_fmadd_pd(
                g, _mm256_add_pd(_mm256_loadu_pd(a + 3 * kQuadLanes), _mm256_loadu_pd(b + 3 * kQuadLanes)), sum3);
        }
        _mm256_storeu_pd(out + i, sum0);
        _mm256_storeu_pd(out + i + kQuadLanes, sum1);
        _mm256_storeu_pd(out + i + 2 * kQuadLanes, sum2);
        _mm256_storeu_pd(out + i + 3 * kQuadLanes, sum3);
    }
    for (; i < count; ++i)
    {
        double sum = 0.0;
        for (int j = 0; j < taps; ++j) sum = std::fma(tap[j], x[i + history - j] + x[i + j], sum);
        out[i] = sum;
    }
}

bool HasWideInstructions()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

} // namespace

HalfBandKernel::HalfBandKernel(int halfOrder, double beta, double gain, Path path)
    : step_(path == Path::Widest && HasWideInstructions() ? StepWide : StepPlain)
{
    if (halfOrder < 0) throw std::invalid_argument("half-band order must not be negative");
    taps_.resize(static_cast<std::size_t>(halfOrder) + 1);
    const double centre = 2.0 * halfOrder + 1.0; // distance from the centre to the outermost tap
    const double windowNorm = BesselI0(beta);
    for (int j = 0; j <= halfOrder; ++j)
    {
        const double distance = 2.0 * j + 1.0;
        // sinc(d / 2) / 2 = sin(pi d / 2) / (pi d); sin(pi d / 2) alternates +1, -1 for odd d.
        const double sinc = ((j % 2 == 0) ? 1.0 : -1.0) / (std::numbers::pi * distance);
        const double r = distance / centre;
        const double window = BesselI0(beta * std::sqrt(1.0 - r * r)) / windowNorm;
        taps_[static_cast<std::size_t>(halfOrder - j)] = gain * sinc * window;
    }
}

void HalfBandKernel::Step(const double* x, int count, double* out) const noexcept
{
    step_(x, taps_.data(), static_cast<int>(taps_.size()), History(), count, out);
}
