// The zero-latency tilt of one channel: four cookbook shelves in series and an output factor.
#pragma once

#include "library/dsp/Biquad.h"

// High shelf +g and low shelf -g at 1000 Hz, low shelf -2g at 33 Hz and a high shelf near 10.5 kHz tilt the
// spectrum about 1000 Hz; the output factor moves the 0 dB point to the chosen frequency.
class TiltFilterBand
{
public:
    static constexpr double kMinFrequency = 10.0;  // Hz
    static constexpr double kNyquistMargin = 0.99; // every frequency stays below 0.99 x rate / 2
    static constexpr int kSections = 4;

    // Set-up or audio thread, no allocation: frequency in Hz, gain in dB (the tilt g), rate in Hz. The state stays.
    void setup(double frequency, double gainDb, double sampleRate);
    // Clears the state of every section; the design stays.
    void reset();

    double process(double x)
    {
        for (Biquad& section : sections_) x = section.Process(x);
        return x * outputFactor_;
    }

    // Audio thread: n samples of two bands at once, in place; the same arithmetic as process on each.
    static void processPair(TiltFilterBand& first, TiltFilterBand& second, double* a, double* b, int n);

    const Biquad& section(int i) const { return sections_[i]; }

private:
    Biquad sections_[kSections];
    double outputFactor_ = 1.0;
};
