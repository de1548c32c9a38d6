// Two biquad sections, one per channel, stepped together in the two lanes of an SSE2 register.
#pragma once

#include "library/dsp/Biquad.h"

#include <emmintrin.h>

// Each lane computes exactly what Biquad::Process computes, term for term and in the same order, so a pair and two
// single sections give the same bits. Load copies a section's coefficients and history in; Store hands the history
// back. Audio thread.
struct BiquadPair
{
    __m128d b0, b1, b2, a1, a2, b0Offset; // b0Offset: b0 times the anti-denormal offset
    __m128d x1, x2, y1, y2;
    bool twice = false; // the section runs twice on each input (the repeated-input double-rate low-pass)

    void Load(const Biquad& left, const Biquad& right)
    {
        const Biquad::Coefficients& l = left.norm;
        const Biquad::Coefficients& r = right.norm;
        b0 = _mm_set_pd(r[kB0], l[kB0]);
        b1 = _mm_set_pd(r[kB1], l[kB1]);
        b2 = _mm_set_pd(r[kB2], l[kB2]);
        a1 = _mm_set_pd(r[kA1], l[kA1]);
        a2 = _mm_set_pd(r[kA2], l[kA2]);
        b0Offset = _mm_mul_pd(b0, _mm_set1_pd(Biquad::kAntiDenormal));
        x1 = _mm_set_pd(right.x1, left.x1);
        x2 = _mm_set_pd(right.x2, left.x2);
        y1 = _mm_set_pd(right.y1, left.y1);
        y2 = _mm_set_pd(right.y2, left.y2);
        twice = left.type == kBiquadFirstOrderLowPassDoubleRate;
    }

    // The history of lane 0 into left and, unless null, of lane 1 into right.
    void Store(Biquad& left, Biquad* right) const
    {
        left.x1 = _mm_cvtsd_f64(x1);
        left.x2 = _mm_cvtsd_f64(x2);
        left.y1 = _mm_cvtsd_f64(y1);
        left.y2 = _mm_cvtsd_f64(y2);
        if (right == nullptr) return;
        right->x1 = _mm_cvtsd_f64(_mm_unpackhi_pd(x1, x1));
        right->x2 = _mm_cvtsd_f64(_mm_unpackhi_pd(x2, x2));
        right->y1 = _mm_cvtsd_f64(_mm_unpackhi_pd(y1, y1));
        right->y2 = _mm_cvtsd_f64(_mm_unpackhi_pd(y2, y2));
    }

    __m128d Process(__m128d x)
    {
        const __m128d offset = _mm_set1_pd(Biquad::kAntiDenormal);
        __m128d history = _mm_add_pd(_mm_mul_pd(b1, x1), _mm_mul_pd(b2, x2));
        history = _mm_sub_pd(history, _mm_mul_pd(a1, y1));
        history = _mm_sub_pd(history, _mm_mul_pd(a2, y2));
        history = _mm_add_pd(_mm_add_pd(history, offset), b0Offset);
        const __m128d y = _mm_add_pd(_mm_mul_pd(b0, x), history);
        x2 = x1;
        x1 = _mm_add_pd(x, offset);
        y2 = y1;
        y1 = y;
        return y;
    }

    __m128d ProcessStage(__m128d x)
    {
        if (twice) Process(x);
        return Process(x);
    }
};
