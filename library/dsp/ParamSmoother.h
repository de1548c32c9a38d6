// One-pole smoothing of a filter parameter in linear, log10 or decibel terms.
#pragma once

#include <cmath>
#include <cstdint>

// A plain record; its owner sets the pole and mode and calls Next once per sample on the audio thread.
struct ParamSmoother
{
    enum Mode : std::int32_t
    {
        kLinear = 0,
        kLog = 1,     // smooths log10 of the value (positive values only)
        kDecibel = 2, // smooths the linear amplitude of a dB value
    };

    double feedback = 0.0; // pole a
    double feedIn = 1.0;   // 1 - a
    double state = 0.0;    // in the smoothing domain
    bool moving = false;   // true while state is at least threshold away from the target
    double threshold = 0.0;
    std::int32_t mode = kLinear;

    // Sets the pole for a time constant in seconds at a rate in Hz; 0 s gives an instant smoother.
    void SetTimeConstant(double seconds, double sampleRate)
    {
        feedback = seconds > 0.0 ? std::exp(-1.0 / (seconds * sampleRate)) : 0.0;
        feedIn = 1.0 - feedback;
    }

    // Puts the state on a value (in the parameter's unit) so that the next step starts there.
    void Jump(double value) { state = ToDomain(value); }

    // One step toward the target; returns the smoothed value in the parameter's own unit.
    double Next(double target)
    {
        moving = true;
        const double x = ToDomain(target);
        state = x * feedIn + state * feedback;
        if (std::abs(state - x) < threshold) moving = false;
        return FromDomain(state);
    }

private:
    static constexpr double kDbToLn = 0.1151292546497;   // ln 10 / 20
    static constexpr double kLnToDb = 8.685889638065037; // 20 / ln 10

    double ToDomain(double value) const
    {
        if (mode == kLog) return std::log10(value);
        if (mode == kDecibel) return std::exp(value * kDbToLn);
        return value;
    }

    double FromDomain(double value) const
    {
        if (mode == kLog) return std::pow(10.0, value);
        if (mode == kDecibel) return std::log(std::abs(value)) * kLnToDb;
        return value;
    }
};
