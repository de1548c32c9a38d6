// Instruction-set query, asked of the processor once.
#include "framework/dsp/CpuFeatures.h"

bool hasAvx2Fma()
{
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return wide;
}
