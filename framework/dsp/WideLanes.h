// Two 128-bit pairs as one 256-bit vector and back, for kernels built with __attribute__((target("avx"))) that run
// two of their plain SSE2 pairs side by side.
#pragma once

#include <immintrin.h>

#define WIDE_LANES_INLINE [[gnu::always_inline]] inline __attribute__((target("avx")))

// The first pair in the low half, the second in the high one.
WIDE_LANES_INLINE __m256d JoinLanes(__m128d low, __m128d high)
{
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
}

WIDE_LANES_INLINE void SplitLanes(__m256d v, __m128d& low, __m128d& high)
{
    low = _mm256_castpd256_pd128(v);
    high = _mm256_extractf128_pd(v, 1);
}

#undef WIDE_LANES_INLINE
