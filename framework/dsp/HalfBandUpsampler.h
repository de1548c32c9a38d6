// One stage that doubles the sample rate through a half-band filter.
#pragma once

#include "framework/dsp/HalfBandKernel.h"

#include <vector>

// Of each output pair, the first sample is the filtered sum and the second is the input itself, delayed: a half-band
// interpolator's other branch is the centre tap alone.
class HalfBandUpsampler
{
public:
    // Set-up: the filter's half order and window shape, and the most input samples one Run may take.
    HalfBandUpsampler(int halfOrder, double beta, int capacity);

    int Capacity() const { return capacity_; }

    // Audio thread: where the next count <= Capacity() input samples go before Run.
    double* Input() noexcept { return buffer_.data() + kernel_.History(); }
    // Audio thread: turns the count samples written to Input() into 2 * count samples at out.
    void Run(int count, double* out) noexcept;
    // Audio thread or set-up: forgets the past input.
    void Clear() noexcept;

private:
    HalfBandKernel kernel_;
    int capacity_;
    std::vector<double> buffer_;   // History() past samples, then the new ones
    std::vector<double> filtered_; // the filtered branch of one Run
};
