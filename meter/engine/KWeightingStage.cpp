// Design of one loudness pre-filter section.
#include "meter/engine/KWeightingStage.h"

#include "framework/dsp/CpuFeatures.h"
#include "framework/dsp/WideLanes.h"

#include <cmath>
#include <immintrin.h>
#include <numbers>

namespace
{

// Analog prototypes of the two BS.1770 stages; at 48 kHz they give the published coefficients to 14 digits.
constexpr double kShelfHz = 1681.974450955532;
constexpr double kShelfBandGain = 1.25872093023256;
constexpr double kShelfConstantGain = 1.58486470113086; // +4 dB
constexpr double kShelfQ = 0.70717523695542;
constexpr double kHighPassHz = 38.13547087611304;
constexpr double kHighPassConstantGain = 1.00499489871469;
constexpr double kHighPassQ = 0.50032703732504;

// x'² + y'² of a weighted pair, as the low lane.
[[gnu::always_inline]] inline double Energy(__m128d w)
{
    const __m128d s = _mm_mul_pd(w, w);
    return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
}

#define WEIGH_WIDE __attribute__((target("avx")))

// One stage of two meters in 256-bit registers, the first meter's pair in the low half: each lane computes what
// Process computes. The target has no fused multiply-add, and the file is built without contraction.
struct StageQuad
{
    __m256d b0, b1, b2, a1, a2, x1, x2, y1, y2;
};

[[gnu::always_inline]] inline WEIGH_WIDE __m256d Step(StageQuad& q, __m256d in)
{
    const __m256d guard = _mm256_set1_pd(KWeightingStage::kDenormalGuard);
    const __m256d x = _mm256_add_pd(in, guard);
    const __m256d forward =
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(q.b0, x), _mm256_mul_pd(q.b1, q.x1)), _mm256_mul_pd(q.b2, q.x2));
    const __m256d feedback = _mm256_add_pd(_mm256_mul_pd(q.a1, q.y1), _mm256_mul_pd(q.a2, q.y2));
    const __m256d y = _mm256_add_pd(_mm256_sub_pd(forward, feedback), guard);
    q.x2 = q.x1;
    q.x1 = x;
    q.y2 = q.y1;
    q.y1 = y;
    return y;
}

} // namespace

// The stages' registers, two meters to a vector. A friend, so that the wide loop sees the members.
struct KWeightingStage::Wide
{
    static WEIGH_WIDE StageQuad Pack(const KWeightingStage& a, const KWeightingStage& b)
    {
        return {JoinLanes(a.b0_, b.b0_), JoinLanes(a.b1_, b.b1_), JoinLanes(a.b2_, b.b2_),
                JoinLanes(a.a1_, b.a1_), JoinLanes(a.a2_, b.a2_), JoinLanes(a.x1_, b.x1_),
                JoinLanes(a.x2_, b.x2_), JoinLanes(a.y1_, b.y1_), JoinLanes(a.y2_, b.y2_)};
    }
    static WEIGH_WIDE void Unpack(const StageQuad& q, KWeightingStage& a, KWeightingStage& b)
    {
        SplitLanes(q.x1, a.x1_, b.x1_);
        SplitLanes(q.x2, a.x2_, b.x2_);
        SplitLanes(q.y1, a.y1_, b.y1_);
        SplitLanes(q.y2, a.y2_, b.y2_);
    }
    static WEIGH_WIDE void Run(KWeightingStage& shelfA, KWeightingStage& highPassA, KWeightingStage& shelfB,
                               KWeightingStage& highPassB, const double* xa, const double* ya, const double* xb,
                               const double* yb, int n, double* __restrict ea, double* __restrict eb)
    {
        StageQuad shelf = Pack(shelfA, shelfB);
        StageQuad highPass = Pack(highPassA, highPassB);
        for (int i = 0; i < n; ++i)
        {
            const __m256d w = Step(highPass, Step(shelf, _mm256_set_pd(yb[i], xb[i], ya[i], xa[i])));
            const __m256d s = _mm256_mul_pd(w, w);
            // [s0 + s1, s0 + s1, s2 + s3, s2 + s3]: each meter's sum in the order Energy takes it.
            const __m256d sums = _mm256_hadd_pd(s, s);
            _mm_storel_pd(&ea[i], _mm256_castpd256_pd128(sums));
            _mm_storel_pd(&eb[i], _mm256_extractf128_pd(sums, 1));
        }
        Unpack(shelf, shelfA, shelfB);
        Unpack(highPass, highPassA, highPassB);
    }
};

void KWeightingStage::WeighTwo(KWeightingStage& shelfA, KWeightingStage& highPassA, KWeightingStage& shelfB,
                               KWeightingStage& highPassB, const double* xa, const double* ya, const double* xb,
                               const double* yb, int n, double* __restrict ea, double* __restrict eb)
{
    if (hasAvx())
    {
        Wide::Run(shelfA, highPassA, shelfB, highPassB, xa, ya, xb, yb, n, ea, eb);
        return;
    }
    // The filters' state in locals, out of reach of the stores; both meters in one loop, so that their recursions,
    // each bound by its own latency, overlap.
    KWeightingStage sa = shelfA, ha = highPassA, sb = shelfB, hb = highPassB;
    for (int i = 0; i < n; ++i)
    {
        ea[i] = Energy(ha.Process(sa.Process(_mm_set_pd(ya[i], xa[i]))));
        eb[i] = Energy(hb.Process(sb.Process(_mm_set_pd(yb[i], xb[i]))));
    }
    shelfA = sa;
    highPassA = ha;
    shelfB = sb;
    highPassB = hb;
}

void KWeightingStage::Setup(double f0, double vb, double c, double vh, double q, double sampleRate)
{
    const double k = std::tan(std::numbers::pi * f0 / sampleRate);
    const double k2 = k * k;
    const double a0 = 1.0 + k / q + k2;
    a1_ = _mm_set1_pd(2.0 * (k2 - 1.0) / a0);
    a2_ = _mm_set1_pd((k2 - k / q + 1.0) / a0);
    b0_ = _mm_set1_pd((c * k2 + vb * k / q + vh) / a0);
    b1_ = _mm_set1_pd(2.0 * (c * k2 - vh) / a0);
    b2_ = _mm_set1_pd((c * k2 - vb * k / q + vh) / a0);
    Reset();
}

void KWeightingStage::SetupShelf(double sampleRate)
{
    Setup(kShelfHz, kShelfBandGain, 1.0, kShelfConstantGain, kShelfQ, sampleRate);
}

void KWeightingStage::SetupHighPass(double sampleRate)
{
    Setup(kHighPassHz, 0.0, 0.0, kHighPassConstantGain, kHighPassQ, sampleRate);
}
