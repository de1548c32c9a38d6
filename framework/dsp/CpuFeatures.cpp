// Instruction-set query, asked of the processor once.
#include "framework/dsp/CpuFeatures.h"

#include <atomic>

namespace
{
// Starts true, so wider kernels are allowed by default; both queries read it on every call, so a
// change takes effect at the next query.
std::atomic<bool> allowed{true};
}

bool hasAvx2Fma()
{
    static const bool present = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return present && allowed.load(std::memory_order_relaxed);
}

bool hasAvx()
{
    static const bool present = __builtin_cpu_supports("avx");
    return present && allowed.load(std::memory_order_relaxed);
}

void allowAvx2Fma(bool allow)
{
    allowed.store(allow, std::memory_order_relaxed);
}
