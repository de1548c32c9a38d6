// One low-shelf, bell or high-shelf section whose coefficients follow a new linear gain every sample.
#pragma once

// The owner prepares sampleRate, alpha, cosW0 and sectionType; UpdateAndProcess then runs on the audio thread.
struct DynamicEqFilter
{
    // Section types, held as doubles.
    static constexpr double kLowShelf = 0.0;
    static constexpr double kBell = 1.0;
    static constexpr double kHighShelf = 2.0;

    static constexpr double kAntiDenormal = 1e-24; // added to the stored inputs

    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double sampleRate = 0.0;
    double alpha = 0.0; // sin w0 / (2 Q)
    double cosW0 = 1.0; // cos w0
    double sectionType = kLowShelf;
    double coef[6] = {}; // b0, b1, b2, a0, a1, a2 for the current gain, not normalised

    // Recomputes the cookbook section for the linear gain g >= 0 and, when `process` is set, filters x; without it
    // returns 0 and leaves the history. Two square roots and one division a sample.
    double UpdateAndProcess(double x, double g, bool process);
    // Filters x with the coefficients as they stand (another section's may be copied in first).
    double Process(double x)
    {
        const double in = x + kAntiDenormal;
        const double y = (coef[0] * in + coef[1] * x1 + coef[2] * x2 - coef[4] * y1 - coef[5] * y2) / coef[3];
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = y;
        return y;
    }
};
