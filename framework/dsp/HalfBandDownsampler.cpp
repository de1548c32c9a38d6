// One stage that halves the sample rate through a half-band filter.
#include "framework/dsp/HalfBandDownsampler.h"

#include <algorithm>

namespace
{
constexpr double kCentreTap = 0.5;
constexpr double kDecimatorGain = 1.0;
} // namespace

HalfBandDownsampler::HalfBandDownsampler(int halfOrder, double beta, int capacity)
    : kernel_(halfOrder, beta, kDecimatorGain), capacity_(capacity),
      even_(static_cast<std::size_t>(kernel_.History() + capacity), 0.0),
      odd_(static_cast<std::size_t>(kernel_.HalfOrder() + 1 + capacity), 0.0)
{
}

void HalfBandDownsampler::Run(const double* in, int count, double* out) noexcept
{
    const int evenHistory = kernel_.History();
    const int oddHistory = kernel_.HalfOrder() + 1;
    double* even = even_.data() + evenHistory;
    double* odd = odd_.data() + oddHistory;
    for (int i = 0; i < count; ++i)
    {
        even[i] = in[2 * i];
        odd[i] = in[2 * i + 1];
    }
    kernel_.Step(even_.data(), count, out);
    // Output n takes odd sample n - K - 1 (input 2n - (2K + 1)) through the centre tap.
    for (int i = 0; i < count; ++i) out[i] += kCentreTap * odd_[static_cast<std::size_t>(i)];
    std::copy(even_.begin() + count, even_.begin() + count + evenHistory, even_.begin());
    std::copy(odd_.begin() + count, odd_.begin() + count + oddHistory, odd_.begin());
}

void HalfBandDownsampler::Clear() noexcept
{
    std::fill(even_.begin(), even_.end(), 0.0);
    std::fill(odd_.begin(), odd_.end(), 0.0);
}
