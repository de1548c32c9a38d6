// Lowers the sample rate 2 or 4 times, linear phase, one channel.
#include "framework/dsp/Downsampler.h"

#include "framework/dsp/ResamplerDesign.h"

#include <algorithm>
#include <stdexcept>

using namespace resampler;

namespace
{
int CheckedFactor(int factor)
{
    if (factor != 2 && factor != 4) throw std::invalid_argument("the resampler works by 2 or 4");
    return factor;
}
} // namespace

Downsampler::Downsampler(int factor) : factor_(CheckedFactor(factor)), steep_(kSteepHalfOrder, kSteepBeta, kPassLength)
{
    if (factor_ == 4)
    {
        gentle_.emplace(kGentleHalfOrder, kGentleBeta, 2 * kPassLength);
        between_.assign(2 * kPassLength + kBetweenDelay, 0.0);
    }
}

int Downsampler::Latency() const
{
    return DownLatency(factor_);
}

void Downsampler::Process(const double* in, int count, double* out) noexcept
{
    while (count > 0)
    {
        const int pass = std::min(count, kPassLength);
        if (gentle_)
        {
            // between_ starts with the last kBetweenDelay samples of the previous pass.
            const auto produced = 2 * static_cast<std::ptrdiff_t>(pass);
            gentle_->Run(in, 2 * pass, between_.data() + kBetweenDelay);
            steep_.Run(between_.data(), pass, out);
            std::copy_n(between_.begin() + produced, kBetweenDelay, between_.begin());
        }
        else
        {
            steep_.Run(in, pass, out);
        }
        in += factor_ * pass;
        out += pass;
        count -= pass;
    }
}

void Downsampler::Clear() noexcept
{
    steep_.Clear();
    if (gentle_)
    {
        gentle_->Clear();
        std::fill(between_.begin(), between_.end(), 0.0);
    }
}
