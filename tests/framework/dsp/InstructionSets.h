// Runs a test body with the AVX2 kernels and again with the plain x86-64 ones.
#pragma once

#include "framework/dsp/CpuFeatures.h"

#include <gtest/gtest.h>

template <typename Body> void forEachInstructionSet(Body body)
{
    for (bool wide : {true, false})
    {
        allowAvx2Fma(wide);
        SCOPED_TRACE(wide ? "wide kernels where present" : "plain x86-64 kernels");
        body();
    }
    allowAvx2Fma(true);
}
