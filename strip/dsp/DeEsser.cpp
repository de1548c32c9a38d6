// De-esser set-up, gain computer and sample step.
#include "strip/dsp/DeEsser.h"

#include "library/dsp/BiquadPair.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Turns down a chosen band while the side chain's level exceeds a threshold. Setup derives the
// coefficients, and ProcessBlock cuts the buffers into chunks for ProcessChunk. There a detector
// level becomes a gain target in Targets, the gain step smooths it, and the result sets a dynamic
// filter's gain for each frame. ComputeGain takes a single level along the same gain path, sharing
// mGain and mGrDisplay. SetRate has to come before Setup, whose time constants and designs depend
// on mSampleRate.
constexpr double kLn10Over20 = 0.11512925464970228;

// Smoothing coefficient exp(-1 / samples): 1 ms at 48000 Hz is 48 samples and gives about 0.979. A
// time of zero or less gives 0, so nothing of the previous value is kept.
double OnePole(double ms, double rate)
{
    const double samples = ms / 1000.0 * rate;
    return samples > 0.0 ? std::exp(-1.0 / samples) : 0.0;
}

// The detector listens where the section acts: below a low shelf, around a bell, otherwise above
// the corner.
int DetectorDesign(int type)
{
    switch (type)
    {
    case DeEsser::kLowShelf:
        return kBiquadMatchedLowPass;
    case DeEsser::kBell:
        return kBiquadMatchedBandPass;
    default:
        return kBiquadMatchedHighPass;
    }
}

} // namespace

DeEsser::DeEsser()
{
    for (auto& section : mDetectorFilters) section.Reset();
    for (auto& section : mListenFilters) section.Reset();
}

// Clears histories and gains but redesigns nothing, so Setup must follow for the coefficients to
// fit the new rate.
void DeEsser::SetRate(double rate)
{
    mSampleRate = rate;
    mDynFilterL.sampleRate = mDynFilterR.sampleRate = rate;
    mGain = 1.0;
    mGrDisplay = 1.0;
    // Multiplied up over 0.3 s of samples this factor reaches 10, a rise of 20 dB.
    mGrRiseFactor = std::pow(10.0, 1.0 / (rate * 0.3));
    for (auto& section : mDetectorFilters) section.Reset();
    for (auto& section : mListenFilters) section.Reset();
    for (DynamicEqFilter* filter : {&mDynFilterL, &mDynFilterR})
        filter->x1 = filter->x2 = filter->y1 = filter->y2 = 0.0;
}

double DeEsser::ClampFrequency(double frequency) const
{
    return std::min(frequency, kMaxFrequencyRatio * mSampleRate);
}

void DeEsser::Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb, int type,
                    double frequency, double q, double gainDb, double outputDb)
{
    // -144 dB and below mean silence, an exact zero rather than a tiny factor.
    mOutputGain = outputDb > -144.0 ? std::exp(outputDb * kLn10Over20) : 0.0;
    mType = std::clamp(type, 0, 2);
    mThresholdLin = std::pow(10.0, thresholdDb / 20.0);
    mRatio = ratio;
    mExponent = 1.0 / ratio - 1.0;
    // Equals threshold^(1 - 1/ratio), which makes the target exactly 1 at the threshold, so the
    // curve has no jump there.
    mKneeFactor = std::pow(mThresholdLin, -mExponent);
    mAttackCoef = OnePole(attackMs, mSampleRate);
    mReleaseCoef = OnePole(releaseMs, mSampleRate);
    mRangeLin = std::pow(10.0, rangeDb / 20.0);
    mGrDisplay = 1.0;
    const double designFrequency = ClampFrequency(frequency);
    for (auto& section : mDetectorFilters) section.Design(DetectorDesign(mType), designFrequency, 0.0, q, mSampleRate);
    for (auto& section : mListenFilters) section.Design(DetectorDesign(mType), designFrequency, 0.0, q, mSampleRate);
    DesignDynamicFilter(mDynFilterL, mType, frequency, q);
    DesignDynamicFilter(mDynFilterR, mType, frequency, q);
    mStaticGainLin = std::exp(gainDb * kLn10Over20);
}

