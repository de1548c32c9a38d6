// The tilt equaliser's per-block signal path.
#include "tilt/engine/TiltSignalPath.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

namespace
{

constexpr double kDbToLog = 0.11512925464970228; // ln 10 / 20
constexpr double kSilenceDb = -144.0;
constexpr double kClipAttackSeconds = 0.001;
constexpr double kClipReleaseSeconds = 0.5;
constexpr double kMixSeconds = 0.05;
// Below this distance the mix smoother has arrived; the rest lies under the resolution of a double near 1.
constexpr double kMixSettled = 1e-15;
constexpr unsigned kFlushToZero = 0x8040; // MXCSR flush-to-zero and denormals-are-zero

// 10^(-1 / (rate x seconds)): a one-pole coefficient that covers a factor of 10 in that time.
double decadeCoefficient(double sampleRate, double seconds)
{
    return std::pow(10.0, -1.0 / (sampleRate * seconds));
}

std::int32_t engineSelection(std::int32_t channelMode, std::int32_t current)
{
    switch (channelMode)
    {
    case kChannelStereo:
        return TiltFilterEngine::kBothChannels;
    case kChannelLeft:
    case kChannelMid:
        return TiltFilterEngine::kFirstChannel;
    case kChannelRight:
    case kChannelSide:
        return TiltFilterEngine::kSecondChannel;
    default:
        return current;
    }
}

// What the monitor mode lets through of one left/right pair.
inline void monitor(std::int32_t mode, double& left, double& right)
{
    switch (mode)
    {
    case kChannelLeft:
        right = 0.0;
        break;
    case kChannelRight:
        left = 0.0;
        break;
    case kChannelMid:
        left = right = (left + right) * 0.5;
        break;
    case kChannelSide:
    {
        const double side = (left - right) * 0.5;
        left = side;
        right = -side;
        break;
    }
    default:
        break;
    }
}

// Flush-to-zero for the length of a block: no recursion of the path slows down in subnormal numbers.
class FlushToZero
{
public:
    FlushToZero() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kFlushToZero); }
    ~FlushToZero() { _mm_setcsr(saved_); }
    FlushToZero(const FlushToZero&) = delete;
    FlushToZero& operator=(const FlushToZero&) = delete;

private:
    unsigned saved_;
};

} // namespace

void TiltSignalPath::prepare(double sampleRate)
{
    sampleRate_ = sampleRate;
    displayTickCounter_ = 0;
    displayTickInterval_ = std::max(1, static_cast<int>(kDisplayIntervalMs * 0.001 * sampleRate));
    mixCoefficient_ = decadeCoefficient(sampleRate, kMixSeconds);
    clipAttack_ = decadeCoefficient(sampleRate, kClipAttackSeconds);
    clipRelease_ = decadeCoefficient(sampleRate, kClipReleaseSeconds);
    for (int k = 0; k <= kChunk; ++k)
    {
        clipAttackPow_[k] = std::pow(clipAttack_, k);
        clipReleasePow_[k] = std::pow(clipRelease_, k);
    }
    mixState_ = 0.0;
    clip_ = 0.0;
    clipShown_.store(0.0, std::memory_order_relaxed);
    band_.reset();
    engine_.prepare(sampleRate);
    engine_.setQuality(settings_.quality, settings_.filterMode);
    for (DryDelayLine& line : dry_) line.allocate();
    applyFilterDesign();
    applyLatency();
}

void TiltSignalPath::setSettings(const TiltSettings& settings)
{
    const TiltSettings old = settings_;
    settings_ = settings;
    const bool newEngine = settings.quality != old.quality || settings.filterMode != old.filterMode;
    if (newEngine) engine_.setQuality(settings.quality, settings.filterMode);
    if (settings.filterMode == kFilterZeroLatency && old.filterMode != kFilterZeroLatency) band_.reset();
    if (newEngine || settings.slope != old.slope || settings.centreFrequency != old.centreFrequency ||
        settings.limitSpectrum != old.limitSpectrum || settings.channelMode != old.channelMode)
    {
        applyFilterDesign();
        applyLatency();
    }
}

void TiltSignalPath::applyFilterDesign()
{
    const double slope = slopeGain(settings_.slope);
    band_.setup(settings_.centreFrequency, kBandGainPerSlope * slope, sampleRate_);
    engine_.setSlope(slope);
    engine_.setCentreFrequency(settings_.centreFrequency);
    engine_.setLimitSpectrum(settings_.limitSpectrum);
    engine_.setChannelSelection(engineSelection(settings_.channelMode, engine_.channelSelection()));
}

void TiltSignalPath::applyLatency()
{
    latency_ = settings_.filterMode == kFilterZeroLatency ? 0 : engine_.latency();
    for (DryDelayLine& line : dry_) line.setLength(latency_);
}

