// Lowers the sample rate 2 or 4 times, linear phase, one channel.
#include "framework/dsp/Downsampler.h"

#include "framework/dsp/ResamplerDesign.h"

#include <algorithm>

using namespace resampler;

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
        // Long blocks are cut into passes of at most kPassLength outputs, the length between_ is
        // sized for; a count of 0 does nothing.
        const int pass = std::min(count, kPassLength);
        if (gentle_)
        {
            // between_ starts with the last kBetweenDelay samples of the previous pass.
            const auto produced = 2 * static_cast<std::ptrdiff_t>(pass);
            gentle_->Run(in, 2 * pass, between_.data() + kBetweenDelay);
            // Reads from the front, so this stage sees the delayed signal: with a delay of 1 and
            // pass = 3, the gentle stage fills indices 1 to 6, this reads 0 to 5, and index 6 then
            // moves to 0.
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
        // The carried sample must go too, or old signal would enter the next pass.
        std::fill(between_.begin(), between_.end(), 0.0);
    }
}
