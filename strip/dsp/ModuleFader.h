// On/off crossfade of a module or an equaliser section: a one-pole glide that shrinks the distance tenfold per 20 ms.
#pragma once

#include <cmath>

class ModuleFader
{
public:
    enum State
    {
        kOff = 0,
        kOn = 1,
        kFading = 2,
    };
    static constexpr double kTimeSeconds = 0.02;
    static constexpr double kSettled = 0.0001;

    // DSP reset: off, for the processing rate.
    void Setup(double rate)
    {
        coefficient_ = std::pow(10.0, -1.0 / (kTimeSeconds * rate));
        position_ = 0.0;
        state_ = kOff;
    }

    // Audio thread, once per frame: target 0 or 1. A settled fader costs two compares.
    int Next(double target)
    {
        target = std::fabs(target);
        if (state_ != kFading && position_ == target) return state_;
        position_ = (position_ - target) * coefficient_ + target;
        if (std::fabs(position_ - kOffValue) < kSettled)
            state_ = kOff;
        else if (std::fabs(position_ - kOnValue) < kSettled)
            state_ = kOn;
        else
            state_ = kFading;
        // Within kSettled of its target a fader lands on it, so the following frames skip the arithmetic.
        if (state_ != kFading && std::fabs(position_ - target) < kSettled) position_ = target;
        return state_;
    }

    double Output() const { return position_; }
    int GetState() const { return state_; }

private:
    static constexpr double kOffValue = 0.0;
    static constexpr double kOnValue = 1.0;

    double coefficient_ = 0.0;
    double position_ = 0.0;
    int state_ = kOff;
};
