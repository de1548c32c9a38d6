// Set-up of the attack, hold and release follower.
#include "meter/engine/PeakHoldFollower.h"

void PeakHoldFollower::Setup(double attackSeconds, double holdSeconds, double releaseSeconds, double sampleRate,
                             double base)
{
    attack_ = DecayCoefficient(attackSeconds, sampleRate, base);
    release_ = DecayCoefficient(releaseSeconds, sampleRate, base);
    holdLength_ = static_cast<int>(holdSeconds * sampleRate);
}
