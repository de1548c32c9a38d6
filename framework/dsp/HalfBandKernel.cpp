// Linear-phase half-band low-pass (Kaiser-windowed sinc) and its symmetric FIR step.
#include "framework/dsp/HalfBandKernel.h"

#include <cmath>
#include <cstring>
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

// Two doubles to a vector (the width every x86-64 has); four sums of two outputs each keep enough additions in
// flight to hide the adder's latency.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));
constexpr int kPairLanes = 2;
constexpr int kOutputsPerPass = 4 * kPairLanes;

Pair Load(const double* p)
{
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

HalfBandKernel::HalfBandKernel(int halfOrder, double beta, double gain)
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
    const int history = History();
    const int taps = static_cast<int>(taps_.size());
    const double* tap = taps_.data();
    int i = 0;
    for (; i + kOutputsPerPass <= count; i += kOutputsPerPass)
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
            sum0 += g * (Load(a) + Load(b));
            sum1 += g * (Load(a + kPairLanes) + Load(b + kPairLanes));
            sum2 += g * (Load(a + 2 * kPairLanes) + Load(b + 2 * kPairLanes));
            sum3 += g * (Load(a + 3 * kPairLanes) + Load(b + 3 * kPairLanes));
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
