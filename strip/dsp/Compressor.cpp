// Compressor set-up.
#include "strip/dsp/Compressor.h"

// Hands the settings to the stage that mType then selects in ProcessSample, ProcessBlock and
// GainValue.
void Compressor::Setup(int type, double thresholdDb, double ratio, double attackMs, double releaseMs, bool autoRelease,
                       double makeupDb, double rate)
{
    mType = type;
    switch (type)
    {
    case kFet:
        mFet.Setup(thresholdDb, ratio, attackMs, releaseMs, autoRelease, makeupDb, rate);
        break;
    case kFet1:
        mFet1.Setup(thresholdDb, ratio, attackMs, releaseMs, autoRelease, makeupDb, rate);
        break;
    case kOpto:
        // OPTO runs on the same mVca object as VCA; the 8 ms window is the one differing argument.
        mVca.Setup(thresholdDb, ratio, attackMs, releaseMs, autoRelease, makeupDb, rate, kOptoWindowMs);
        break;
    default:
        // An unknown type is stored as kVca.
        mType = kVca;
        mVca.Setup(thresholdDb, ratio, attackMs, releaseMs, autoRelease, makeupDb, rate, 0.0);
        break;
    }
}
