// The zero-latency tilt of a channel pair: four cookbook shelves in series and an output factor.
#pragma once

#include "library/dsp/Biquad.h"

#include <emmintrin.h>

// High shelf +g and low shelf -g at 1000 Hz, low shelf -2g at 33 Hz and a high shelf near 10.5 kHz tilt the
// spectrum about 1000 Hz; the output factor moves the 0 dB point to the chosen frequency. Both channels share
// the design and run side by side in one register, so a pair costs what one channel would.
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

    // One sample of each channel, Direct Form I (its history is the signal itself, so a new design mid-stream
    // only changes the slope of what follows). The terms of the history come first: a section's recursion
    // waits for one multiply and one subtraction. The caller keeps subnormal numbers flushed.
    void process(double& a, double& b)
    {
        __m128d x = _mm_set_pd(b, a);
        for (int k = 0; k < kSections; ++k)
        {
            const Section& c = coefficients_[k];
            History& h = history_[k];
            const __m128d past =
                _mm_sub_pd(_mm_add_pd(_mm_mul_pd(c.b1, h.x1), _mm_mul_pd(c.b2, h.x2)), _mm_mul_pd(c.a2, h.y2));
            const __m128d y = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(c.b0, x), past), _mm_mul_pd(c.a1, h.y1));
            h.x2 = h.x1;
            h.x1 = x;
            h.y2 = h.y1;
            h.y1 = y;
            x = y;
        }
        a = _mm_cvtsd_f64(x);
        b = _mm_cvtsd_f64(_mm_unpackhi_pd(x, x));
    }

    // The designed sections, before the output factor is folded into the last one; for inspection.
    const Biquad& section(int i) const { return sections_[i]; }
    double outputFactor() const { return outputFactor_; }

private:
    // Normalised coefficients, each in both lanes.
    struct Section
    {
        __m128d b0, b1, b2, a1, a2;
    };

    Biquad sections_[kSections];
    double outputFactor_ = 1.0;
    struct History
    {
        __m128d x1, x2, y1, y2;
    };

    Section coefficients_[kSections] = {};
    History history_[kSections] = {};
};
