// Gate or expander of one module: a peak envelope of the side chain against a threshold, opened and closed by
// one-pole attack and release.
#pragma once

#include <emmintrin.h>

class Gate
{
public:
    // Bottom of the range parameter; in gate mode it mutes.
    static constexpr double kRangeOffDb = -71.9;

    // Written by the DSP reset before its set-up: the oversampled rate, and the gate open.
    void SetRate(double rate)
    {
        mSampleRate = rate;
        mGain = 1.0;
        mEnvelope = 0.0;
    }
    // Threshold and range in dB, times in ms; mode 1 is the expander, anything else the gate. The running gain and
    // envelope are kept.
    void Setup(double thresholdDb, double attackMs, double holdMs, double releaseMs, double rangeDb, double mode);
    // While the module is off the gate is held open, so it restarts open.
    void Open()
    {
        mGain = 1.0;
        mEnvelope = 0.0;
    }

    // Audio thread, one frame; a mono placement passes the same sample twice.
    void ProcessSample(double inL, double inR, double scL, double scR)
    {
        double outL = 0.0, outR = 0.0, gain = 0.0;
        ProcessBlock(&inL, &inR, &scL, &scR, &outL, &outR, &gain, 1);
    }

    // Audio thread: n frames, with each frame's outputs and GainValue written out. The comparisons go either way at
    // random on noise (its sign, its peaks, a level about the threshold), so every choice is a select; SSE2 is part
    // of every x86-64. Each output is written after its frame's inputs are read, so the outputs may be the inputs.
    void ProcessBlock(const double* inL, const double* inR, const double* scL, const double* scR, double* outL,
                      double* outR, double* gain, int n)
    {
        __m128d envelope = _mm_set_sd(mEnvelope);
        __m128d g = _mm_set_sd(mGain);
        const __m128d zero = _mm_setzero_pd();
        const __m128d sign = _mm_set_sd(-0.0);
        const __m128d one = _mm_set_sd(1.0);
        const __m128d threshold = _mm_set_sd(mThresholdLin);
        const __m128d range = _mm_set_sd(mRangeLin);
        const __m128d hold = _mm_set_sd(mHoldCoef);
        const __m128d release = _mm_set_sd(mReleaseCoef);
        const __m128d attack = _mm_set_sd(mAttackCoef);
        const __m128d expander = _mm_castsi128_pd(_mm_set1_epi64x(mExpander ? -1 : 0));
        for (int i = 0; i < n; ++i)
        {
            // x < 0 ? -x : x, a negative zero kept.
            const __m128d xl = _mm_set_sd(scL[i]);
            const __m128d xr = _mm_set_sd(scR[i]);
            const __m128d l = _mm_xor_pd(xl, _mm_and_pd(_mm_cmplt_sd(xl, zero), sign));
            const __m128d r = _mm_xor_pd(xr, _mm_and_pd(_mm_cmplt_sd(xr, zero), sign));
            // l > r ? l : r
            const __m128d d = _mm_max_sd(l, r);
            // envelope > d ? (envelope - d) * hold + d : d
            const __m128d decayed = _mm_add_sd(_mm_mul_sd(_mm_sub_sd(envelope, d), hold), d);
            envelope = Select(_mm_cmpgt_sd(envelope, d), decayed, d);
            // Below the threshold the gate closes to its range, the expander to the ratio held above the range.
            const __m128d ratio = _mm_div_sd(envelope, threshold);
            const __m128d expanded = Select(_mm_cmpgt_sd(ratio, range), ratio, range);
            const __m128d closed = Select(expander, expanded, range);
            const __m128d target = Select(_mm_cmple_sd(envelope, threshold), closed, one);
            const __m128d coef = Select(_mm_cmpgt_sd(g, target), release, attack);
            g = _mm_add_sd(_mm_mul_sd(_mm_sub_sd(g, target), coef), target);
            const double gi = _mm_cvtsd_f64(g);
            const double a = inL[i];
            const double b = inR[i];
            outL[i] = gi * a;
            outR[i] = gi * b;
            gain[i] = gi;
        }
        mEnvelope = _mm_cvtsd_f64(envelope);
        mGain = _mm_cvtsd_f64(g);
        if (n == 0) return;
        mOutL = outL[n - 1];
        mOutR = outR[n - 1];
    }

    double OutL() const { return mOutL; }
    double OutR() const { return mOutR; }
    double GainValue() const { return mGain; }

private:
    // a where the mask is set, else b.
    static __m128d Select(__m128d mask, __m128d a, __m128d b)
    {
        return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
    }

    double mSampleRate = 44100.0;
    double mGain = 1.0;
    double mEnvelope = 0.0;
    double mThresholdLin = 1.0;
    double mAttackCoef = 0.0;
    double mHoldCoef = 0.0;
    double mReleaseCoef = 0.0;
    double mRangeLin = 0.0;
    bool mExpander = false;
    double mOutL = 0.0;
    double mOutR = 0.0;
};
