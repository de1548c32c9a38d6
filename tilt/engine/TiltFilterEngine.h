// FIR tilt filter of two channels: a gain curve on FFT bins, linear or minimum phase, convolved block by block.
#pragma once

#include "framework/dsp/BlockConvolver.h"
#include "framework/dsp/Fft.h"

#include <complex>
#include <cstdint>
#include <vector>

// The curve is 2 ^ (octaves from the centre bin x slope / 6), so the slope is about 1 dB per octave per unit,
// optionally capped at unity. Each block of N samples (N set by the quality) is convolved with an N-tap kernel
// designed from the settings that hold when the block is complete; a kernel is designed again only when its
// inputs changed. The output is the input filtered and delayed by N samples, plus N/2 in linear phase, where
// the kernel is centred at tap N/2.
class TiltFilterEngine
{
public:
    static constexpr int kChannels = 2;
    static constexpr int kQualities = 5;
    static constexpr int kMaxBlockLength = 4096;

    enum Selection : std::int32_t
    {
        kBothChannels = 0,
        kFirstChannel = 1,  // only channel 0 filtered, channel 1 through a unit kernel
        kSecondChannel = 2, // only channel 1 filtered
    };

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
    const std::vector<double>& kernel(int channel) const { return kernels_[channel]; }

private:
    struct Design
    {
        double slope = 0.0;
        double centreHz = 0.0;
        bool limit = false;
        std::int32_t selection = 0;
        bool operator==(const Design&) const = default;
    };

    void designIfChanged();
    void design();
    // The bin gains (N/2 + 1) of one channel become a kernel of N taps.
    void makeKernel(const double* gains, std::vector<double>& kernel);
    void minimumPhase(const double* gains);

    double sampleRate_ = 48000.0;
    int blockLength_ = 0;
    int plan_ = 0;
    bool linearPhase_ = true;
    double slope_ = 0.0;
    double centreHz_ = 1000.0;
    bool limit_ = false;
    std::int32_t selection_ = kBothChannels;
    double meanGain_ = 1.0;
    bool designed_ = false;
    Design last_;

    std::vector<RealFft> plans_; // one of size N per quality
    BlockConvolver convolver_;
    std::vector<double> gains_[kChannels];       // N/2 + 1 bin gains
    std::vector<double> kernels_[kChannels];     // N taps
    std::vector<double> work_;                   // N samples
    std::vector<double> octaves_;                // log2 of each bin number, bin 0 as bin 1
    std::vector<std::complex<double>> spectrum_; // N/2 + 1 bins
};
