// The processor's instruction sets, for kernels built twice and chosen when they are first used.
#pragma once

// True when the processor has AVX2 and FMA and they are allowed. Plain x86-64 is the baseline every bundle runs
// on; a kernel compiled with __attribute__((target("avx2,fma"))) may run only when this is true.
bool hasAvx2Fma();

// True when the processor has AVX (256-bit registers, no fused products) and wider kernels are allowed: for kernels
// compiled with __attribute__((target("avx"))) that must give the same bits as their plain x86-64 twins.
bool hasAvx();

// Tests run the plain kernels as well on a processor that has the wider ones: false keeps hasAvx2Fma() and hasAvx()
// false until they are allowed again. Not for use while audio runs.
void allowAvx2Fma(bool allowed);
