// One low-shelf, bell or high-shelf section whose coefficients follow a new linear gain every sample.
#pragma once

// The owner prepares sampleRate, alpha, cosW0 and sectionType; the steps then run on the audio thread.
struct DynamicEqFilter
{
    // Section types, held as doubles.
    static constexpr double kLowShelf = 0.0;
    static constexpr double kBell = 1.0;
    static constexpr double kHighShelf = 2.0;

    static constexpr double kAntiDenormal = 1e-24; // added to the stored inputs

    // Coefficient order inside coef and inside the designs of a block.
    enum Coefficient
    {
        kB0,
        kB1,
        kB2,
        kA0,
        kA1,
        kA2,
        kCoefficientCount
    };

    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double sampleRate = 0.0;
    double alpha = 0.0; // sin w0 / (2 Q)
    double cosW0 = 1.0; // cos w0
    double sectionType = kLowShelf;
    double coef[kCoefficientCount] = {}; // b0, b1, b2, a0, a1, a2 for the current gain, not normalised

    // Recomputes the cookbook section for the linear gain g >= 0 and, when `process` is set, filters x; without it
    // returns 0 and leaves the history. Two square roots and one division a sample.
    double UpdateAndProcess(double x, double g, bool process)
    {
        Design(&g, coef, 1, 1);
        return process ? Process(x) : 0.0;
    }
    // Filters x with the coefficients as they stand (another section's may be copied in first).
    double Process(double x)
    {
        double y = 0.0;
        ProcessBlock(&x, coef, 1, &y, 1);
        return y;
    }

    // The sections for n gains: coefficient k of frame i goes to designs[k * stride + i]. Each frame's design
    // depends on its gain alone, so the square roots run two frames at a time.
    void Design(const double* g, double* designs, int stride, int n) const;
    // Filters n samples, sample i through the design at designs[k * stride + i].
    void ProcessBlock(const double* x, const double* designs, int stride, double* y, int n);
    // Two channels through one set of designs; their recursions overlap.
    static void ProcessPair(DynamicEqFilter& left, DynamicEqFilter& right, const double* xL, const double* xR,
                            const double* designs, int stride, double* yL, double* yR, int n);
};
