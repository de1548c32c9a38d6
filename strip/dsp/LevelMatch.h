// Automatic loudness matching: the gain that brings the processed pair back to the smoothed power of the reference
// pair, within +-24 dB; or, switched off, a frozen gain.
#pragma once

#include <vector>

class LevelMatch
{
public:
    enum Mode
    {
        kOff = 0,
        kFast = 1,
        kSlow = 2,
    };
    static constexpr double kLimitDb = 24.0;

    // Outside the audio thread (the DSP reset): room for the longest reference delay any set-up may ask for.
    void Prepare(int maxDelay);
    // Mode, reference delay in samples, oversampled rate, limit in dB. Restarts both followers from zero power; mode
    // off keeps the frozen gain, the others clear it. Allocates nothing: the delay is held to the prepared room.
    void Setup(int mode, int delay, double rate, double limitDb);
    void SetFrozenDb(double db) { mFrozenDb = db; }

    // Audio thread: the linear factor for the processed pair. Without stereo the right samples are ignored.
    double ProcessSample(double refL, double refR, double outL, double outR, bool stereo);

    int GetMode() const { return mMode; }
    double GainDb() const { return mGainDb; }
    double FrozenDb() const { return mFrozenDb; }
    int DelayLength() const { return mDelayLength; }

private:
    double mCoef = 0.0;
    double mInPower = 0.0;
    double mOutPower = 0.0;
    std::vector<double> mDelayRing = std::vector<double>(1, 0.0);
    int mDelayLength = 0;
    int mDelayPos = 0;
    int mMode = kOff;
    double mGainDb = 0.0;
    double mFrozenDb = 0.0;
    double mLimitDb = kLimitDb;
};
