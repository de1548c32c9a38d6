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
    // Audio thread: n frames, the same as n calls of ProcessSample, each frame's factor written to gain. The
    // followers step frame by frame first; the levels and factors, which nothing waits for, follow for a chunk at a
    // time, so that their logarithms and powers overlap.
    void ProcessBlock(const double* refL, const double* refR, const double* outL, const double* outR, bool stereo,
                      double* gain, int n);

    int GetMode() const { return mMode; }
    double GainDb() const { return mGainDb; }
    double FrozenDb() const { return mFrozenDb; }
    int DelayLength() const { return mDelayLength; }

private:
    static constexpr int kChunk = 64;
    // The powers a frame's levels are taken from; silent: below -144 dB.
    struct Powers
    {
        double reference;
        double processed;
        bool referenceSilent;
        bool processedSilent;
    };

    // One frame of the delay and the followers.
    Powers Follow(double refL, double refR, double outL, double outR, bool stereo);
    // The factor of a frame's powers; leaves its gain in mGainDb.
    double Factor(const Powers& powers);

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
