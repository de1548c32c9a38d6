// Lowers the sample rate 2 or 4 times, linear phase, one channel.
#pragma once

#include "framework/dsp/HalfBandDownsampler.h"

#include <optional>
#include <vector>

class Downsampler
{
public:
    // Set-up (never on the audio thread): factor 2 or 4; any other throws std::invalid_argument.
    explicit Downsampler(int factor);

    int Factor() const { return factor_; }
    // Delay in input-rate samples.
    int Latency() const;

    // Audio thread: Factor() * count input samples give count samples at out (any count >= 0). Never allocates.
    void Process(const double* in, int count, double* out) noexcept;
    // Audio thread or set-up: starts again from silence.
    void Clear() noexcept;

private:
    int factor_;
    std::optional<HalfBandDownsampler> gentle_; // four times to twice the base rate, for factor 4
    HalfBandDownsampler steep_;                 // twice the base rate to the base rate
    // For factor 4: the gentle stage's output, one sample later. The extra sample at twice the base rate makes the
    // round trip a whole number of base-rate samples (the two stages' delays alone end on a half).
    std::vector<double> between_;
};
