// Saturation curves, stages and the DC blocker; analog noise levels.
#include "strip/dsp/Saturation.h"

#include "strip/dsp/StripRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kDcCoef = 0.999;
constexpr double kDcGain = 0.001;
constexpr double kClassicDivisor = 200.0;
constexpr double kCurveOffset = 1e-7; // keeps sin a / sin 2a away from 0 / 0
constexpr double kPi = std::numbers::pi;

double Clamp1(double x)
{
    return std::clamp(x, -1.0, 1.0);
}

// tanh(pi v / 2) and tanh(pi v) as logistic forms.
double SoftT(double v)
{
    return 2.0 / (std::exp(-kPi * v) + 1.0) - 1.0;
}

double HardT(double v)
{
    return 2.0 / (std::exp(-2.0 * kPi * v) + 1.0) - 1.0;
}
} // namespace

void Saturation::SetRate(double rate)
{
    mDcLow1 = mDcLow2 = mHp = mAvg1 = mAvg2 = 0.0;
    mClassicOdd = mClassicK = mClassicNorm = 0.0;
    mFluctCoef = std::exp(-2.0 * kPi / (0.4 * rate));
    mFluctGain = 1.0 - mFluctCoef;
    mFluctA = mFluctB = 0.0;
    mCounter = 0;
    mPeriod = std::max(1, static_cast<int>(0.2 * rate));
    mTargetA = StripRandom::Unit();
    mTargetB = StripRandom::Unit();
    mFluctuation = mEvenDrive = mOddDrive = 0.0;
    mMode = kClean;
    mStages = 1;
}

void Saturation::Setup(double fluctuationPercent, double evenPercent, double oddPercent, int mode, int stages)
{
    mFluctuation = fluctuationPercent;
    const double even = evenPercent / 100.0;
    const double odd = oddPercent / 100.0;
    mEvenDrive = even * even * even * 100.0;
    mOddDrive = odd * odd * odd * 100.0;
    mClassicOdd = oddPercent;
    mClassicK = mClassicOdd / kClassicDivisor * kPi;
    mClassicNorm = std::sin(mClassicK);
    mMode = mode;
    mStages = std::clamp(stages, 1, kMaxStages);
}

double Saturation::Curve(double a, double even, double odd) const
{
    const double b = a + kCurveOffset;
    switch (mMode)
    {
    case kClean:
        return even * a * a + odd * a * a * a;
    case kWarm:
        return even * (std::sin(b) / std::sin(2.0 * b) - 0.5) + odd * (std::sin(kPi * b / 2.0) - b);
    case kCrisp:
        return even * (SoftT(b) / HardT(b) - 0.5) + odd * (SoftT(b) / SoftT(1.0) - b);
    default:
        return 0.0;
    }
}

double Saturation::Shape(double x, double even, double odd)
{
    if (!(even > 0.0) && !(odd > 0.0)) return x;
    const double xc = Clamp1(x);
    double h = Curve(xc, even, odd);
    if (std::isnan(h)) h = 0.0;
    for (int stage = 1; stage < mStages; ++stage)
    {
        h = Curve(Clamp1(xc + h), even, odd);
        if (std::isnan(h)) h = 0.0;
    }
    // Always-on DC blocker: a one-pole low-pass taken off, three (1 + z^-1) / 2 sections, and once more.
    mDcLow1 = kDcCoef * mDcLow1 + kDcGain * h;
    const double d = h - mDcLow1;
    const double a1 = (mHp + d) / 2.0;
    const double a2 = (a1 + mAvg1) / 2.0;
    const double a3 = (a2 + mAvg2) / 2.0;
    mHp = d;
    mAvg1 = a1;
    mAvg2 = a2;
    mDcLow2 = kDcGain * a3 + kDcCoef * mDcLow2;
    const double r = a3 - mDcLow2;
    return Clamp1(xc + r);
}

double Saturation::ProcessSample(double x)
{
    if (mMode == kClassic)
    {
        if (!(mClassicOdd > 0.0)) return x;
        return Clamp1(std::sin(mClassicK * Clamp1(x)) / mClassicNorm);
    }
    if (++mCounter >= mPeriod)
    {
        mCounter = 0;
        mTargetA = NextUnit();
        mTargetB = NextUnit();
    }
    mFluctB = mTargetA * mFluctGain + mFluctB * mFluctCoef;
    mFluctA = mTargetB * mFluctGain + mFluctA * mFluctCoef;
    const double f = mFluctuation * 0.01;
    const double even = std::max(mEvenDrive * 0.01 - f * mFluctB, 0.0);
    const double odd = std::max(mOddDrive * 0.01 - f * mFluctA, 0.0);
    return Shape(x, even, odd);
}

void AnalogNoise::SetLevelMode(int mode)
{
    switch (mode)
    {
    case 1:
        mLevelDb = -115.0;
        break;
    case 2:
        mLevelDb = -92.0;
        break;
    case 3:
        mLevelDb = -140.0;
        break;
    default:
        mLevelDb = -87.0;
        break;
    }
    mLevelLin = std::pow(10.0, mLevelDb / 20.0);
}

double Saturation::NextUnit()
{
    return mDraws != nullptr ? *mDraws++ : StripRandom::Unit();
}

double AnalogNoise::ProcessSample(double x)
{
    const double unit = mDraws != nullptr ? *mDraws++ : StripRandom::Unit();
    return x + (2.0 * unit - 1.0) * mLevelLin;
}
