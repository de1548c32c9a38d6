// Block convolution of the tilt kernels, designed at each block where their inputs changed.
#include "tilt/engine/TiltFilterEngine.h"

#include <algorithm>
#include <iterator>

namespace
{

// Indexed by quality. In linear phase half a block is added to the latency: quality 2 gives 1024 +
// 512 = 1536 samples.
constexpr int kBlockLengths[TiltFilterEngine::kQualities] = {256, 512, 1024, 2048, 4096};
constexpr int kOtherBlockLength = 512;

} // namespace

int TiltFilterEngine::blockLengthOf(int quality)
{
    return quality >= 0 && quality < kQualities ? kBlockLengths[quality] : kOtherBlockLength;
}

void TiltFilterEngine::prepare(double sampleRate)
{
    sampleRate_ = sampleRate;
    // The engine's own designs go to the convolver as taps, which it transforms with its own plans.
    designer_.prepare(false);
    own_.allocate(kMaxBlockLength, false);
    // Only the offered set has room for transforms; install tells the two kinds apart by their
    // transformed flag.
    offered_.allocate(kMaxBlockLength, true);
    convolver_.prepare(kChannels, kMaxBlockLength);
    for (std::vector<double>& taps : taps_) taps.assign(kMaxBlockLength, 0.0);
    // Comes last because it writes into the taps and the convolver made ready above.
    setQuality(0, 0);
}

void TiltFilterEngine::setQuality(int quality, int filterMode)
{
    blockLength_ = blockLengthOf(quality);
    linearPhase_ = filterMode == 0;
    convolver_.setBlockLength(blockLength_);
    // Until the first design the kernels are unit impulses, centred in linear phase as every designed one is.
    for (int c = 0; c < kChannels; ++c)
    {
        std::fill(taps_[c].begin(), taps_[c].end(), 0.0);
        // With 256 taps the impulse sits at tap 128 in linear phase, at tap 0 otherwise.
        taps_[c][linearPhase_ ? blockLength_ / 2 : 0] = 1.0;
        convolver_.setKernel(c, taps_[c].data(), blockLength_);
    }
    slope_ = 0.0;
    // Forces a design at the next due block even if the request equals last_. The caller has to
    // set the slope again before that, or the design uses 0.
    designed_ = false;
}

TiltKernelRequest TiltFilterEngine::request() const
{
    return {.sampleRate = sampleRate_,
            .blockLength = blockLength_,
            .linearPhase = linearPhase_,
            .slope = slope_,
            .centreHz = centreHz_,
            .limit = limit_,
            .selection = selection_};
}

void TiltFilterEngine::offer(TiltKernels& kernels)
{
    // The caller gets the previous offer's buffers back, so nothing is allocated or freed here.
    std::swap(offered_, kernels);
}

void TiltFilterEngine::process(const double* const* in, double* const* out, int n)
{
    if (blockLength_ == 0) return; // not prepared
    int done = 0;
    while (done < n)
    {
        if (convolver_.blockDue()) designIfChanged();
        // Pieces end at block boundaries, so a design never falls inside one. With N = 256, 100
        // samples to go and n = 600, the pieces are 100, 256 and 244.
        const int count = std::min(n - done, samplesBeforeNextBlock());
        const double* source[kChannels] = {in[0] + done, in[1] + done};
        double* target[kChannels] = {out[0] + done, out[1] + done};
        convolver_.process(source, target, count);
        done += count;
    }
}

void TiltFilterEngine::designIfChanged()
{
    const TiltKernelRequest now = request();
    if (designed_ && now == last_) return;
    last_ = now;
    designed_ = true;
    // An offer for other settings is passed over, and the kernels are designed here instead.
    if (offered_.valid && offered_.request == now)
    {
        install(offered_);
        return;
    }
    designer_.design(now, own_);
    ++designsInBlocks_;
    install(own_);
}

void TiltFilterEngine::install(TiltKernels& kernels)
{
    // A shared set loads channel 0 only; shareKernel then gives channel 1 the same kernel.
    for (int c = 0; c < (kernels.shared ? 1 : kChannels); ++c)
        if (kernels.transformed)
            convolver_.swapKernel(c, kernels.transforms[c]);
        else
            convolver_.setKernel(c, kernels.taps[c].data(), blockLength_);
    if (kernels.shared) convolver_.shareKernel(0, 1);
    // Must follow setKernel, which reads the new taps from the set; after the swap the set holds
    // the old ones.
    for (int c = 0; c < kChannels; ++c) taps_[c].swap(kernels.taps[c]);
    meanGain_ = kernels.meanGain;
    // The set now holds given-up buffers, so it must not be installed again until refilled.
    kernels.valid = false;
}
