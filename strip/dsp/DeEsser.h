// De-esser: a dynamic low-shelf, bell or high-shelf section whose gain follows the side-chain level above a threshold,
// with a full-band or band-limited detector and two listen modes.
#pragma once

#include "library/dsp/Biquad.h"
#include "library/dsp/DynamicEqFilter.h"

#include <algorithm>
#include <array>
#include <emmintrin.h>

class DeEsser
{
public:
    enum Type
    {
        kLowShelf = 0,
        kBell = 1,
        kHighShelf = 2,
    };
    enum Listen
    {
        kListenOff = 0,
        kListenDelta = 1,
        kListenBand = 2,
    };
    // Filters stay below half the rate, so that low rates are stable.
    static constexpr double kMaxFrequencyRatio = 0.48;

    DeEsser();

    // Outside the audio thread: rate (oversampled), dynamic gain and display to 1, every filter state cleared.
    void SetRate(double rate);
    // Threshold, range, gain and output in dB; times in ms; type 0..2; frequency in Hz. Keeps the dynamic gain and
    // the filter histories.
    void Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb, int type,
               double frequency, double q, double gainDb, double outputDb);
    // While the module is off, every frame: only the display value.
    void Reset() { mGrDisplay = 1.0; }

    // Audio thread, one frame. singleChannel: only the left input and side chain take part.
    void ProcessSample(double inL, double inR, double scL, double scR, bool singleChannel, int listenMode,
                       bool narrowDetector)
    {
        double outL = 0.0, outR = 0.0, display = 0.0, reduction = 0.0;
        ProcessBlock(&inL, &inR, &scL, &scR, singleChannel, listenMode, narrowDetector, &outL, &outR, &display,
                     &reduction, 1);
    }
    // Audio thread, n frames as ProcessSample steps them, with each frame's outputs, GrDisplay and MeterReduction
    // written out. The outputs do not overlap the inputs.
    void ProcessBlock(const double* inL, const double* inR, const double* scL, const double* scR, bool singleChannel,
                      int listenMode, bool narrowDetector, double* outL, double* outR, double* display,
                      double* reduction, int n);

    double OutL() const { return mOutL; }
    double OutR() const { return mOutR; }
    double GainValue() const { return mGain; }
    // What the gain-reduction meter is fed: 1 - v, with v the display value or its inverse for a boost.
    double MeterReduction() const { return ReductionOf(mGrDisplay); }
    double GrDisplay() const { return mGrDisplay; }

    // Updates the dynamic gain for one detector level and returns it (exposed for tests).
    double ComputeGain(double level);

private:
    // Frames one pass of ProcessBlock takes; its work buffers live on the stack.
    static constexpr int kChunk = 64;

    // The gain recursion's constants, held apart so that a block's loop keeps them in registers.
    struct GainStep
    {
        double attackCoef;
        double releaseCoef;
        double floor;
        double ceiling;
        double riseFactor;

        void Step(double target, double& gain, double& display) const
        {
            const double coef = gain > target ? attackCoef : releaseCoef;
            const double g = (gain - target) * coef + target;
            gain = Greater(floor, g, floor, std::min(ceiling, g));        // g < floor ? floor : min(ceiling, g)
            display = Greater(display, gain, gain, display * riseFactor); // the display falls with the gain at once
        }
    };

    // a > b ? x : y by a mask, not a branch: on noise these choices flip too often to be predicted.
    static double Greater(double a, double b, double x, double y)
    {
        const __m128d mask = _mm_cmpgt_sd(_mm_set_sd(a), _mm_set_sd(b));
        return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(mask, _mm_set_sd(x)), _mm_andnot_pd(mask, _mm_set_sd(y))));
    }

    static double ReductionOf(double display) { return 1.0 - (display > 1.0 ? 1.0 / display : display); }
    GainStep Gains() const { return {mAttackCoef, mReleaseCoef, mRangeLin, 1.0 / mRangeLin, mGrRiseFactor}; }
    // The static curve, in place over at most kChunk detector levels: the gains the recursion heads for.
    void Targets(double* levels, int n) const;
    void ProcessChunk(const double* inL, const double* inR, const double* scL, const double* scR, bool singleChannel,
                      int listenMode, bool narrowDetector, double* outL, double* outR, double* display,
                      double* reduction, int n);
    void DesignDynamicFilter(DynamicEqFilter& filter, int type, double frequency, double q) const;
    double ClampFrequency(double frequency) const;

    double mExponent = 0.0;
    double mKneeFactor = 1.0;
    double mGain = 1.0;
    double mSampleRate = 44100.0;
    double mThresholdLin = 1.0;
    double mRatio = 1.0;
    double mAttackCoef = 0.0;
    double mReleaseCoef = 0.0;
    double mRangeLin = 1.0;
    double mGrDisplay = 1.0;
    double mGrRiseFactor = 1.0;
    std::array<Biquad, 4> mDetectorFilters{}; // left 1, right 1, left 2, right 2
    std::array<Biquad, 4> mListenFilters{};
    DynamicEqFilter mDynFilterL;
    DynamicEqFilter mDynFilterR;
    double mStaticGainLin = 1.0;
    int mType = kHighShelf;
    double mOutputGain = 1.0;
    double mOutL = 0.0;
    double mOutR = 0.0;
};
