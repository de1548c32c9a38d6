// Flushes denormal numbers to zero for as long as it lives (one block), then restores the caller's mode. The
// wrappers hold one around every block; signal code that runs on its own holds its own.
#pragma once

#include <xmmintrin.h>

class DenormalGuard
{
public:
    // MXCSR bits: flush-to-zero (15) and denormals-are-zero (6).
    static constexpr unsigned kFlushBits = 0x8040;

    DenormalGuard() : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | kFlushBits); }
    ~DenormalGuard() { _mm_setcsr(mSaved); }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    unsigned mSaved;
};
