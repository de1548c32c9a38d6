// FIR tilt filter of two channels: a gain curve on FFT bins, linear or minimum phase, convolved block by block.
#pragma once

#include "framework/dsp/BlockConvolver.h"
#include "tilt/engine/TiltKernelDesigner.h"

#include <cstdint>
#include <vector>

// Each block of N samples (N set by the quality) is convolved with an N-tap kernel designed from the settings
// that hold when the block is complete; a kernel is designed again only when its inputs changed. Kernels designed
// elsewhere for exactly those inputs may be offered beforehand, so that the block only takes them. The output is
// the input filtered and delayed by N samples, plus N/2 in linear phase, where the kernel is centred at tap N/2.
class TiltFilterEngine
{
public:
    static constexpr int kChannels = 2;
    static constexpr int kQualities = 5;
    static constexpr int kMaxBlockLength = TiltKernelDesigner::kMaxBlockLength;

    using Selection = TiltKernelRequest::Selection;
    static constexpr Selection kBothChannels = TiltKernelRequest::kBothChannels;
    static constexpr Selection kFirstChannel = TiltKernelRequest::kFirstChannel;   // channel 1 through a unit kernel
    static constexpr Selection kSecondChannel = TiltKernelRequest::kSecondChannel; // channel 0 through a unit kernel

    // Block length N of a quality: 0 "Low" 256, 1 "Eco" 512, 2 "Medium" 1024, 3 "High" 2048, 4 "Max" 4096;
    // any other value 512.
    static int blockLengthOf(int quality);

    // Set-up (allocates), for the largest quality: sample rate in Hz. Ends in quality 0, linear phase.
    void prepare(double sampleRate);

    // Audio thread or under the owner's lock, no allocation. Filter mode 0 is linear phase ("LP"), any other
    // minimum phase. Clears the history, so the output starts again with one block of silence, and resets the
    // slope to 0 as a new engine has it.
    void setQuality(int quality, int filterMode);

    // Audio thread or under the owner's lock, no allocation: the design inputs of the next kernel.
    void setSlope(double slope) { slope_ = slope; }
    void setCentreFrequency(double hz) { centreHz_ = hz; }
    void setLimitSpectrum(bool on) { limit_ = on; }
    void setChannelSelection(std::int32_t selection) { selection_ = selection; }

    // What the next kernels are designed from, as the settings stand.
    TiltKernelRequest request() const;
    // Under the owner's lock, no allocation: kernels designed elsewhere for a request, with their transforms (allocated
    // for the largest block), trade places with the engine's offer; the next block takes them if its request is theirs.
    void offer(TiltKernels& kernels);

    std::int32_t channelSelection() const { return selection_; }
    int blockLength() const { return blockLength_; }
    // Samples from input to output: the convolution's block plus the kernel's centre in linear phase.
    int latency() const { return convolver_.latency() + (linearPhase_ ? blockLength_ / 2 : 0); }
    // Mean bin gain of the kernels that make the output now being sent (1.0 until the first design).
    double meanGain() const { return meanGain_; }
    // Samples the next process call takes before a new block is convolved (and a kernel perhaps designed).
    int samplesBeforeNextBlock() const { return convolver_.blockDue() ? blockLength_ : convolver_.samplesToBlock(); }

    // Audio thread, no allocation: n samples of both channels, out may be the same arrays as in.
    void process(const double* const* in, double* const* out, int n);

    // The kernel of a channel that the last design made (N taps); for inspection.
    const std::vector<double>& kernel(int channel) const { return taps_[channel]; }
    // Designs made on the audio thread, as no offered kernels fitted; for inspection.
    int designsInBlocks() const { return designsInBlocks_; }

private:
    void designIfChanged();
    // The convolver takes a designed set; the set keeps the buffers it gave up.
    void install(TiltKernels& kernels);

    double sampleRate_ = 48000.0;
    int blockLength_ = 0;
    bool linearPhase_ = true;
    double slope_ = 0.0;
    double centreHz_ = 1000.0;
    bool limit_ = false;
    std::int32_t selection_ = kBothChannels;
    double meanGain_ = 1.0;
    bool designed_ = false;
    int designsInBlocks_ = 0;
    TiltKernelRequest last_;

    TiltKernelDesigner designer_;
    TiltKernels own_;     // designed here
    TiltKernels offered_; // designed elsewhere
    BlockConvolver convolver_;
    std::vector<double> taps_[kChannels]; // N taps
};
