// One low-shelf, bell or high-shelf section whose coefficients follow a new linear gain every sample.
#pragma once

#include <cmath>
#include <emmintrin.h>

// The owner prepares sampleRate, alpha, cosW0 and sectionType; the steps then run on the audio thread.
struct DynamicEqFilter
{
    // Section types, held as doubles.
    static constexpr double kLowShelf = 0.0;
    static constexpr double kBell = 1.0;
    static constexpr double kHighShelf = 2.0;

    static constexpr double kAntiDenormal = 1e-24; // added to the stored inputs

    // Coefficient order inside coef and inside the designs the block steps read.
    enum Coefficient
    {
        kCoefB0,
        kCoefB1,
        kCoefB2,
        kCoefA0,
        kCoefA1,
        kCoefA2,
        kCoefficientCount
    };

    // The history, apart, so that a block loop can keep it in registers.
    struct History
    {
        double x1;
        double x2;
        double y1;
        double y2;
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
    // returns 0 and leaves the history. At most two square roots and one division a sample.
    double UpdateAndProcess(double x, double g, bool process)
    {
        DesignOne(g, coef, 1);
        return process ? Process(x) : 0.0;
    }
    // Filters x with the coefficients as they stand (another section's may be copied in first).
    double Process(double x)
    {
        History h = Saved();
        const double y = Step(h, x, coef, 1);
        Restore(h);
        return y;
    }

    History Saved() const { return {x1, x2, y1, y2}; }
    void Restore(const History& h)
    {
        x1 = h.x1;
        x2 = h.x2;
        y1 = h.y1;
        y2 = h.y2;
    }

    // The section for the gain g, coefficient k at c[k * stride].
    void DesignOne(double g, double* c, int stride) const
    {
        const double a = std::sqrt(g); // 10^(dB / 40)
        DesignFrom(a, IsShelf() ? std::sqrt(a) : 0.0, c, stride);
    }
    // The sections of two frames, frame j's coefficient k at c[2 * k + j]. Packed square roots round as the scalar
    // ones do.
    void DesignTwo(double g0, double g1, double* c) const
    {
        const __m128d a = _mm_sqrt_pd(_mm_set_pd(g1, g0));
        const __m128d r = IsShelf() ? _mm_sqrt_pd(a) : _mm_setzero_pd();
        DesignFrom(_mm_cvtsd_f64(a), _mm_cvtsd_f64(r), c, 2);
        DesignFrom(_mm_cvtsd_f64(_mm_unpackhi_pd(a, a)), _mm_cvtsd_f64(_mm_unpackhi_pd(r, r)), c + 1, 2);
    }

    // One sample through the design whose b0 is at c[0], the other coefficients a stride apart.
    static double Step(History& h, double x, const double* c, int stride)
    {
        const double in = x + kAntiDenormal;
        const double y = (c[kCoefB0 * stride] * in + c[kCoefB1 * stride] * h.x1 + c[kCoefB2 * stride] * h.x2 -
                          c[kCoefA1 * stride] * h.y1 - c[kCoefA2 * stride] * h.y2) /
                         c[kCoefA0 * stride];
        h.x2 = h.x1;
        h.x1 = in;
        h.y2 = h.y1;
        h.y1 = y;
        return y;
    }

private:
    bool IsShelf() const { return sectionType == kLowShelf || sectionType == kHighShelf; }
    // The cookbook section from a = sqrt g and r = sqrt a (read by the shelves only); another type leaves c alone.
    void DesignFrom(double a, double r, double* c, int stride) const;
};

// The audio-EQ cookbook shelves and bell (R. Bristow-Johnson), from the linear gain's square root.
inline void DynamicEqFilter::DesignFrom(double a, double r, double* c, int stride) const
{
    double& b0 = c[kCoefB0 * stride];
    double& b1 = c[kCoefB1 * stride];
    double& b2 = c[kCoefB2 * stride];
    double& a0 = c[kCoefA0 * stride];
    double& a1 = c[kCoefA1 * stride];
    double& a2 = c[kCoefA2 * stride];
    const double cw = cosW0;
    if (sectionType == kLowShelf)
    {
        const double twoSqrtAAlpha = 2.0 * r * alpha;
        b0 = a * ((a + 1.0) - (a - 1.0) * cw + twoSqrtAAlpha);
        b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * cw);
        b2 = a * ((a + 1.0) - (a - 1.0) * cw - twoSqrtAAlpha);
        a0 = (a + 1.0) + (a - 1.0) * cw + twoSqrtAAlpha;
        a1 = -2.0 * ((a - 1.0) + (a + 1.0) * cw);
        a2 = (a + 1.0) + (a - 1.0) * cw - twoSqrtAAlpha;
    }
    else if (sectionType == kBell)
    {
        b0 = 1.0 + alpha * a;
        b1 = -2.0 * cw;
        b2 = 1.0 - alpha * a;
        a0 = 1.0 + alpha / a;
        a1 = -2.0 * cw;
        a2 = 1.0 - alpha / a;
    }
    else if (sectionType == kHighShelf)
    {
        const double twoSqrtAAlpha = 2.0 * r * alpha;
        b0 = a * ((a + 1.0) + (a - 1.0) * cw + twoSqrtAAlpha);
        b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cw);
        b2 = a * ((a + 1.0) + (a - 1.0) * cw - twoSqrtAAlpha);
        a0 = (a + 1.0) - (a - 1.0) * cw + twoSqrtAAlpha;
        a1 = 2.0 * ((a - 1.0) - (a + 1.0) * cw);
        a2 = (a + 1.0) - (a - 1.0) * cw - twoSqrtAAlpha;
    }
}
