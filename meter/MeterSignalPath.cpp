// Set-up and block loop of the meter's audio road.
#include "meter/MeterSignalPath.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <limits>

namespace meter
{

namespace
{

using Type = MeterChannel::Type;

// The input a meter of a single signal sees on its other side.
constexpr std::array<double, MeterSignalPath::kStretch> kSilence{};

// The ballistics of each meter mode.
struct ModeSetup
{
    Type type;
    double windowSeconds; // the window, or the VU needle's time
    double holdSeconds;
    double releaseSeconds;
    double offsetDb; // a negative offset raises the reading
};

constexpr ModeSetup kModeSetups[] = {
    {Type::Peak, 0.0, 0.1, 0.3, 0.0},
    {Type::Rms, 0.6, 0.0, 0.0, 0.0},
    {Type::Rms, 0.6, 0.0, 0.0, -3.0},
    // The momentary window is 0.3 s rather than BS.1770's 0.4 s; the user's guide says so.
    {Type::LoudnessMomentary, 0.3, 0.0, 0.0, 0.0},
    {Type::LoudnessShortTerm, 3.0, 0.0, 0.0, 0.0},
    {Type::Vu, 0.27, 0.0, 0.0, 0.0},
    {Type::Ppm, 0.0, 0.0, 0.0, 0.0},
};
static_assert(std::size(kModeSetups) == kNumMeterModes);

// The meters of a pair measure (RMS, VU, PPM) see one signal on both inputs in the dual layout; the others see it
// on one input and silence on the other.
bool MeasuresPairs(MeterMode mode)
{
    return mode == MeterMode::Rms || mode == MeterMode::RmsPlus3 || mode == MeterMode::Vu || mode == MeterMode::Ppm;
}

} // namespace

MeterSignalPath::MeterSignalPath()
{
    for (PeakHoldFollower& f : leds_) f.Setup(0.0, kLedSeconds, kLedSeconds, sampleRate_ / kFollowerStep);
}

void MeterSignalPath::Prepare(double highestSampleRate)
{
    for (MeterChannel& channel : channels_) channel.Prepare(highestSampleRate);
}

void MeterSignalPath::SetupTiming(double sampleRate, double frameRate, MeterMode mode, double delayMs,
                                  double needleHoldMs)
{
    sampleRate_ = sampleRate;
    for (PeakHoldFollower& f : leds_) f.Setup(0.0, kLedSeconds, kLedSeconds, sampleRate / kFollowerStep);
    tickCounter_ = 0;
    silentTickCounter_ = 0;
    // Periods divide the frame count, so each is at least a sample.
    tickPeriod_ = std::max(1, static_cast<int>(1000.0 / frameRate * 0.001 * sampleRate));
    silentTickPeriod_ = std::max(1, static_cast<int>(kSilentTickSeconds * sampleRate));
    SetupMeters(mode, delayMs, needleHoldMs);
}

void MeterSignalPath::SetupMeters(MeterMode mode, double delayMs, double needleHoldMs)
{
    const ModeSetup& m = kModeSetups[std::clamp(static_cast<int>(mode), 0, kNumMeterModes - 1)];
    for (MeterChannel& channel : channels_)
        channel.Setup(m.windowSeconds, 0.0, m.holdSeconds, m.releaseSeconds, m.offsetDb, sampleRate_, m.type, delayMs);
    for (PeakHoldFollower& f : needles_) f.Clear();
    SetupNeedleHold(needleHoldMs);
}

void MeterSignalPath::SetupNeedleHold(double needleHoldMs)
{
    for (PeakHoldFollower& f : needles_)
    {
        f.Setup(0.0, needleHoldMs / 1000.0, kNeedleReleaseSeconds, sampleRate_ / kFollowerStep);
        f.Rest();
    }
    peak_ = {};
    over_ = {};
    gathered_ = false;
}

void MeterSignalPath::ResetMeters()
{
    for (int i = 0; i < 2; ++i)
    {
        channels_[i].Reset();
        needles_[i].Clear();
    }
    peak_ = {};
    over_ = {};
    gathered_ = false;
}

bool MeterSignalPath::Process(const double* const* inputs, double* const* outputs, int nFrames, int nIn, int nOut,
                              const Settings& settings)
{
    if (std::min(nIn, nOut) <= 0 || nFrames <= 0) return false;
    // One input feeds both sides; with one output only the first is written (from the mono sum).
    const double* in0 = inputs[0];
    const double* in1 = nIn > 1 ? inputs[1] : inputs[0];
    const bool stereo = nIn != 1 && nOut != 1;
    double* out0 = outputs[0];
    double* out1 = stereo ? outputs[1] : nullptr;
    if (settings.layout == Layout::Single)
        ProcessSingle(in0, in1, out0, out1, nFrames, settings);
    else if (MeasuresPairs(settings.mode))
        ProcessDual<true>(in0, in1, out0, out1, nFrames, settings);
    else
        ProcessDual<false>(in0, in1, out0, out1, nFrames, settings);
    return CountTick(nFrames);
}

bool MeterSignalPath::CountTick(int nFrames)
{
    int& counter = silent_ ? silentTickCounter_ : tickCounter_;
    const int period = silent_ ? silentTickPeriod_ : tickPeriod_;
    counter += nFrames;
    if (counter < period) return false;
    counter %= period;
    return true;
}

void MeterSignalPath::Rest(int meters)
{
    for (int m = 0; m < meters; ++m)
    {
        channels_[m].ClearCurrent();
        needles_[m].SetValue(0.0);
        leds_[m].SetValue(0.0);
        peak_[m] = 0.0;
        over_[m] = false;
    }
    gathered_ = false;
}

void MeterSignalPath::ProcessSingle(const double* __restrict in0, const double* __restrict in1, double* __restrict out0,
                                    double* __restrict out1, int nFrames, const Settings& s)
{
    const int mode = s.processingMode;
    const bool midSide = mode == 3 || mode == 4;
    // The pre-gain applies to both sides in "Stereo", to the first (left or mid) in "Left" and "Mid", to the second
    // in "Right" and "Side".
    const double gainFirst = mode == 2 || mode == 4 ? 1.0 : s.leftGain;
    const double gainSecond = mode == 1 || mode == 3 ? 1.0 : s.leftGain;
    const MeterChannel::Selection selection = MeterChannel::SelectionOf(mode);
    const bool digitalPeak = s.ledMode == OlLedMode::DigitalPeak;
    MeterChannel& meter = channels_[0];
    const PeakHoldFollower& needle = needles_[0];

    for (int i = 0; i < nFrames; ++i)
    {
        double l, r;
        if (out1)
        {
            l = in0[i];
            r = in1[i];
        }
        else
        {
            l = r = (in0[i] + in1[i]) * 0.5;
        }
        if (std::abs(l) < kSilenceThreshold && std::abs(r) < kSilenceThreshold && needle.Output() < kSilenceThreshold)
        {
            silent_ = true;
            Rest(1);
            l *= gainFirst;
            r *= gainSecond;
            EndSamples(1, 1, false);
        }
        else
        {
            silent_ = false;
            if (midSide)
            {
                const double m = (l + r) * 0.5;
                const double sd = (l - r) * 0.5;
                l = m;
                r = sd;
            }
            l *= gainFirst;
            r *= gainSecond;
            meter.Process(l, r, selection);
            const double reading = meter.Reading();
            Gather(0, reading,
                   digitalPeak ? std::max(std::abs(l), std::abs(r)) > s.overloadLevel : reading > s.reference);
            EndSamples(1, 1, true);
            if (midSide)
            {
                const double m = l;
                l = m + r;
                r = m - r;
            }
        }
        out0[i] = l;
        if (out1) out1[i] = r;
    }
}

int MeterSignalPath::NonSilentStretch(int available) const
{
    // A needle follower never falls faster than its release: each step keeps at least release × its value, less the
    // rounding of three operations, whatever it is fed. So the larger needle tells how many of the next steps are
    // sure to begin with it still above the threshold.
    const double factor = needles_[0].ReleaseFactor() * (1.0 - 8.0 * std::numeric_limits<double>::epsilon());
    double bound = std::max(needles_[0].Output(), needles_[1].Output());
    int reach = kFollowerStep - phase_;
    while (reach < available)
    {
        bound *= factor;
        if (!(bound >= kSilenceThreshold)) break;
        reach += kFollowerStep;
    }
    return std::min(reach, available);
}

template <bool Pairs>
void MeterSignalPath::ProcessDual(const double* __restrict in0, const double* __restrict in1, double* __restrict out0,
                                  double* __restrict out1, int nFrames, const Settings& s)
{
    const bool digitalPeak = s.ledMode == OlLedMode::DigitalPeak;
    const DualRoad road{.in0 = in0,
                        .in1 = in1,
                        .out0 = out0,
                        .out1 = out1,
                        .leftGain = s.leftGain,
                        .rightGain = s.rightGain,
                        .lampLevel = digitalPeak ? s.overloadLevel : s.reference,
                        .midSide = s.midSide,
                        .digitalPeak = digitalPeak};
    MeterChannel& first = channels_[0];
    MeterChannel& second = channels_[1];

    for (int i = 0; i < nFrames;)
    {
        // The needles change only between follower steps: while one stands above the threshold, no sample of this
        // step is silent, nor of the steps it is sure to reach.
        if (needles_[0].Output() >= kSilenceThreshold || needles_[1].Output() >= kSilenceThreshold)
        {
            silent_ = false;
            const int stretch = NonSilentStretch(std::min(nFrames - i, kStretch));
            if constexpr (Pairs)
            {
                MeterChannel::VuPair pair;
                if (MeterChannel::BeginVuPair(first, second, pair))
                {
                    MeasureVuPair(road, i, stretch, pair);
                    MeterChannel::EndVuPair(pair, first, second);
                    i += stretch;
                    continue;
                }
            }
            Measure<Pairs>(road, i, stretch);
            i += stretch;
            continue;
        }
        const int end = std::min(nFrames, i + (kFollowerStep - phase_));
        for (; i < end; ++i)
        {
            double l = out1 ? in0[i] : (in0[i] + in1[i]) * 0.5;
            double r = out1 ? in1[i] : l;
            const bool silent = std::abs(l) < kSilenceThreshold && std::abs(r) < kSilenceThreshold &&
                                needles_[0].Output() < kSilenceThreshold && needles_[1].Output() < kSilenceThreshold;
            silent_ = silent;
            if (silent)
            {
                Rest(2);
                out0[i] = l * road.leftGain;
                if (out1) out1[i] = r * road.rightGain;
                EndSamples(2, 1, false);
            }
            else
            {
                Measure<Pairs>(road, i, 1);
            }
        }
    }
}

template <bool Pairs> void MeterSignalPath::Measure(const DualRoad& road, int start, int n)
{
    // The pairs gained (as mid and side when asked), through both meters side by side, then the readings towards the
    // followers step by step and the pairs out. The road in locals, out of reach of the stores.
    const double* const in0 = road.in0 + start;
    const double* const in1 = road.in1 + start;
    double* const out0 = road.out0 + start;
    double* const out1 = road.out1 != nullptr ? road.out1 + start : nullptr;
    const double gl = road.leftGain;
    const double gr = road.rightGain;
    const bool midSide = road.midSide;
    double* __restrict const l = scratch_.left.data();
    double* __restrict const r = scratch_.right.data();
    double* __restrict const reading0 = scratch_.reading0.data();
    double* __restrict const reading1 = scratch_.reading1.data();
    for (int k = 0; k < n; ++k)
    {
        double a = out1 ? in0[k] : (in0[k] + in1[k]) * 0.5;
        double b = out1 ? in1[k] : a;
        if (midSide)
        {
            const double m = (a + b) * 0.5;
            const double sd = (a - b) * 0.5;
            a = m;
            b = sd;
        }
        l[k] = a * gl;
        r[k] = b * gr;
    }
    MeterChannel::ProcessRuns(channels_[0], channels_[1], l, Pairs ? l : kSilence.data(), Pairs ? r : kSilence.data(),
                              r, n, reading0, reading1);
    // Both meters' readings as one vector: the lamp compares each reading, or with digitalPeak each sample's level.
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d lampMask = road.digitalPeak ? magnitude : _mm_castsi128_pd(_mm_set1_epi64x(-1));
    const __m128d lamp = _mm_set1_pd(road.lampLevel);
    const double* const lamp0 = road.digitalPeak ? l : reading0;
    const double* const lamp1 = road.digitalPeak ? r : reading1;
    for (int k = 0; k < n;)
    {
        const int end = std::min(n, k + (kFollowerStep - phase_));
        const int count = end - k;
        __m128d peak = _mm_set_pd(peak_[1], peak_[0]);
        __m128d over = _mm_setzero_pd();
        for (; k < end; ++k)
        {
            // max(|reading|, peak) is std::max(peak, |reading|), as Gather takes it.
            peak = _mm_max_pd(_mm_and_pd(_mm_set_pd(reading1[k], reading0[k]), magnitude), peak);
            over = _mm_or_pd(over, _mm_cmpgt_pd(_mm_and_pd(_mm_set_pd(lamp1[k], lamp0[k]), lampMask), lamp));
        }
        StoreGathered(peak, over);
        EndSamples(2, count, true);
    }
    for (int k = 0; k < n; ++k)
    {
        out0[k] = midSide ? l[k] + r[k] : l[k];
        if (out1) out1[k] = midSide ? l[k] - r[k] : r[k];
    }
}

void MeterSignalPath::MeasureVuPair(const DualRoad& road, int start, int n, MeterChannel::VuPair& pair)
{
    // Two VU needles in one vector, each fed its own side on both inputs, in one loop with the rest of the sample's
    // work so that it runs beside their recursion.
    const __m128d gains = _mm_set_pd(road.rightGain, road.leftGain);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d lamp = _mm_set1_pd(road.lampLevel);
    for (int i = start, stop = start + n; i < stop;)
    {
        const int end = std::min(stop, i + (kFollowerStep - phase_));
        const int count = end - i;
        __m128d peak = _mm_set_pd(peak_[1], peak_[0]);
        __m128d over = _mm_setzero_pd();
        for (; i < end; ++i)
        {
            double a = road.out1 ? road.in0[i] : (road.in0[i] + road.in1[i]) * 0.5;
            double b = road.out1 ? road.in1[i] : a;
            if (road.midSide)
            {
                const double m = (a + b) * 0.5;
                const double sd = (a - b) * 0.5;
                a = m;
                b = sd;
            }
            const __m128d gained = _mm_mul_pd(_mm_set_pd(b, a), gains);
            const __m128d reading = MeterChannel::StepVuPair(pair, gained, gained);
            // max(|reading|, peak) is std::max(peak, |reading|), as Gather takes it.
            peak = _mm_max_pd(_mm_and_pd(reading, magnitude), peak);
            over = _mm_or_pd(over, _mm_cmpgt_pd(road.digitalPeak ? _mm_and_pd(gained, magnitude) : reading, lamp));
            const double l = _mm_cvtsd_f64(gained);
            const double r = _mm_cvtsd_f64(_mm_unpackhi_pd(gained, gained));
            road.out0[i] = road.midSide ? l + r : l;
            if (road.out1) road.out1[i] = road.midSide ? l - r : r;
        }
        StoreGathered(peak, over);
        EndSamples(2, count, true);
    }
}

} // namespace meter