// Stores just the terms that do not depend on gain; DesignTwo and DesignOne add the gain frame by
// frame. The floor on q keeps the division finite.
void DeEsser::DesignDynamicFilter(DynamicEqFilter& filter, int type, double frequency, double q) const
{
    const double f = ClampFrequency(std::clamp(frequency, 1.0, 20000.0));
    const double w = 2.0 * std::numbers::pi * f / mSampleRate;
    filter.cosW0 = std::cos(w);
    filter.alpha = std::sin(w) / (2.0 * std::max(q, 0.1));
    filter.sectionType = type;
}

// Replaces each level in place by its target gain. n must not exceed kChunk, the size of the local
// arrays.
void DeEsser::Targets(double* levels, int n) const
{
    // The frames above the threshold are gathered first, so that no branch on the level is mispredicted, and their
    // logarithms and exponentials, which no frame waits for, run back to back.
    std::array<int, kChunk> above;
    int count = 0;
    const double threshold = mThresholdLin;
    for (int i = 0; i < n; ++i)
    {
        // The index is written every time but kept only if count advances. With frames 1 and 3 of
        // four above the threshold, the list ends as 1, 3 and count is 2.
        above[static_cast<unsigned>(count)] = i;
        count += levels[i] > threshold ? 1 : 0;
    }
    const double exponent = mExponent;
    const double knee = mKneeFactor;
    std::array<double, kChunk> target;
    for (int k = 0; k < count; ++k)
    {
        const auto i = static_cast<unsigned>(above[static_cast<unsigned>(k)]);
        // This is (level / threshold)^(1/ratio - 1). At threshold 0.1, ratio 2 and level 0.4 it is
        // 1.581 * 0.316 = 0.5.
        target[static_cast<unsigned>(k)] = std::exp(std::log(levels[i]) * exponent) * knee;
    }
    // The levels may be overwritten only now, after the loop above has read them.
    for (int i = 0; i < n; ++i) levels[i] = 1.0;
    for (int k = 0; k < count; ++k) levels[above[static_cast<unsigned>(k)]] = target[static_cast<unsigned>(k)];
}

double DeEsser::ComputeGain(double level)
{
    Targets(&level, 1);
    Gains().Step(level, mGain, mGrDisplay);
    return mGain;
}

// Listening to the delta or the band reads the inputs again after the outputs are filled, so in
// those modes the buffers must not be shared.
void DeEsser::ProcessBlock(const double* inL, const double* inR, const double* scL, const double* scR,
                           bool singleChannel, int listenMode, bool narrowDetector, double* outL, double* outR,
                           double* display, double* reduction, int n)
{
    // An empty block would make the n - 1 reads below run off the front.
    if (n <= 0) return;
    for (int start = 0; start < n; start += kChunk)
    {
        const int m = std::min(kChunk, n - start);
        ProcessChunk(inL + start, inR + start, scL + start, scR + start, singleChannel, listenMode, narrowDetector,
                     outL + start, outR + start, display + start, reduction + start, m);
    }
    mOutL = outL[n - 1];
    mOutR = outR[n - 1];
}

