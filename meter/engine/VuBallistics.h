// Second-order model of a VU needle: two coupled one-pole stages on the full-wave rectified signal.
#pragma once

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <numbers>

class VuBallistics
{
public:
    // Share of the output fed back into the first stage: 100/201. It leaves the output at 201/301 of the mean
    // rectified input in steady state.
    static constexpr double kFeedback = 100.0 / 201.0;
    // Reading scale: 3π/4 × 201/301 × 2/π ≈ 1, so a sine of peak 1 reads 1.
    static constexpr double kScale = 3.0 * std::numbers::pi / 4.0;
    static constexpr double kDenormalGuard = 1e-15;

    // `seconds` sets the stage coefficient k = (1 - exp(-2π / (seconds × fs))) / 2; offset in dB scales the reading
    // by 10^(-offset/20). Clears the state. Set-up thread.
    void Setup(double seconds, double offsetDb, double sampleRate);

    // One sample pair, rectified and averaged (audio thread); returns the model's output.
    double Process(double x, double y)
    {
        const double a = (std::abs(x) + std::abs(y)) * 0.5 + kDenormalGuard;
        // s1 + k(a - fb·s2 - s1) and s2 + k(s1 - s2), arranged so that one sample's output waits on the last one's
        // through two products and two sums only.
        const double s1 = (stage1_ * keep_ + a * k_) - stage2_ * feedback_;
        stage1_ = std::max(s1, 0.0);
        // The second stage follows the first before its clamp.
        stage2_ = std::max(stage2_ * keep_ + s1 * k_, 0.0);
        return stage2_;
    }

    // Scaled output: 1.0 for a steady sine of peak 1 at an offset of 0 dB.
    double Reading() const { return kScale * stage2_ * offset_; }
    double Output() const { return stage2_; }

    void Reset() { stage1_ = stage2_ = 0.0; }

    // Two needles side by side, one a lane (SSE2 is part of every x86-64).
    struct Lanes
    {
        __m128d k, keep, feedback, offset, stage1, stage2;
    };
    static Lanes Pack(const VuBallistics& low, const VuBallistics& high)
    {
        return {_mm_set_pd(high.k_, low.k_),
                _mm_set_pd(high.keep_, low.keep_),
                _mm_set_pd(high.feedback_, low.feedback_),
                _mm_set_pd(high.offset_, low.offset_),
                _mm_set_pd(high.stage1_, low.stage1_),
                _mm_set_pd(high.stage2_, low.stage2_)};
    }
    static void Unpack(const Lanes& v, VuBallistics& low, VuBallistics& high)
    {
        _mm_storel_pd(&low.stage1_, v.stage1);
        _mm_storeh_pd(&high.stage1_, v.stage1);
        _mm_storel_pd(&low.stage2_, v.stage2);
        _mm_storeh_pd(&high.stage2_, v.stage2);
    }
    // Process and then Reading in each lane, with the same operations in the same order. max(zero, s) is
    // std::max(s, 0.0) exactly, a negative zero and a NaN included.
    static __m128d ProcessLanes(Lanes& v, __m128d x, __m128d y)
    {
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
        const __m128d zero = _mm_setzero_pd();
        const __m128d a =
            _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_and_pd(x, magnitude), _mm_and_pd(y, magnitude)), _mm_set1_pd(0.5)),
                       _mm_set1_pd(kDenormalGuard));
        const __m128d s1 =
            _mm_sub_pd(_mm_add_pd(_mm_mul_pd(v.stage1, v.keep), _mm_mul_pd(a, v.k)), _mm_mul_pd(v.stage2, v.feedback));
        v.stage1 = _mm_max_pd(zero, s1);
        v.stage2 = _mm_max_pd(zero, _mm_add_pd(_mm_mul_pd(v.stage2, v.keep), _mm_mul_pd(s1, v.k)));
        return _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(kScale), v.stage2), v.offset);
    }

private:
    double k_ = 0.0;
    double keep_ = 1.0;     // 1 - k
    double feedback_ = 0.0; // k × kFeedback
    double offset_ = 1.0;
    double stage1_ = 0.0;
    double stage2_ = 0.0;
};
