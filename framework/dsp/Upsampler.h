// Raises the sample rate 2 or 4 times, linear phase, one channel.
#pragma once

#include "framework/dsp/HalfBandUpsampler.h"

#include <optional>

class Upsampler
{
public:
    // Set-up (never on the audio thread): factor 2 or 4; any other throws std::invalid_argument.
    explicit Upsampler(int factor);

    int Factor() const { return factor_; }
    // Delay in output-rate samples.
    int Latency() const;

    // Audio thread: count input samples (any count >= 0) give Factor() * count samples at out. Never allocates.
    void Process(const double* in, int count, double* out) noexcept;
    // Audio thread or set-up: starts again from silence.
    void Clear() noexcept;

private:
    int factor_;
    HalfBandUpsampler steep_;                 // base rate to twice the base rate
    std::optional<HalfBandUpsampler> gentle_; // twice to four times, for factor 4
};
