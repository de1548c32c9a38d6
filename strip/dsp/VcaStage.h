// Gain computer of the VCA and OPTO compressor types: linear amplitudes, an RMS window (1 sample for VCA, 8 ms for
// OPTO) and a gain that moves at a constant rate in decibels.
#pragma once

#include <vector>

class VcaStage
{
public:
    // dB become factors as exp(dB / 8.65617025): 6.0 dB per doubling, not 6.02.
    static constexpr double kSlopeDb = 8.65617025;
    static constexpr double kDbFactor = 8.685889638065037; // 20 / ln 10
    // Room for an 8 ms window at any rate up to 1 MHz; allocated once with the compressor.
    static constexpr int kHistoryCapacity = 8192;

    VcaStage() : mHistory(kHistoryCapacity, 0.0) {}

    void Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, bool autoRelease, double makeupDb,
               double rate, double windowMs);
    void Reset()
    {
        mGain = mTargetGain = 1.0;
        mAutoReleaseDb = 0.0;
    }

    // Audio thread, one frame; mix is 0..1.
    void ProcessSample(double inL, double inR, double scL, double scR, double mix);

    // Audio thread: n frames, the same as n calls of ProcessSample, with each frame's outputs and GainValue written
    // out; the side chain is scaled by scTrim first. The outputs may be the inputs.
    void ProcessBlock(const double* inL, const double* inR, const double* scL, const double* scR, double scTrim,
                      double mix, double* outL, double* outR, double* gain, int n);
    double GainValue() const { return mGain; }
    double OutL() const { return mOutL; }
    double OutR() const { return mOutR; }
    int WindowLength() const { return mWindowLength; }

private:
    // A block whose gain turns more than once in this many frames runs its successor with selects.
    static constexpr int kTurnsPerSelect = 16;
    // One loop for each way of choosing; returns how often the gain turned between falling and rising.
    template <bool kSelects>
    int Run(const double* inL, const double* inR, const double* scL, const double* scR, double scTrim, double mix,
            double* outL, double* outR, double* gain, int n);

    bool mTurning = false;
    double mGain = 1.0;
    double mTargetGain = 1.0;
    double mRatio = 1.0;
    double mThresholdLin = 1.0;
    double mThresholdDb = -0.1;
    double mAttackStep = 1.0;
    double mReleaseStep = 1.0;
    double mMakeupLin = 1.0;
    std::vector<double> mHistory;
    double mSumSquares = 0.0;
    int mWriteIndex = 0;
    int mWindowLength = 0;
    bool mAutoRelease = false;
    double mSampleRate = 44100.0;
    double mAutoReleaseDb = 0.0;
    double mAutoReleaseCoef = 0.0;
    double mOutL = 0.0;
    double mOutR = 0.0;
};
