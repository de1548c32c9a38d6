// Clipper set-up.
#include "strip/dsp/Clipper.h"

#include <algorithm>
#include <cmath>

// Turns decibel settings into the linear factors Clip multiplies by; with a ceiling above 0 dB the
// knee stays at -0.01 dB, widening the tanh range.
void Clipper::Setup(double trimDb, double ceilingDb, double /*secondLimitDb*/)
{
    mInputTrim = std::exp(trimDb / kDbPerNeper);
    mCeilLin = std::exp(ceilingDb / kDbPerNeper);
    mKneeLin = std::exp((std::min(ceilingDb, 0.0) - kKneeDb) / kDbPerNeper);
    mRange = mCeilLin - mKneeLin;
    mInvRange = mRange > 0.0 ? 1.0 / mRange : 0.0;
}

double Clipper::Tanh(double x)
{
    return std::tanh(x);
}
