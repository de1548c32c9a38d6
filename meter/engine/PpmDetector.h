// Quasi-peak programme detector: two charging detectors of different speed that decay together.
#pragma once

#include <algorithm>
#include <cmath>

class PpmDetector
{
public:
    // Charging rates of the two detectors in 1/s, and their shared decay rate (time constant 1 s, 8.7 dB/s).
    static constexpr double kSlowChargePerSecond = 200.0;
    static constexpr double kFastChargePerSecond = 860.0;
    static constexpr double kDecayPerSecond = 1.0;
    // Brings a steady sine of peak 1 to a reading of 1.
    static constexpr double kScale = 0.5141;
    static constexpr double kDenormalGuard = 1e-15;

    // Clears the detectors. Set-up thread.
    void Setup(double sampleRate);

    // One sample pair, rectified and averaged (audio thread); returns the scaled reading.
    double Process(double x, double y)
    {
        const double a = (std::abs(x) + std::abs(y)) * 0.5;
        // Each detector decays to d, then charges toward the input only while the input is above it:
        // d + c·max(a - d, 0) = max(d, d(1 - c) + c·a), free of branches (which noise defeats) and short.
        const double slow = std::max(slow_ * decay_, slow_ * slowKeep_ + a * slowCharge_);
        const double fast = std::max(fast_ * decay_, fast_ * fastKeep_ + a * fastCharge_);
        const double sum = std::max(slow + fast, 0.0);
        slow_ = slow + kDenormalGuard;
        fast_ = fast + kDenormalGuard;
        return kScale * sum;
    }

    void Reset() { slow_ = fast_ = 0.0; }

private:
    double slowCharge_ = 0.0;
    double fastCharge_ = 0.0;
    double decay_ = 1.0;
    double slowKeep_ = 1.0; // decay × (1 - slow charge)
    double fastKeep_ = 1.0; // decay × (1 - fast charge)
    double slow_ = 0.0;
    double fast_ = 0.0;
};
