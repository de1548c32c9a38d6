// The tilt equaliser's per-block signal path.
#include "tilt/engine/TiltSignalPath.h"

#include "framework/dsp/CpuFeatures.h"
#include "framework/dsp/DenormalGuard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr double kDbToLog = 0.11512925464970228; // ln 10 / 20
constexpr double kSilenceDb = -144.0;
constexpr double kClipAttackSeconds = 0.001;
constexpr double kClipReleaseSeconds = 0.5;
constexpr double kMixSeconds = 0.05;
// Below this distance the mix smoother counts as arrived and stops. Near 1 its step falls under half a unit in the
// last place once the distance is about 6e-14, so the recursion alone would stay there for ever.
constexpr double kMixSettled = 1e-12;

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

// What the monitor mode lets through of n left/right pairs.
[[gnu::always_inline]] inline void monitor(std::int32_t mode, double* left, double* right, int n)
{
    switch (mode)
    {
    case kChannelLeft:
        std::fill_n(right, n, 0.0);
        break;
    case kChannelRight:
        std::fill_n(left, n, 0.0);
        break;
    case kChannelMid:
        for (int i = 0; i < n; ++i) left[i] = right[i] = (left[i] + right[i]) * 0.5;
        break;
    case kChannelSide:
        for (int i = 0; i < n; ++i)
        {
            const double side = (left[i] - right[i]) * 0.5;
            left[i] = side;
            right[i] = -side;
        }
        break;
    default:
        break;
    }
}

using V2 = double __attribute__((vector_size(16)));
using Mask2 = long long __attribute__((vector_size(16)));

[[gnu::always_inline]] inline V2 load2(const double* p)
{
    V2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store2(double* p, V2 v)
{
    std::memcpy(p, &v, sizeof v);
}

// The settled mix of dry and wet times the output gain, two frames at a time; true when a result lies above
// the clip level. (The compiler leaves this loop scalar because of the comparison it also has to reduce.)
[[gnu::always_inline]] inline bool mixSettled(const double* dryLeft, const double* dryRight, const double* wetLeft,
                                              const double* wetRight, double* left, double* right, double mix,
                                              double gain, int n)
{
    const V2 dry = {1.0 - mix, 1.0 - mix};
    const V2 wet = {mix, mix};
    const V2 g = {gain, gain};
    const V2 limit = {TiltSignalPath::kClipLevel, TiltSignalPath::kClipLevel};
    const Mask2 magnitude = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL}; // all bits but the sign
    Mask2 over = {0, 0};
    int i = 0;
    for (; i + 2 <= n; i += 2)
    {
        const V2 l = (dry * load2(dryLeft + i) + wet * load2(wetLeft + i)) * g;
        const V2 r = (dry * load2(dryRight + i) + wet * load2(wetRight + i)) * g;
        over |= (reinterpret_cast<V2>(reinterpret_cast<Mask2>(l) & magnitude) > limit) |
                (reinterpret_cast<V2>(reinterpret_cast<Mask2>(r) & magnitude) > limit);
        store2(left + i, l);
        store2(right + i, r);
    }
    bool any = over[0] != 0 || over[1] != 0;
    for (; i < n; ++i)
    {
        left[i] = ((1.0 - mix) * dryLeft[i] + mix * wetLeft[i]) * gain;
        right[i] = ((1.0 - mix) * dryRight[i] + mix * wetRight[i]) * gain;
        any |= std::fabs(left[i]) > TiltSignalPath::kClipLevel || std::fabs(right[i]) > TiltSignalPath::kClipLevel;
    }
    return any;
}

} // namespace

void TiltSignalPath::prepare(double sampleRate)
{
    sampleRate_ = sampleRate;
    displayTickCounter_ = 0;
    displayTickInterval_ = std::max(1, static_cast<int>(kDisplayIntervalMs * 0.001 * sampleRate));
    mixCoefficient_ = decadeCoefficient(sampleRate, kMixSeconds);
    clipAttack_ = decadeCoefficient(sampleRate, kClipAttackSeconds);
    clipRelease_ = decadeCoefficient(sampleRate, kClipReleaseSeconds);
    releasePowers_[0] = 1.0;
    for (int n = 1; n <= kChunk; ++n) releasePowers_[n] = releasePowers_[n - 1] * clipRelease_;
    for (TiltFilterBand& band : bands_) band.reset();
    engine_.prepare(sampleRate);
    engine_.setQuality(settings_.quality, settings_.filterMode);
    // The mix, the clip indicator and the dry delay carry on through a new rate; only the first set-up makes them.
    if (!prepared_)
        for (DryDelayLine& line : dry_) line.allocate();
    applyFilterDesign();
    applyLatency();
    prepared_ = true;
}

