// Dynamic equaliser section: the audio-EQ cookbook shelves and bell (R. Bristow-Johnson) from a linear gain.
#include "library/dsp/DynamicEqFilter.h"

#include <cmath>
#include <emmintrin.h>

namespace
{
// Local copy of the filter's delayed samples. The block loops work on it, so a write through an
// output pointer cannot alias the history.
struct History
{
    double x1;
    double x2;
    double y1;
    double y2;
};

// One sample through the design whose b0 is at c[0], the others a stride apart.
inline double Step(History& h, double x, const double* c, int stride)
{
    using F = DynamicEqFilter;
    const double in = x + F::kAntiDenormal;
    // Design leaves its rows unnormalised, so the division by a0 happens here, with the a0 of this
    // very sample.
    const double y = (c[F::kB0 * stride] * in + c[F::kB1 * stride] * h.x1 + c[F::kB2 * stride] * h.x2 -
                      c[F::kA1 * stride] * h.y1 - c[F::kA2 * stride] * h.y2) /
                     c[F::kA0 * stride];
    h.x2 = h.x1;
    h.x1 = in;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
}

History Load(const DynamicEqFilter& f)
{
    return {f.x1, f.x2, f.y1, f.y2};
}

void Store(DynamicEqFilter& f, const History& h)
{
    f.x1 = h.x1;
    f.x2 = h.x2;
    f.y1 = h.y1;
    f.y2 = h.y2;
}
} // namespace

// Writes one design per sample: coefficient k of sample i lands at designs[k * stride + i], so
// stride must be at least n to keep the rows apart.
void DynamicEqFilter::Design(const double* g, double* designs, int stride, int n) const
{
    double* b0 = designs + kB0 * stride;
    double* b1 = designs + kB1 * stride;
    double* b2 = designs + kB2 * stride;
    double* a0 = designs + kA0 * stride;
    double* a1 = designs + kA1 * stride;
    double* a2 = designs + kA2 * stride;
    const double c = cosW0;
    const bool shelf = sectionType == kLowShelf || sectionType == kHighShelf;
    // Any other type leaves the rows untouched.
    if (!shelf && sectionType != kBell) return;
    // a = 10^(dB / 40) goes to a0's row and, for a shelf, the square root of a to a2's row; packed square roots
    // round as the scalar ones do.
    int i = 0;
    for (; i + 2 <= n; i += 2)
    {
        const __m128d a = _mm_sqrt_pd(_mm_loadu_pd(g + i));
        _mm_storeu_pd(a0 + i, a);
        if (shelf) _mm_storeu_pd(a2 + i, _mm_sqrt_pd(a));
    }
    // Takes the last sample of an odd n: with n = 5 the pairs cover 0 to 3 and this loop does 4.
    for (; i < n; ++i)
    {
        a0[i] = std::sqrt(g[i]);
        if (shelf) a2[i] = std::sqrt(a0[i]);
    }
    if (sectionType == kLowShelf)
        for (i = 0; i < n; ++i)
        {
            // The a0 and a2 rows still hold the roots here; both must be read before the lines
            // below overwrite them.
            const double a = a0[i];
            const double twoSqrtAAlpha = 2.0 * a2[i] * alpha;
            b0[i] = a * ((a + 1.0) - (a - 1.0) * c + twoSqrtAAlpha);
            b1[i] = 2.0 * a * ((a - 1.0) - (a + 1.0) * c);
            b2[i] = a * ((a + 1.0) - (a - 1.0) * c - twoSqrtAAlpha);
            a0[i] = (a + 1.0) + (a - 1.0) * c + twoSqrtAAlpha;
            a1[i] = -2.0 * ((a - 1.0) + (a + 1.0) * c);
            a2[i] = (a + 1.0) + (a - 1.0) * c - twoSqrtAAlpha;
        }
    else if (sectionType == kBell)
        for (i = 0; i < n; ++i)
        {
            // The gain must be above zero, since a is a divisor below. With g = 4 and alpha = 0.5,
            // a is 2, giving b0 = 2, b2 = 0, a0 = 1.25 and a2 = 0.75; the gain at the centre is
            // (b0 - b2) / (a0 - a2) = 4, which is g again.
            const double a = a0[i];
            b0[i] = 1.0 + alpha * a;
            b1[i] = -2.0 * c;
            b2[i] = 1.0 - alpha * a;
            a0[i] = 1.0 + alpha / a;
            a1[i] = -2.0 * c;
            a2[i] = 1.0 - alpha / a;
        }
    else if (sectionType == kHighShelf)
        for (i = 0; i < n; ++i)
        {
            // The low shelf with the sign of c flipped, which moves the gain g from DC to Nyquist
            // and leaves DC at 1.
            const double a = a0[i];
            const double twoSqrtAAlpha = 2.0 * a2[i] * alpha;
            b0[i] = a * ((a + 1.0) + (a - 1.0) * c + twoSqrtAAlpha);
            b1[i] = -2.0 * a * ((a - 1.0) + (a + 1.0) * c);
            b2[i] = a * ((a + 1.0) + (a - 1.0) * c - twoSqrtAAlpha);
            a0[i] = (a + 1.0) - (a - 1.0) * c + twoSqrtAAlpha;
            a1[i] = 2.0 * ((a - 1.0) - (a + 1.0) * c);
            a2[i] = (a + 1.0) - (a - 1.0) * c - twoSqrtAAlpha;
        }
}

void DynamicEqFilter::ProcessBlock(const double* x, const double* designs, int stride, double* y, int n)
{
    History h = Load(*this);
    // Each x[i] is read before y[i] is written, so y may be the same array as x.
    for (int i = 0; i < n; ++i) y[i] = Step(h, x[i], designs + i, stride);
    Store(*this, h);
}

// Both channels follow the same designs but keep separate histories, so left and right must be
// different filters; otherwise the second Store would overwrite the first.
void DynamicEqFilter::ProcessPair(DynamicEqFilter& left, DynamicEqFilter& right, const double* xL, const double* xR,
                                  const double* designs, int stride, double* yL, double* yR, int n)
{
    History l = Load(left);
    History r = Load(right);
    for (int i = 0; i < n; ++i)
    {
        yL[i] = Step(l, xL[i], designs + i, stride);
        yR[i] = Step(r, xR[i], designs + i, stride);
    }
    Store(left, l);
    Store(right, r);
}
