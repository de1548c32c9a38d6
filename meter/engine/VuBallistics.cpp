// Set-up of the VU needle model.
#include "meter/engine/VuBallistics.h"

#include "meter/engine/Decibels.h"

void VuBallistics::Setup(double seconds, double offsetDb, double sampleRate)
{
    // A zero time gives k_ = 0.5, its upper limit; 0.3 s at 48 kHz gives about 0.000218.
    k_ = (1.0 - std::exp(-2.0 * std::numbers::pi / (seconds * sampleRate))) * 0.5;
    keep_ = 1.0 - k_;
    feedback_ = k_ * kFeedback;
    offset_ = OffsetGain(offsetDb);
    Reset();
}
