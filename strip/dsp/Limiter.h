// Stereo-linked look-ahead peak limiter: 128 host samples of look-ahead, smoothed reduction, fixed or
// program-dependent release.
#pragma once

#include "strip/dsp/CrossfadeDelay.h"
#include "strip/dsp/LimiterDetector.h"

#include <algorithm>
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

    // Audio thread: n frames, the same as n calls of ProcessSample: inL and inR in (inR with both false is read as a
    // copy of inL), outL and outR out with each frame's OutL and OutR, display with its display gain. Neither output
    // may overlap an input. work: two buffers of n.
    void ProcessBlock(const double* inL, const double* inR, bool both, double* outL, double* outR, double* display,
                      int n, std::array<double*, 2> work)
    {
        const double* right = both ? inR : inL;
        double* peak = work[0];
        double* gain = work[1];
        for (int i = 0; i < n; ++i)
        {
            const double l = inL[i];
            const double r = right[i];
            peak[i] = std::max(l < 0.0 ? -l : l, r < 0.0 ? -r : r);
        }
        mDetectors[0].ProcessBlock(peak, gain, display, n);
        // Each channel through its delays, with peak holding it between the look-ahead and the output delay.
        for (int c = 0; c < 2; ++c)
        {
            LimiterDetector& detector = mDetectors[static_cast<size_t>(c)];
            double* out = c == 0 ? outL : outR;
            detector.LookAheadDelay().ProcessBlock(c == 0 ? inL : right, out, n);
            mAlignDelays[static_cast<size_t>(c)].ProcessBlock(out, peak, n);
            for (int i = 0; i < n; ++i) peak[i] *= gain[i];
            detector.OutputDelay().ProcessBlock(peak, out, n);
        }
        if (n == 0) return;
        mDisplayGainL = mDisplayGainR = display[n - 1];
        mOutL = outL[n - 1];
        mOutR = outR[n - 1];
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
