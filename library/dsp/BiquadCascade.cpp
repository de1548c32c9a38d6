// Block kernels for a series of section pairs: plain x86-64, and AVX where the processor has it.
#include "library/dsp/BiquadCascade.h"

#include "framework/dsp/CpuFeatures.h"
#include "framework/dsp/WideLanes.h"

#include <algorithm>
#include <array>
#include <immintrin.h>

// The 256-bit helpers below are always inlined into the AVX kernels, so no value of that type crosses a call and the
// compiler's note on its calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{

// Sections that run over the block together on the AVX schedule; a longer series runs as several passes. Each pass
// waits frame by frame on its slowest recursion, so a pass takes as many as the kernels are built for: past the
// registers, the spilled history costs less than another pass.
constexpr int kMaxPass = 12;

[[gnu::always_inline]] inline __m128d LoadFrame(const double* a, const double* b, int i)
{
    return _mm_loadh_pd(_mm_load_sd(a + i), b + i);
}

// Lane 1 first, so that with b equal to a the first channel's result is the one kept.
[[gnu::always_inline]] inline void StoreFrame(double* a, double* b, int i, __m128d v)
{
    _mm_storeh_pd(b + i, v);
    _mm_storel_pd(a + i, v);
}

// Any count, frame by frame, with the history in the pairs: the plain x86-64 registers are too few to hold it.
void RunPlain(BiquadPair* pairs, int count, double* a, double* b, int n)
{
    for (int i = 0; i < n; ++i)
    {
        __m128d v = LoadFrame(a, b, i);
        for (int k = 0; k < count; ++k) v = pairs[k].ProcessStage(v);
        StoreFrame(a, b, i, v);
    }
}

#define CASCADE_WIDE __attribute__((target("avx")))
#define CASCADE_INLINE [[gnu::always_inline]] inline

// Two sections side by side in 256-bit registers, each lane computing what BiquadPair::Process computes. The target
// has no fused multiply-add, so no product and sum can be contracted into one rounding.
struct SectionQuad
{
    __m256d b0, b1, b2, a1, a2, b0Offset;
    __m256d x1, x2, y1, y2;
};

CASCADE_INLINE CASCADE_WIDE SectionQuad Join(const BiquadPair& low, const BiquadPair& high)
{
    return {JoinLanes(low.b0, high.b0), JoinLanes(low.b1, high.b1), JoinLanes(low.b2, high.b2),
            JoinLanes(low.a1, high.a1), JoinLanes(low.a2, high.a2), JoinLanes(low.b0Offset, high.b0Offset),
            JoinLanes(low.x1, high.x1), JoinLanes(low.x2, high.x2), JoinLanes(low.y1, high.y1),
            JoinLanes(low.y2, high.y2)};
}

CASCADE_INLINE CASCADE_WIDE void Split(const SectionQuad& q, BiquadPair& low, BiquadPair& high)
{
    SplitLanes(q.x1, low.x1, high.x1);
    SplitLanes(q.x2, low.x2, high.x2);
    SplitLanes(q.y1, low.y1, high.y1);
    SplitLanes(q.y2, low.y2, high.y2);
}

CASCADE_INLINE CASCADE_WIDE void Step(SectionQuad& q, __m256d x, __m256d offset)
{
    __m256d history = _mm256_add_pd(_mm256_mul_pd(q.b1, q.x1), _mm256_mul_pd(q.b2, q.x2));
    history = _mm256_sub_pd(history, _mm256_mul_pd(q.a1, q.y1));
    history = _mm256_sub_pd(history, _mm256_mul_pd(q.a2, q.y2));
    history = _mm256_add_pd(_mm256_add_pd(history, offset), q.b0Offset);
    const __m256d y = _mm256_add_pd(_mm256_mul_pd(q.b0, x), history);
    q.x2 = q.x1;
    q.x1 = _mm256_add_pd(x, offset);
    q.y2 = q.y1;
    q.y1 = y;
}

