// One stage that halves the sample rate through a half-band filter.
#pragma once

#include "framework/dsp/HalfBandKernel.h"

#include <vector>

// The input is split into its even and odd samples: only the even ones meet the side taps, only the odd ones the
// centre tap, and only every second output is computed.
class HalfBandDownsampler
{
public:
    // Set-up: the filter's half order and window shape, and the most output samples one Run may give.
    HalfBandDownsampler(int halfOrder, double beta, int capacity);

    int Capacity() const { return capacity_; }

    // Audio thread: reads 2 * count input samples and writes count <= Capacity() output samples.
    void Run(const double* in, int count, double* out) noexcept;
    // Audio thread or set-up: forgets the past input.
    void Clear() noexcept;

private:
    HalfBandKernel kernel_;
    int capacity_;
    std::vector<double> even_; // History() past even samples, then the new ones
    std::vector<double> odd_;  // K + 1 past odd samples, then the new ones
};
