// The tilt equaliser's audio path: channel modes, the FIR engine or the shelves, mix, gain and clip handling.
#pragma once

#include "tilt/engine/DryDelayLine.h"
#include "tilt/engine/TiltFilterBand.h"
#include "tilt/engine/TiltFilterEngine.h"
#include "tilt/engine/TiltSettings.h"

#include <atomic>
#include <optional>

// The plug-in owns one and drives it with plain settings. "LP" and "NP" filter through the FIR engine and
// delay the dry signal by the same latency; "ZD" filters through two shelf bands without latency. The input
// is only read: the dry signal is always the true input, also when the host hands the same buffers as input
// and output. A mono track runs as a stereo one with two equal channels and gets the left result.
//
// Threads: prepare on the set-up thread; setSettings and process on the audio thread, or under the plug-in
// lock that the audio thread holds for each block; clipIndicator and takeDisplayTick from any thread.
class TiltSignalPath
{
public:
    static constexpr double kSlopeLowDb = -6.0;
    static constexpr double kSlopeHighDb = 6.0;
    static constexpr double kBandGainPerSlope = 2.5; // the shelves tilt 2.5 x the FIR slope, in dB
    static constexpr double kClipLevel = 0.99;
    static constexpr double kDisplayIntervalMs = 100.0;

    // Set-up (allocates): everything for the rate, sized for the largest quality, with the current settings.
    // The FIR engine starts again with one block of silence; the mix, the clip indicator and the dry delay carry
    // on. Until audio has passed, the mix stands at its target.
    void prepare(double sampleRate);

    // No allocation: takes over what changed. A new quality or filter mode restarts the FIR engine (one block
    // of silence from it); a new tilt designs the shelves at once and the FIR kernel at its next block.
    void setSettings(const TiltSettings& settings);
    const TiltSettings& settings() const { return settings_; }

    // What the FIR engine would design its kernels from once these settings are taken over; nothing in "ZD".
    std::optional<TiltKernelRequest> kernelRequest(const TiltSettings& settings) const;
    // Under the plug-in lock, no allocation: kernels designed elsewhere, for the engine's next block to take if they
    // fit its settings then; the set gets back the buffers of an earlier offer.
    void offerKernels(TiltKernels& kernels) { engine_.offer(kernels); }
    // Kernel designs the audio thread made itself; for inspection.
    int kernelDesignsInBlocks() const { return engine_.designsInBlocks(); }

    // Audio thread, no allocation: one host block (before prepare the outputs are left as they are). Inputs and outputs
    // are channel arrays; one or two of each are used (nIn and nOut say how many are connected). Output 1 is written
    // only when both counts are two.
    void process(const double* const* inputs, double* const* outputs, int nIn, int nOut, int frames);

    // Samples of delay the host must compensate: N + N/2 in "LP", N in "NP", 0 in "ZD".
    int latency() const { return latency_; }
    double sampleRate() const { return sampleRate_; }
    // 0..1, rises within about 1 ms of a sample above the clip level and falls over about 0.5 s.
    double clipIndicator() const { return clipShown_.load(std::memory_order_relaxed); }
    // True once per display interval of processed audio; clears the tick.
    bool takeDisplayTick() { return displayTick_.exchange(false, std::memory_order_relaxed); }

    // The engine's slope from "Slope" (%): -6 .. +6.
    static double slopeGain(double slopePercent)
    {
        return kSlopeLowDb + (kSlopeHighDb - kSlopeLowDb) * slopePercent / 100.0;
    }

private:
    static constexpr int kChunk = 256; // frames per pass over the scratch arrays

    // The engine's design inputs for settings, its block length and phase included.
    TiltKernelRequest kernelInputs(const TiltSettings& settings) const;
    void applyFilterDesign();
    void applyLatency();
    // One chunk, built twice: for plain x86-64 and for processors with AVX2 and FMA.
    void processChunk(const double* in0, const double* in1, double* out0, double* out1, int frames);
    void processChunkBase(const double* in0, const double* in1, double* out0, double* out1, int frames);
    void processChunkWide(const double* in0, const double* in1, double* out0, double* out1, int frames);

    TiltSettings settings_;
    double sampleRate_ = 48000.0;
    int latency_ = 0;
    bool prepared_ = false;
    bool primed_ = false; // audio has passed since construction

    TiltFilterEngine engine_;
    TiltFilterBand bands_[2];
    DryDelayLine dry_[2];

    double mixCoefficient_ = 0.0;
    double mixState_ = 0.0;
    double clipAttack_ = 0.0;
    double clipRelease_ = 0.0;
    double clip_ = 0.0;
    std::atomic<double> clipShown_{0.0};
    int displayTickInterval_ = 1;
    int displayTickCounter_ = 0;
    std::atomic<bool> displayTick_{false};

    // Per chunk: the two filtered signals (left/right or mid/side), the true input, the wet scale, the signal a
    // channel mode keeps unfiltered, and the right result of a mono track.
    double a_[kChunk] = {};
    double b_[kChunk] = {};
    double dryLeft_[kChunk] = {};
    double dryRight_[kChunk] = {};
    double wetScale_[kChunk] = {};
    double unfiltered_[kChunk] = {};
    double monoRight_[kChunk] = {};
    double releasePowers_[kChunk + 1] = {}; // the clip release over 0..kChunk samples
};
