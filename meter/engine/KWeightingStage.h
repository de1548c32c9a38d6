// One second-order section of the loudness pre-filter for a pair of inputs, designed from its analog prototype.
#pragma once

#include <emmintrin.h>

class KWeightingStage
{
public:
    // Added to each stage's input and output to keep the recursion out of subnormal numbers.
    static constexpr double kDenormalGuard = 1e-25;

    // Prototype H(s) = (Vh·s² + Vb·s/Q + c) / (s² + s/Q + 1), s normalised to the corner f0 in Hz: gain c at DC and Vh
    // at high frequencies. Mapped by the bilinear transform with the corner prewarped (K = tan(π·f0/fs)); clears the
    // history. Set-up thread.
    void Setup(double f0, double vb, double c, double vh, double q, double sampleRate);
    // Both stages of the BS.1770 pre-filter (a +4 dB shelf near 1.7 kHz, then a high-pass near 38 Hz).
    void SetupShelf(double sampleRate);
    void SetupHighPass(double sampleRate);

    // One sample of each input, first input in the low lane, direct form I (audio thread).
    __m128d Process(__m128d in)
    {
        const __m128d guard = _mm_set1_pd(kDenormalGuard);
        const __m128d x = _mm_add_pd(in, guard);
        const __m128d forward = _mm_add_pd(_mm_add_pd(_mm_mul_pd(b0_, x), _mm_mul_pd(b1_, x1_)), _mm_mul_pd(b2_, x2_));
        const __m128d feedback = _mm_add_pd(_mm_mul_pd(a1_, y1_), _mm_mul_pd(a2_, y2_));
        const __m128d y = _mm_add_pd(_mm_sub_pd(forward, feedback), guard);
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    double Process(double in) { return _mm_cvtsd_f64(Process(_mm_set1_pd(in))); }

    void Reset() { x1_ = x2_ = y1_ = y2_ = _mm_setzero_pd(); }

    // The pre-filter (shelf, then high-pass) of two meters over n sample pairs, each meter's inputs x and y: the
    // energies x'² + y'² of the weighted pairs to ea and eb, as n calls of Process on each stage give them. On
    // processors with AVX both meters run in one 256-bit vector, with the same bits (audio thread).
    static void WeighTwo(KWeightingStage& shelfA, KWeightingStage& highPassA, KWeightingStage& shelfB,
                         KWeightingStage& highPassB, const double* xa, const double* ya, const double* xb,
                         const double* yb, int n, double* __restrict ea, double* __restrict eb);

    double B0() const { return _mm_cvtsd_f64(b0_); }
    double B1() const { return _mm_cvtsd_f64(b1_); }
    double B2() const { return _mm_cvtsd_f64(b2_); }
    double A1() const { return _mm_cvtsd_f64(a1_); }
    double A2() const { return _mm_cvtsd_f64(a2_); }

private:
    struct Wide;

    __m128d b0_ = _mm_set1_pd(1.0), b1_ = _mm_setzero_pd(), b2_ = _mm_setzero_pd();
    __m128d a1_ = _mm_setzero_pd(), a2_ = _mm_setzero_pd();
    __m128d x1_ = _mm_setzero_pd(), x2_ = _mm_setzero_pd(), y1_ = _mm_setzero_pd(), y2_ = _mm_setzero_pd();
};
