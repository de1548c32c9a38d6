// One compressor module of four characters: VCA and OPTO share a linear gain computer, FET and FET 1 one in decibels.
#pragma once

#include "strip/dsp/FetStage.h"
#include "strip/dsp/VcaStage.h"

class Compressor
{
public:
    enum Type
    {
        kVca = 0,
        kFet = 1,
        kOpto = 2,
        kFet1 = 3,
    };
    static constexpr double kOptoWindowMs = 8.0;
    // -0.11 dB on the side chain before detection.
    static constexpr double kSideChainTrim = 0.987415635746866; // exp(-0.012664218011467)

    // Configures the stage of `type` only; the other stages keep their values. Times in ms, rate oversampled.
    void Setup(int type, double thresholdDb, double ratio, double attackMs, double releaseMs, bool autoRelease,
               double makeupDb, double rate);
    // The running state only (while the module is off, every frame).
    void Reset()
    {
        mVca.Reset();
        mFet.Reset();
        mFet1.Reset();
    }

    // Audio thread, one frame; mixPercent 0..100.
    void ProcessSample(double inL, double inR, double scL, double scR, double mixPercent)
    {
        const double mix = mixPercent / 100.0;
        scL *= kSideChainTrim;
        scR *= kSideChainTrim;
        switch (mType)
        {
        case kFet:
            mFet.ProcessSample(inL, inR, scL, scR, mix);
            mOutL = mFet.OutL();
            mOutR = mFet.OutR();
            break;
        case kFet1:
            mFet1.ProcessSample(inL, inR, scL, scR, mix);
            mOutL = mFet1.OutL();
            mOutR = mFet1.OutR();
            break;
        default:
            mVca.ProcessSample(inL, inR, scL, scR, mix);
            mOutL = mVca.OutL();
            mOutR = mVca.OutR();
            break;
        }
    }

    // Audio thread: n frames, the same as n calls of ProcessSample, with each frame's outputs and GainValue written
    // out.
    void ProcessBlock(const double* inL, const double* inR, const double* scL, const double* scR, double mixPercent,
                      double* outL, double* outR, double* gain, int n)
    {
        const double mix = mixPercent / 100.0;
        switch (mType)
        {
        case kFet:
            mFet.ProcessBlock(inL, inR, scL, scR, kSideChainTrim, mix, outL, outR, gain, n);
            break;
        case kFet1:
            mFet1.ProcessBlock(inL, inR, scL, scR, kSideChainTrim, mix, outL, outR, gain, n);
            break;
        default:
            mVca.ProcessBlock(inL, inR, scL, scR, kSideChainTrim, mix, outL, outR, gain, n);
            break;
        }
        if (n == 0) return;
        mOutL = outL[n - 1];
        mOutR = outR[n - 1];
    }

    // The gain for the gain-reduction meter.
    double GainValue() const
    {
        return mType == kFet ? mFet.GainValue() : mType == kFet1 ? mFet1.GainValue() : mVca.GainValue();
    }
    double OutL() const { return mOutL; }
    double OutR() const { return mOutR; }
    int GetType() const { return mType; }
    const VcaStage& Vca() const { return mVca; }

private:
    int mType = kVca;
    VcaStage mVca;
    FetStage mFet{false};
    FetStage mFet1{true};
    double mOutL = 0.0;
    double mOutR = 0.0;
};