void DeEsser::ProcessChunk(const double* inL, const double* inR, const double* scL, const double* scR,
                           bool singleChannel, int listenMode, bool narrowDetector, double* outL, double* outR,
                           double* display, double* reduction, int n)
{
    // The detector and the static curve in passes over the chunk, then the two recursions in one loop.
    // work: the detector level, then the gain computer's target.
    std::array<double, kChunk> work;
    double* level = work.data();
    if (narrowDetector && !singleChannel)
    {
        // The left and right sections side by side, in the two halves of a vector.
        std::array<Biquad, 4>& d = mDetectorFilters;
        BiquadPair first;
        BiquadPair second;
        first.Load(d[0], d[1]);
        second.Load(d[2], d[3]);
        for (int i = 0; i < n; ++i)
        {
            // Left sits in the low half and right in the high half; the larger magnitude drives
            // one gain for both channels.
            const __m128d y = second.Process(first.Process(_mm_set_pd(scR[i], scL[i])));
            level[i] = std::max(std::fabs(_mm_cvtsd_f64(y)), std::fabs(_mm_cvtsd_f64(_mm_unpackhi_pd(y, y))));
        }
        // The histories go back into the sections, where the next chunk picks them up.
        first.Store(d[0], &d[1]);
        second.Store(d[2], &d[3]);
    }
    else if (narrowDetector)
    {
        std::array<Biquad, 4>& d = mDetectorFilters;
        // A single channel uses the left sections 0 and 2; the right ones keep their state.
        for (int i = 0; i < n; ++i) level[i] = std::fabs(d[2].Process(d[0].Process(scL[i])));
    }
    else
        for (int i = 0; i < n; ++i)
            level[i] = singleChannel ? std::fabs(scL[i]) : std::max(std::fabs(scL[i]), std::fabs(scR[i]));

    Targets(level, n);

    // The gain recursion, the section's designs and the filter in one loop, two frames a turn: the two recursions
    // overlap, and the designs of a turn take their square roots together. The right section shares the left one's
    // design and keeps its own history.
    const GainStep step = Gains();
    const double staticGain = mStaticGainLin;
    double gain = mGain;
    double shown = mGrDisplay;
    DynamicEqFilter::History historyL = mDynFilterL.Saved();
    DynamicEqFilter::History historyR = mDynFilterR.Saved();
    std::array<double, 2 * DynamicEqFilter::kCoefficientCount> designs; // each frame written before it is read
    // Advances gain and shown, so it must run once per frame and in frame order.
    auto sectionGain = [&](int i)
    {
        step.Step(level[i], gain, shown);
        display[i] = shown;
        reduction[i] = ReductionOf(shown);
        return staticGain * gain;
    };
    // Designs are interleaved with a stride of 2: coefficient k of the turn's first frame is at
    // 2k, of its second at 2k + 1.
    auto filter = [&](int i, const double* design)
    {
        outL[i] = DynamicEqFilter::Step(historyL, inL[i], design, 2);
        outR[i] = singleChannel ? inR[i] : DynamicEqFilter::Step(historyR, inR[i], design, 2);
    };
    int frame = 0;
    for (; frame + 2 <= n; frame += 2)
    {
        const double g0 = sectionGain(frame);
        const double g1 = sectionGain(frame + 1);
        mDynFilterL.DesignTwo(g0, g1, designs.data());
        filter(frame, designs.data());
        filter(frame + 1, designs.data() + 1);
    }
    int last = 1; // the frame of designs that holds the chunk's last design
    // An odd chunk leaves one frame: with n = 5 the pairs start at 0 and 2, and frame 4 is
    // designed alone in the first slot.
    if (frame < n)
    {
        mDynFilterL.DesignOne(sectionGain(frame), designs.data(), 2);
        filter(frame, designs.data());
        last = 0;
    }
    mGain = gain;
    mGrDisplay = shown;
    mDynFilterL.Restore(historyL);
    mDynFilterR.Restore(historyR);
    for (int k = 0; k < DynamicEqFilter::kCoefficientCount; ++k)
    {
        // Leaves the newest design in coef, as the loop itself worked from the local array.
        const double design = designs[static_cast<unsigned>(2 * k + last)];
        mDynFilterL.coef[k] = design;
        if (!singleChannel) mDynFilterR.coef[k] = design;
    }

    const double o = mOutputGain;
    switch (listenMode)
    {
    case kListenDelta:
        for (int i = 0; i < n; ++i)
        {
            // What the de-esser took away, at output level. With a single channel the right output
            // equals its input, so its delta is 0.
            outL[i] = o * inL[i] - o * outL[i];
            outR[i] = o * inR[i] - o * outR[i];
        }
        break;
    case kListenBand:
    {
        std::array<Biquad, 4>& f = mListenFilters;
        for (int i = 0; i < n; ++i)
        {
            // The processed signal is replaced by the input through the detector's design.
            // Separate sections keep this from disturbing the detector's history.
            outL[i] = f[2].Process(f[0].Process(o * inL[i]));
            outR[i] = f[3].Process(f[1].Process(o * inR[i]));
        }
        break;
    }
    default:
        for (int i = 0; i < n; ++i)
        {
            outL[i] = o * outL[i];
            outR[i] = o * outR[i];
        }
        break;
    }
}