void TiltSignalPath::setSettings(const TiltSettings& settings)
{
    const TiltSettings old = settings_;
    settings_ = settings;
    const bool newEngine = settings.quality != old.quality || settings.filterMode != old.filterMode;
    if (newEngine) engine_.setQuality(settings.quality, settings.filterMode);
    if (settings.filterMode == kFilterZeroLatency && old.filterMode != kFilterZeroLatency)
        for (TiltFilterBand& band : bands_) band.reset();
    if (newEngine || settings.slope != old.slope || settings.centreFrequency != old.centreFrequency ||
        settings.limitSpectrum != old.limitSpectrum || settings.channelMode != old.channelMode)
    {
        applyFilterDesign();
        applyLatency();
    }
}

std::optional<TiltKernelRequest> TiltSignalPath::kernelRequest(const TiltSettings& settings) const
{
    if (settings.filterMode != kFilterLinearPhase && settings.filterMode != kFilterMinimumPhase) return std::nullopt;
    return kernelInputs(settings);
}

TiltKernelRequest TiltSignalPath::kernelInputs(const TiltSettings& settings) const
{
    TiltKernelRequest request = engine_.request();
    request.blockLength = TiltFilterEngine::blockLengthOf(settings.quality);
    request.linearPhase = settings.filterMode == kFilterLinearPhase;
    request.slope = slopeGain(settings.slope);
    request.centreHz = settings.centreFrequency;
    request.limit = settings.limitSpectrum;
    request.selection = engineSelection(settings.channelMode, request.selection);
    return request;
}

void TiltSignalPath::applyFilterDesign()
{
    const TiltKernelRequest inputs = kernelInputs(settings_);
    for (TiltFilterBand& band : bands_)
        band.setup(settings_.centreFrequency, kBandGainPerSlope * inputs.slope, sampleRate_);
    engine_.setSlope(inputs.slope);
    engine_.setCentreFrequency(inputs.centreHz);
    engine_.setLimitSpectrum(inputs.limit);
    engine_.setChannelSelection(inputs.selection);
}

void TiltSignalPath::applyLatency()
{
    latency_ = settings_.filterMode > kFilterMinimumPhase ? 0 : engine_.latency();
    for (DryDelayLine& line : dry_) line.setLength(latency_);
}

void TiltSignalPath::process(const double* const* inputs, double* const* outputs, int nIn, int nOut, int frames)
{
    if (!prepared_ || nOut < 1 || frames <= 0) return; // nothing to run on before the set-up
    if (nIn < 1)
    {
        for (int c = 0; c < std::min(nOut, 2); ++c) std::fill_n(outputs[c], frames, 0.0);
        return;
    }
    const DenormalGuard flush; // no recursion of the path slows down in subnormal numbers
    const bool stereo = nIn >= 2 && nOut >= 2;
    const double* in0 = inputs[0];
    const double* in1 = nIn >= 2 ? inputs[1] : inputs[0];
    double* out0 = outputs[0];
    double* out1 = stereo ? outputs[1] : nullptr;
    const bool wide = hasAvx2Fma();
    for (int done = 0; done < frames; done += kChunk)
    {
        const int count = std::min(kChunk, frames - done);
        if (wide)
            processChunkWide(in0 + done, in1 + done, out0 + done, out1 ? out1 + done : nullptr, count);
        else
            processChunkBase(in0 + done, in1 + done, out0 + done, out1 ? out1 + done : nullptr, count);
    }
    clipShown_.store(clip_, std::memory_order_relaxed);

    displayTickCounter_ += frames;
    if (displayTickCounter_ >= displayTickInterval_)
    {
        displayTickCounter_ %= displayTickInterval_;
        displayTick_.store(true, std::memory_order_relaxed);
    }
}

void TiltSignalPath::processChunkBase(const double* in0, const double* in1, double* out0, double* out1, int frames)
{
    processChunk(in0, in1, out0, out1, frames);
}

// The vector loops run twice as wide and the products fuse with their sums; results change only in rounding.
__attribute__((target("avx2,fma"))) void TiltSignalPath::processChunkWide(const double* in0, const double* in1,
                                                                          double* out0, double* out1, int frames)
{
    processChunk(in0, in1, out0, out1, frames);
}

