// One stage that doubles the sample rate through a half-band filter.
#include "framework/dsp/HalfBandUpsampler.h"

#include <algorithm>

namespace
{
constexpr double kInterpolatorGain = 2.0; // the zero-stuffed signal carries half the input's level
}

HalfBandUpsampler::HalfBandUpsampler(int halfOrder, double beta, int capacity)
    : kernel_(halfOrder, beta, kInterpolatorGain), capacity_(capacity),
      buffer_(static_cast<std::size_t>(kernel_.History() + capacity), 0.0),
      filtered_(static_cast<std::size_t>(capacity), 0.0)
{
}

void HalfBandUpsampler::Run(int count, double* out) noexcept
{
    const int history = kernel_.History();
    const double* x = buffer_.data();
    kernel_.Step(x, count, filtered_.data());
    // Output 2n + 1 is input n - K: the centre tap (1/2, times the gain 2) meets the only non-zero stuffed sample.
    const double* centre = x + kernel_.HalfOrder() + 1;
    for (int i = 0; i < count; ++i)
    {
        out[2 * i] = filtered_[static_cast<std::size_t>(i)];
        out[2 * i + 1] = centre[i];
    }
    std::copy(buffer_.begin() + count, buffer_.begin() + count + history, buffer_.begin());
}

void HalfBandUpsampler::Clear() noexcept
{
    std::fill(buffer_.begin(), buffer_.end(), 0.0);
}
