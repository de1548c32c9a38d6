// Gate or expander of one module: a peak envelope of the side chain against a threshold, opened and closed by
// one-pole attack and release.
#pragma once

class Gate
{
public:
    // Bottom of the range parameter; in gate mode it mutes.
    static constexpr double kRangeOffDb = -71.9;

    // Written by the DSP reset before its set-up: the oversampled rate, and the gate open.
    void SetRate(double rate)
    {
        mSampleRate = rate;
        mGain = 1.0;
        mEnvelope = 0.0;
    }
    // Threshold and range in dB, times in ms; mode 1 is the expander, anything else the gate. The running gain and
    // envelope are kept.
    void Setup(double thresholdDb, double attackMs, double holdMs, double releaseMs, double rangeDb, double mode);
    // While the module is off the gate is held open, so it restarts open.
    void Open()
    {
        mGain = 1.0;
        mEnvelope = 0.0;
    }

    // Audio thread, one frame; a mono placement passes the same sample twice.
    void ProcessSample(double inL, double inR, double scL, double scR)
    {
        double outL = 0.0, outR = 0.0, gain = 0.0;
        ProcessBlock(&inL, &inR, &scL, &scR, &outL, &outR, &gain, 1);
    }

    // Audio thread: n frames, with each frame's outputs and GainValue written out.
    void ProcessBlock(const double* inL, const double* inR, const double* scL, const double* scR, double* outL,
                      double* outR, double* gain, int n)
    {
        double envelope = mEnvelope;
        double g = mGain;
        for (int i = 0; i < n; ++i)
        {
            const double l = scL[i] < 0.0 ? -scL[i] : scL[i];
            const double r = scR[i] < 0.0 ? -scR[i] : scR[i];
            const double d = l > r ? l : r;
            envelope = envelope > d ? (envelope - d) * mHoldCoef + d : d;
            double target = 1.0;
            if (envelope <= mThresholdLin)
            {
                target = mRangeLin;
                if (mExpander)
                {
                    const double ratio = envelope / mThresholdLin;
                    target = ratio > mRangeLin ? ratio : mRangeLin;
                }
            }
            const double coef = g > target ? mReleaseCoef : mAttackCoef;
            g = (g - target) * coef + target;
            outL[i] = g * inL[i];
            outR[i] = g * inR[i];
            gain[i] = g;
        }
        mEnvelope = envelope;
        mGain = g;
        if (n == 0) return;
        mOutL = outL[n - 1];
        mOutR = outR[n - 1];
    }

    double OutL() const { return mOutL; }
    double OutR() const { return mOutR; }
    double GainValue() const { return mGain; }

private:
    double mSampleRate = 44100.0;
    double mGain = 1.0;
    double mEnvelope = 0.0;
    double mThresholdLin = 1.0;
    double mAttackCoef = 0.0;
    double mHoldCoef = 0.0;
    double mReleaseCoef = 0.0;
    double mRangeLin = 0.0;
    bool mExpander = false;
    double mOutL = 0.0;
    double mOutR = 0.0;
};
