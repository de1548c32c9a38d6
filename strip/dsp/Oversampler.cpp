// Runs the channel strip's chain at 2 or 4 times the host rate: up-samples each host block into buffers of its own,
// lends them to the chain, and down-samples the chain's output back into the host's outputs.
#include "strip/dsp/Oversampler.h"

#include "framework/dsp/ResamplerDesign.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
constexpr std::int32_t kLargestIndex = 8; // 256 times
constexpr int kLargestAcceptedFactor = 1 << kLargestIndex;
// A factor's position here is also its index into stages_, so the two must keep the same order and
// size.
constexpr std::array<int, 2> kBuiltFactors = {2, 4};
} // namespace

// Index 2 gives 4; an index outside 0 to 8 falls back to 1, which also keeps the shift defined.
std::int32_t OversamplingFactor(std::int32_t index)
{
    if (index < 0 || index > kLargestIndex) return 1;
    return std::int32_t{1} << index;
}

// The -1 for a factor without a stage makes the callers copy samples straight through and report
// no latency.
int Oversampler::StageOf(int factor)
{
    for (std::size_t s = 0; s < kBuiltFactors.size(); ++s)
        if (kBuiltFactors[s] == factor) return static_cast<int>(s);
    return -1;
}

void Oversampler::Setup(int factor, int maxFactor, double sampleRate, int blockSize, int inputChannels,
                        int outputChannels)
{
    // A refused maximum leaves the previous set-up running, its factor included.
    if (maxFactor > kLargestAcceptedFactor) return;
    const int prepared = std::clamp(maxFactor, 1, kLargestFactor);
    // Rates are compared by whole hertz, so going from 44100.0 to 44100.4 keeps the buffers and
    // filters. The clamped maximum is compared, as that is what Rebuild stores.
    const bool changed = blockSize != blockSize_ || std::trunc(sampleRate) != std::trunc(sampleRate_) ||
                         inputChannels != inputChannels_ || outputChannels != outputChannels_ || prepared != maxFactor_;
    if (changed) Rebuild(prepared, sampleRate, blockSize, inputChannels, outputChannels);
    SelectFactor(factor);
}

void Oversampler::Rebuild(int maxFactor, double sampleRate, int blockSize, int inputChannels, int outputChannels)
{
    // The loops below append, so channels and pointers of the previous set-up have to be gone
    // first.
    Free();
    maxFactor_ = maxFactor;
    sampleRate_ = sampleRate;
    blockSize_ = std::max(blockSize, 0);
    inputChannels_ = std::max(inputChannels, 0);
    outputChannels_ = std::max(outputChannels, 0);
    // Both stages are built whatever the maximum, with one resampler per channel because each
    // carries its own signal history.
    for (std::size_t s = 0; s < kBuiltFactors.size(); ++s)
    {
        stages_[s].up.reserve(static_cast<std::size_t>(inputChannels_));
        for (int c = 0; c < inputChannels_; ++c) stages_[s].up.emplace_back(kBuiltFactors[s]);
        stages_[s].down.reserve(static_cast<std::size_t>(outputChannels_));
        for (int c = 0; c < outputChannels_; ++c) stages_[s].down.emplace_back(kBuiltFactors[s]);
    }
    // Room for the largest selectable factor, so a later factor change needs no new buffers: 4
    // times 512 frames is 2048 samples.
    const auto oversampledLength = static_cast<std::size_t>(maxFactor_) * static_cast<std::size_t>(blockSize_);
    upBuffers_.assign(static_cast<std::size_t>(inputChannels_), std::vector<double>(oversampledLength, 0.0));
    outBuffers_.assign(static_cast<std::size_t>(outputChannels_), std::vector<double>(oversampledLength, 0.0));
    // Taken once the buffers have their final size; resizing one afterwards would leave its
    // pointer dangling.
    for (auto& buffer : upBuffers_) upPointers_.push_back(buffer.data());
    for (auto& buffer : outBuffers_) outPointers_.push_back(buffer.data());
    currentFactor_ = -1; // the selection that follows always switches
}

void Oversampler::SelectFactor(int factor)
{
    // A factor above the prepared maximum is ignored. Straight after Rebuild that leaves the
    // active factor at 1: with a maximum of 2, asking for 4 runs at the host rate.
    if (factor == currentFactor_ || factor > maxFactor_) return;
    currentFactor_ = factor;
    // currentFactor_ remembers the request, activeFactor_ what really runs: 3 under a maximum of 4
    // has no stage and runs as 1.
    activeFactor_ = StageOf(factor) < 0 ? 1 : factor;
    // The idle stage is cleared too, so returning to it later does not bring back samples from its
    // last use.
    for (auto& stage : stages_)
    {
        for (auto& up : stage.up) up.Clear();
        for (auto& down : stage.down) down.Clear();
    }
}

int Oversampler::GetLatency() const
{
    return StageOf(currentFactor_) < 0 ? 0 : resampler::RoundTripLatency(currentFactor_);
}

int Oversampler::Upsample(const double* const* inputs, int n, int nIn) noexcept
{
    // The caller keeps n within the prepared block size, as the buffers have no room beyond it.
    assert(n <= blockSize_);
    const int channels = std::min(nIn, inputChannels_);
    const int stage = StageOf(activeFactor_);
    for (int c = 0; c < channels; ++c)
    {
        double* oversampled = upPointers_[static_cast<std::size_t>(c)];
        if (stage < 0)
            std::copy(inputs[c], inputs[c] + n, oversampled);
        else
            stages_[static_cast<std::size_t>(stage)].up[static_cast<std::size_t>(c)].Process(inputs[c], n, oversampled);
    }
    // Downsample expects this count back as k: 64 frames at factor 4 give 256.
    return activeFactor_ * n;
}

int Oversampler::Downsample(double* const* outputs, int k, int n, int nOut) noexcept
{
    // The factor must not change between Upsample and this call, or k no longer matches. Outside
    // the assertion k is not used.
    assert(k == activeFactor_ * n && n <= blockSize_);
    (void)k;
    const int channels = std::min(nOut, outputChannels_);
    const int stage = StageOf(activeFactor_);
    for (int c = 0; c < channels; ++c)
    {
        const double* oversampled = outPointers_[static_cast<std::size_t>(c)];
        if (stage < 0)
            std::copy(oversampled, oversampled + n, outputs[c]);
        else
            stages_[static_cast<std::size_t>(stage)].down[static_cast<std::size_t>(c)].Process(oversampled, n,
                                                                                               outputs[c]);
    }
    return n;
}

void Oversampler::Free()
{
    // Assigning fresh vectors (not clearing) gives their memory back too.
    for (auto& stage : stages_)
    {
        stage.up = std::vector<Upsampler>();
        stage.down = std::vector<Downsampler>();
    }
    upBuffers_ = std::vector<std::vector<double>>();
    outBuffers_ = std::vector<std::vector<double>>();
    upPointers_ = std::vector<double*>();
    outPointers_ = std::vector<double*>();
    currentFactor_ = -1;
    activeFactor_ = 1;
    // Setup never prepares less than 1, so a zero here makes the next accepted Setup rebuild even
    // with otherwise equal settings.
    maxFactor_ = 0;
    sampleRate_ = 0.0;
    blockSize_ = 0;
    inputChannels_ = 0;
    outputChannels_ = 0;
}
