// The complex transform on the framework's plan, in double precision between two float copies.
#include "strip/editor/ComplexFft.h"

#include "framework/dsp/Fft.h"

#include <complex>

void ComplexFft(float* data, int n, int sign, const Fft& plan, double* scratch)
{
    for (int i = 0; i < 2 * n; ++i) scratch[i] = data[i];
    auto* z = reinterpret_cast<std::complex<double>*>(scratch);
    if (sign > 0)
        plan.inverse(z, z);
    else
        plan.forward(z, z);
    for (int i = 0; i < 2 * n; ++i) data[i] = static_cast<float>(scratch[i]);
}