[[gnu::always_inline]] inline void TiltSignalPath::processChunk(const double* in0, const double* in1, double* out0,
                                                                double* out1, int frames)
{
    const TiltSettings& s = settings_;
    const bool midSide = s.channelMode == kChannelMid || s.channelMode == kChannelSide;
    const bool fir = s.filterMode == kFilterLinearPhase || s.filterMode == kFilterMinimumPhase;
    if (!fir && s.filterMode != kFilterZeroLatency) return; // an unknown mode leaves the outputs as they are
    double* const a = a_;
    double* const b = b_;
    double* const dryLeft = dryLeft_;
    double* const dryRight = dryRight_;

    // The whole chunk of input is read before any output is written, so shared buffers cannot mix.
    const double half = midSide ? 0.5 : 1.0;
    const double sign = midSide ? -1.0 : 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double l = in0[i];
        const double r = in1[i];
        dryLeft[i] = l;
        dryRight[i] = r;
        // Mid/side: ((l + r) / 2, (l - r) / 2); otherwise (l, r) exactly.
        a[i] = midSide ? (l + r) * half : l;
        b[i] = midSide ? (l + sign * r) * half : r;
    }

    if (fir)
    {
        // Each stretch up to the engine's next block comes from one set of kernels and takes its mean gain.
        for (int done = 0; done < frames;)
        {
            const int count = std::min(frames - done, engine_.samplesBeforeNextBlock());
            double* io[TiltFilterEngine::kChannels] = {a + done, b + done};
            engine_.process(io, io, count);
            if (s.unitGain) std::fill_n(wetScale_ + done, count, 1.0 / engine_.meanGain());
            done += count;
        }
    }
    else
    {
        // Only the chosen signal is filtered, as in the FIR modes; both bands run so that their state stays
        // current when the channel mode changes.
        const bool keepA = s.channelMode == kChannelSide || s.channelMode == kChannelRight;
        const bool keepB = s.channelMode == kChannelMid || s.channelMode == kChannelLeft;
        if (keepA) std::copy_n(a, frames, unfiltered_);
        if (keepB) std::copy_n(b, frames, unfiltered_);
        TiltFilterBand::processPair(bands_[0], bands_[1], a, b, frames);
        if (keepA) std::copy_n(unfiltered_, frames, a);
        if (keepB) std::copy_n(unfiltered_, frames, b);
    }
    dry_[0].process(dryLeft, frames);
    dry_[1].process(dryRight, frames);

    // Back to left and right.
    switch (s.channelMode)
    {
    case kChannelLeft:
        std::copy_n(dryRight, frames, b);
        break;
    case kChannelRight:
        std::copy_n(dryLeft, frames, a);
        break;
    case kChannelMid:
    case kChannelSide:
        for (int i = 0; i < frames; ++i)
        {
            const double mid = a[i];
            const double side = b[i];
            a[i] = mid + side;
            b[i] = mid - side;
        }
        break;
    default:
        break;
    }
    if (fir && s.unitGain)
        for (int i = 0; i < frames; ++i)
        {
            a[i] *= wetScale_[i];
            b[i] *= wetScale_[i];
        }
    monitor(s.monitorMode, a, b, frames);
    monitor(s.monitorMode, dryLeft, dryRight, frames);

    const double target = s.bypass ? 0.0 : std::abs(s.mix / 100.0);
    // Until audio has passed, the mix stands at its target: a render must not start with a fade from dry.
    if (!primed_)
    {
        mixState_ = target;
        primed_ = true;
    }
    const double gain = s.gain > kSilenceDb ? std::exp(s.gain * kDbToLog) : 0.0;
    double* const left = out0;
    double* const right = out1 ? out1 : monoRight_;
    if (!out1)
    {
        // A mono track sends only the left result; the right one repeats it so that the clip test sees that alone.
        std::copy_n(a, frames, b);
        std::copy_n(dryLeft, frames, dryRight);
    }
    bool over = false;
    if (mixState_ == target)
        over = mixSettled(dryLeft, dryRight, a, b, left, right, target, gain, frames);
    else
        for (int i = 0; i < frames; ++i)
        {
            mixState_ = (mixState_ - target) * mixCoefficient_ + target;
            if (std::fabs(mixState_ - target) < kMixSettled) mixState_ = target;
            const double m = mixState_;
            const double l = ((1.0 - m) * dryLeft[i] + m * a[i]) * gain;
            const double r = ((1.0 - m) * dryRight[i] + m * b[i]) * gain;
            over |= std::fabs(l) > kClipLevel || std::fabs(r) > kClipLevel;
            left[i] = l;
            right[i] = r;
        }

    // Clip indicator: x is 1 while a sample lies above the clip level and the indicator follows it with the
    // attack and release coefficients; without such a sample that is a plain decay over the chunk.
    if (!over)
    {
        clip_ *= releasePowers_[frames];
        return;
    }
    // While x is 1 the step is clip x attack + (1 - attack), while it is 0 clip x release: an affine map per
    // sample. Two samples' maps are joined before they meet the indicator, which halves its chain of steps.
    const auto map = [this, left, right](int i, double& c, double& d)
    {
        const bool x = std::fabs(left[i]) > kClipLevel || std::fabs(right[i]) > kClipLevel;
        c = x ? clipAttack_ : clipRelease_;
        d = x ? 1.0 - clipAttack_ : 0.0;
    };
    int i = 0;
    for (; i + 2 <= frames; i += 2)
    {
        double c0, d0, c1, d1;
        map(i, c0, d0);
        map(i + 1, c1, d1);
        clip_ = clip_ * (c0 * c1) + (d0 * c1 + d1);
    }
    if (i < frames)
    {
        double c, d;
        map(i, c, d);
        clip_ = clip_ * c + d;
    }
    if (s.clipProtection)
        for (int k = 0; k < frames; ++k)
        {
            left[k] = std::min(std::max(left[k], -kClipLevel), kClipLevel);
            right[k] = std::min(std::max(right[k], -kClipLevel), kClipLevel);
        }
}