void TiltSignalPath::process(const double* const* inputs, double* const* outputs, int nIn, int nOut, int frames)
{
    if (nOut < 1 || frames <= 0) return;
    if (nIn < 1)
    {
        for (int c = 0; c < std::min(nOut, 2); ++c) std::fill_n(outputs[c], frames, 0.0);
        return;
    }
    const FlushToZero flush;
    const bool stereo = nIn >= 2 && nOut >= 2;
    const double* in0 = inputs[0];
    const double* in1 = nIn >= 2 ? inputs[1] : inputs[0];
    double* out0 = outputs[0];
    double* out1 = stereo ? outputs[1] : nullptr;
    for (int done = 0; done < frames; done += kChunk)
    {
        const int count = std::min(kChunk, frames - done);
        processChunk(in0 + done, in1 + done, out0 + done, out1 ? out1 + done : nullptr, count);
    }
    clipShown_.store(clip_, std::memory_order_relaxed);

    displayTickCounter_ += frames;
    if (displayTickCounter_ >= displayTickInterval_)
    {
        displayTickCounter_ %= displayTickInterval_;
        displayTick_.store(true, std::memory_order_relaxed);
    }
}

void TiltSignalPath::processChunk(const double* in0, const double* in1, double* out0, double* out1, int frames)
{
    const TiltSettings& s = settings_;
    const bool midSide = s.channelMode == kChannelMid || s.channelMode == kChannelSide;
    const bool fir = s.filterMode == kFilterLinearPhase || s.filterMode == kFilterMinimumPhase;
    if (!fir && s.filterMode != kFilterZeroLatency) return; // an unknown mode leaves the outputs as they are

    // The whole chunk of input is read before any output is written, so shared buffers cannot mix.
    for (int i = 0; i < frames; ++i)
    {
        const double left = in0[i];
        const double right = in1[i];
        dryLeft_[i] = left;
        dryRight_[i] = right;
        a_[i] = midSide ? (left + right) * 0.5 : left;
        b_[i] = midSide ? (left - right) * 0.5 : right;
    }

    if (fir)
    {
        // Each stretch up to the engine's next block comes from one set of kernels and takes its mean gain.
        for (int done = 0; done < frames;)
        {
            const int count = std::min(frames - done, engine_.samplesBeforeNextBlock());
            double* io[TiltFilterEngine::kChannels] = {a_ + done, b_ + done};
            engine_.process(io, io, count);
            std::fill_n(wetScale_ + done, count, s.unitGain ? 1.0 / engine_.meanGain() : 1.0);
            done += count;
        }
    }
    else
    {
        // Only the chosen signal is filtered, as in the FIR modes; both channels run so that their state stays
        // current when the channel mode changes.
        const bool keepA = s.channelMode == kChannelSide || s.channelMode == kChannelRight;
        const bool keepB = s.channelMode == kChannelMid || s.channelMode == kChannelLeft;
        for (int i = 0; i < frames; ++i)
        {
            double a = a_[i];
            double b = b_[i];
            band_.process(a, b);
            if (!keepA) a_[i] = a;
            if (!keepB) b_[i] = b;
        }
        std::fill_n(wetScale_, frames, 1.0);
    }

    // The clip follower moves the same way for a whole run of samples above (or below) the clip level, so it
    // takes each run in one step: x + (c - x) k^n is n steps of c = x + (c - x) k.
    bool runOver = false;
    int runLength = 0;
    const auto endRun = [&]
    {
        const double x = runOver ? 1.0 : 0.0;
        clip_ = x + (clip_ - x) * (runOver ? clipAttackPow_[runLength] : clipReleasePow_[runLength]);
    };

    const double target = s.bypass ? 0.0 : std::abs(s.mix / 100.0);
    const double gain = s.gain > kSilenceDb ? std::exp(s.gain * kDbToLog) : 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double dryLeft = dry_[0].process(dryLeft_[i]);
        const double dryRight = dry_[1].process(dryRight_[i]);
        double wetLeft = a_[i];
        double wetRight = b_[i];
        if (midSide)
        {
            wetLeft = a_[i] + b_[i];
            wetRight = a_[i] - b_[i];
        }
        else if (s.channelMode == kChannelLeft)
            wetRight = dryRight;
        else if (s.channelMode == kChannelRight)
            wetLeft = dryLeft;
        wetLeft *= wetScale_[i];
        wetRight *= wetScale_[i];

        double heardLeft = dryLeft, heardRight = dryRight;
        monitor(s.monitorMode, wetLeft, wetRight);
        monitor(s.monitorMode, heardLeft, heardRight);

        if (mixState_ != target)
        {
            mixState_ = (mixState_ - target) * mixCoefficient_ + target;
            if (std::abs(mixState_ - target) < kMixSettled) mixState_ = target;
        }
        const double m = mixState_;
        double left = ((1.0 - m) * heardLeft + m * wetLeft) * gain;
        double right = ((1.0 - m) * heardRight + m * wetRight) * gain;

        const bool over = std::abs(left) > kClipLevel || std::abs(right) > kClipLevel;
        if (over != runOver)
        {
            endRun();
            runOver = over;
            runLength = 0;
        }
        ++runLength;
        if (s.clipProtection)
        {
            left = std::clamp(left, -kClipLevel, kClipLevel);
            right = std::clamp(right, -kClipLevel, kClipLevel);
        }
        out0[i] = left;
        if (out1) out1[i] = right;
    }
    endRun();
}
