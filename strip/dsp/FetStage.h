// Gain computer of the FET and FET 1 compressor types: overshoot in dB with one-pole attack and release.
#pragma once

class FetStage
{
public:
    static constexpr double kDbFactor = 8.685889638065037;      // 20 / ln 10
    static constexpr double kInvDbFactor = 0.11512925464970228; // ln 10 / 20
    // FET scales the overshoot and bends the ratio (r^0.17); FET 1 uses both plainly.
    static constexpr double kFetOvershootScale = 2.08136898;
    static constexpr double kFetRatioExponent = 0.17;

    explicit FetStage(bool plain) : mPlain(plain) {}

    void Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, bool autoRelease, double makeupDb,
               double rate);
    void Reset()
    {
        mEnvelopeDb = 0.0;
        mAutoReleaseDb = 0.0;
    }

    // Audio thread, one frame; mix is 0..1.
    void ProcessSample(double inL, double inR, double scL, double scR, double mix);
    // Audio thread: n frames, the same as n calls of ProcessSample, with each frame's outputs and GainValue written
    // out; the side chain is scaled by scTrim first.
    void ProcessBlock(const double* inL, const double* inR, const double* scL, const double* scR, double scTrim,
                      double mix, double* outL, double* outR, double* gain, int n);

    double GainValue() const { return mGain; }
    double OutL() const { return mOutL; }
    double OutR() const { return mOutR; }

private:
    // Frames a block's passes take at a time, in an array on the stack.
    static constexpr int kChunk = 64;

    // The steps of a frame, shared by both forms: the overshoot in dB of the side chain; the envelope's step toward
    // it (and the automatic release's), returning the gain's exponent in dB.
    double Overshoot(double scL, double scR) const;
    double Envelope(double overshoot, double& envelopeDb, double& releaseCoef, double& autoReleaseDb) const;

    bool mPlain;
    double mRatioFactor = 1.0;
    double mOvershootScale = kDbFactor;
    double mEnvelopeDb = 0.0;
    double mSlowCoef = 0.0;
    double mAttackCoef = 0.0;
    double mReleaseCoef = 0.0;
    double mThresholdLin = 1.0;
    double mMakeupLin = 1.0;
    double mGain = 1.0;
    double mAutoReleaseDb = 0.0;
    bool mAutoRelease = false;
    double mSampleRate = 44100.0;
    double mOutL = 0.0;
    double mOutR = 0.0;
};
