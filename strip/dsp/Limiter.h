// Stereo-linked look-ahead peak limiter: 128 host samples of look-ahead, smoothed reduction, fixed or
// program-dependent release.
#pragma once

#include "strip/dsp/CrossfadeDelay.h"
#include "strip/dsp/LimiterDetector.h"

#include <array>

class Limiter
{
public:
    static constexpr int kLookAheadUnit = 128;
    static constexpr int kAlignLength = 5;

    // Allocates for the oversampled rate and factor; inside the DSP reset, never on the audio thread.
    void SetRate(double rate, int lookAheadUnit, int factor, int factor2);
    // Level settings; clears the rings only when the look-ahead length changes (a new factor).
    void Setup(double inputGainDb, double ceilingDb, double releaseMs, bool autoRelease, int factor);
    void Reset();

    // Audio thread, one frame. Results in OutL/OutR and the meter gains.
    void ProcessSample(double inL, double inR)
    {
        const double d = std::max(inL < 0.0 ? -inL : inL, inR < 0.0 ? -inR : inR);
        LimiterDetector& left = mDetectors[0];
        LimiterDetector& right = mDetectors[1];
        left.Process(d);
        const double l2 = mAlignDelays[0].Process(left.LookAheadDelay().Process(inL));
        const double r2 = mAlignDelays[1].Process(right.LookAheadDelay().Process(inR));
        const double g = left.Gain();
        mDisplayGainL = mDisplayGainR = left.DisplayGain();
        mOutL = left.OutputDelay().Process(l2 * g);
        mOutR = right.OutputDelay().Process(r2 * g);
    }

    double OutL() const { return mOutL; }
    double OutR() const { return mOutR; }
    double DisplayGainL() const { return mDisplayGainL; }
    double DisplayGainR() const { return mDisplayGainR; }
    // Total delay in oversampled samples: look-ahead capacity plus alignment.
    int TotalDelay() const { return mDetectors[0].Capacity() + mAlignLength; }

private:
    std::array<LimiterDetector, 2> mDetectors;
    std::array<CrossfadeDelay, 2> mAlignDelays;
    int mAlignLength = kAlignLength + 1;
    double mSampleRate = 44100.0;
    int mFactor = 1;
    double mOutL = 0.0;
    double mOutR = 0.0;
    double mDisplayGainL = 1.0;
    double mDisplayGainR = 1.0;
};
