// Set-up of the quasi-peak programme detector.
#include "meter/engine/PpmDetector.h"

void PpmDetector::Setup(double sampleRate)
{
    slowCharge_ = kSlowChargePerSecond / sampleRate;
    fastCharge_ = kFastChargePerSecond / sampleRate;
    decay_ = 1.0 - kDecayPerSecond / sampleRate;
    // Uses decay_ and both charges from above; rates over 860 Hz keep both factors positive, about
    // 0.9958 and 0.9821 at 48 kHz.
    slowKeep_ = decay_ * (1.0 - slowCharge_);
    fastKeep_ = decay_ * (1.0 - fastCharge_);
    Reset();
}
