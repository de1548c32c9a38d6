// In-place complex transform of interleaved single-precision (re, im) pairs.
#pragma once

class Fft;

// n complex values (2n floats), n a power of two; sign +1 gives e^(+2 pi i jk / n), -1 e^(-2 pi i jk / n); unscaled.
// `plan` must have been prepared for n; `scratch` holds 2n doubles. No allocation.
void ComplexFft(float* data, int n, int sign, const Fft& plan, double* scratch);
