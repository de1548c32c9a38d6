// Raises the sample rate 2 or 4 times, linear phase, one channel.
#include "framework/dsp/Upsampler.h"

#include "framework/dsp/ResamplerDesign.h"

#include <algorithm>

using namespace resampler;

// Feeds each block, cut into passes of at most kPassLength samples, through the steep stage and,
// at factor 4, on through the gentle one. The stages keep their past input between passes and
// calls, so the cuts leave no seam.
Upsampler::Upsampler(int factor) : factor_(CheckedFactor(factor)), steep_(kSteepHalfOrder, kSteepBeta, kPassLength)
{
    if (factor_ == 4) gentle_.emplace(kGentleHalfOrder, kGentleBeta, 2 * kPassLength);
}

int Upsampler::Latency() const
{
    return UpLatency(factor_);
}

void Upsampler::Process(const double* in, int count, double* out) noexcept
{
    while (count > 0)
    {
        const int pass = std::min(count, kPassLength);
        std::copy(in, in + pass, steep_.Input());
        if (gentle_)
        {
            steep_.Run(pass, gentle_->Input());
            gentle_->Run(2 * pass, out);
        }
        else
        {
            steep_.Run(pass, out);
        }
        in += pass;
        // At factor 4 a block of 600 runs as passes of 512 and 88, giving 2048 and then 352
        // samples.
        out += factor_ * pass;
        count -= pass;
    }
}

void Upsampler::Clear() noexcept
{
    steep_.Clear();
    if (gentle_) gentle_->Clear();
}
