// Smart silence: whether a block's input stays at or below a threshold, and the short fade around going silent.
#pragma once

#include <cstdint>

class SmartSilence
{
public:
    static constexpr double kFadeSeconds = 0.001;
    static constexpr double kSettled = 0.0001;
    static constexpr double kFloorDb = -180.0;

    // DSP reset, at the host rate.
    void Setup(double hostRate);

    // Threshold in dB of "Smart silence processing" (1..4) and "SSP custom threshold". The fixed ones sit 3 dB above
    // the levels the menu names.
    static double Threshold(int mode, double customDb);

    // Audio thread: measures every frame of the first nIn inputs and reports whether the block's output may be
    // silence: the input is at or below the threshold and has been so for at least `latency` samples before this
    // block, so that the end of the signal has left the limiters and resamplers (`latency` input samples).
    bool Measure(const double* const* inputs, int nIn, int n, double thresholdDb, int latency);

    // Audio thread: n steps of the fade towards silence (1) or processing (0); true while the position is between.
    bool Advance(bool silent, int n);
    // One more step, returning the factor for the output sample.
    double Step(bool silent)
    {
        const double t = silent ? 1.0 : 0.0;
        position_ = (position_ - t) * coefficient_ + t;
        return 1.0 - position_;
    }

    double InputLevelDb() const { return inputLevelDb_; }
    double Position() const { return position_; }

private:
    double coefficient_ = 0.0;
    double position_ = 0.0;
    double inputLevelDb_ = kFloorDb;
    std::int64_t silentRun_ = 0; // input samples at or below the threshold, up to the end of the last block
};