// The skewed schedule of S sections: at step t, section k works on frame t - k. Sections 2g and 2g + 1 share a
// register, the low half one frame ahead of the high half, and each half takes as input what the section before it
// gave at the step before. A section without a partner (the last of an odd count, or a last one that runs twice on
// each input, which takes a register of its own) leaves its high half idle on zero coefficients.
template <int S, bool TwiceLast> struct Skewed
{
    static constexpr int kOnce = TwiceLast ? S - 1 : S;
    static constexpr int kPaired = (kOnce + 1) / 2;
    static constexpr int kGroups = kPaired + (TwiceLast ? 1 : 0);
    static constexpr int Low(int g) { return g < kPaired ? 2 * g : S - 1; }
    static constexpr bool HasHigh(int g) { return g < kPaired && 2 * g + 1 < kOnce; }

    // Steps S - 1 .. n - 1, where every section has a frame; RunSkewed does the frames before and after.
    CASCADE_WIDE static void Run(BiquadPair* pairs, double* a, double* b, int n)
    {
        const BiquadPair idle{};
        SectionQuad q[kGroups];
#pragma GCC unroll 8
        for (int g = 0; g < kGroups; ++g) q[g] = Join(pairs[Low(g)], HasHigh(g) ? pairs[Low(g) + 1] : idle);
        const __m256d offset = _mm256_set1_pd(Biquad::kAntiDenormal);
        // Two steps at a time, so that passing the history along becomes renaming rather than moves.
#pragma GCC unroll 2
        for (int t = S - 1; t < n; ++t)
        {
            __m256d in[kGroups];
            in[0] = JoinLanes(LoadFrame(a, b, t), _mm256_castpd256_pd128(q[0].y1));
#pragma GCC unroll 8
            for (int g = 1; g < kGroups; ++g)
                in[g] = HasHigh(g - 1) ? _mm256_permute2f128_pd(q[g - 1].y1, q[g].y1, 0x21)
                                       : _mm256_permute2f128_pd(q[g - 1].y1, q[g].y1, 0x20);
#pragma GCC unroll 8
            for (int g = 0; g < kGroups; ++g)
            {
                if (TwiceLast && g == kGroups - 1) Step(q[g], in[g], offset);
                Step(q[g], in[g], offset);
            }
            const __m256d last = q[kGroups - 1].y1;
            StoreFrame(a, b, t - (S - 1),
                       HasHigh(kGroups - 1) ? _mm256_extractf128_pd(last, 1) : _mm256_castpd256_pd128(last));
        }
        BiquadPair spare{};
#pragma GCC unroll 8
        for (int g = 0; g < kGroups; ++g) Split(q[g], pairs[Low(g)], HasHigh(g) ? pairs[Low(g) + 1] : spare);
    }
};

using PassFunction = void (*)(BiquadPair*, double*, double*, int);

// Indexed by the number of sections.
template <bool TwiceLast, int... N> constexpr auto Table()
{
    return std::array<PassFunction, sizeof...(N) + 1>{nullptr, Skewed<N, TwiceLast>::Run...};
}

constexpr auto kSkewed = Table<false, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12>();
constexpr auto kSkewedTwice = Table<true, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12>();
static_assert(kSkewed.size() == kMaxPass + 1);

// A pass of count sections on the skewed schedule; n >= count. The frames the steps leave out run section by section,
// in place: before, section k takes frames 0 .. count - 2 - k; after, each section's last output goes back to the
// frame it belongs to, and section k takes frames n - k .. n - 1.
void RunSkewed(BiquadPair* pairs, int count, bool twiceLast, double* a, double* b, int n)
{
    for (int k = 0; k < count - 1; ++k)
        for (int i = 0; i < count - 1 - k; ++i) StoreFrame(a, b, i, pairs[k].Process(LoadFrame(a, b, i)));
    (twiceLast ? kSkewedTwice : kSkewed)[static_cast<unsigned>(count)](pairs, a, b, n);
    for (int k = 0; k < count - 1; ++k) StoreFrame(a, b, n - 1 - k, pairs[k].y1);
    for (int k = 1; k < count; ++k)
        for (int i = n - k; i < n; ++i) StoreFrame(a, b, i, pairs[k].ProcessStage(LoadFrame(a, b, i)));
}

} // namespace

void RunBiquadCascade(BiquadPair* pairs, int count, double* a, double* b, int n)
{
    if (!hasAvx())
    {
        RunPlain(pairs, count, a, b, n);
        return;
    }
    for (int k = 0; k < count;)
    {
        // Passes of even length rather than full ones and a short rest.
        const int left = count - k;
        const int passes = (left + kMaxPass - 1) / kMaxPass;
        const int m = (left + passes - 1) / passes;
        BiquadPair* pass = pairs + k;
        const bool twiceLast = pass[m - 1].twice;
        const bool twiceBefore = std::any_of(pass, pass + m - 1, [](const BiquadPair& p) { return p.twice; });
        if (!twiceBefore && m >= 2 && n >= m)
            RunSkewed(pass, m, twiceLast, a, b, n);
        else
            RunPlain(pass, m, a, b, n);
        k += m;
    }
}
