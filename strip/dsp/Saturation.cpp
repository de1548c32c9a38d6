// Saturation curves, stages and the DC blocker; analog noise levels.
#include "strip/dsp/Saturation.h"

#include "strip/dsp/StripRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace
{
// Adds even and odd harmonics to a signal and, in a second class, noise at a fixed level. Drives
// steps the fluctuation and gives each sample its two drives; Shape then computes the harmonics
// and sends them through the DC blocker in sample order. The classic mode goes round both with a
// sine curve that keeps no state. SetRate clears the settings as well as the state, so Setup has
// to follow it. Since random numbers may come from a shared source, the order of calls decides
// which sample gets which number.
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

template <int kMode> double CurveOf(double a, double even, double odd)
{
    if constexpr (kMode == Saturation::kClean) return even * a * a + odd * a * a * a;
    // Near 0 both quotients below tend to 1/2, which the - 0.5 cancels. The odd terms vanish near
    // 0 and near 1, so they bend the curve in between without moving its ends.
    const double b = a + kCurveOffset;
    if constexpr (kMode == Saturation::kWarm)
        return even * (std::sin(b) / std::sin(2.0 * b) - 0.5) + odd * (std::sin(kPi * b / 2.0) - b);
    if constexpr (kMode == Saturation::kCrisp)
        return even * (SoftT(b) / HardT(b) - 0.5) + odd * (SoftT(b) / SoftT(1.0) - b);
    return 0.0;
}

template <int kMode> double HarmonicOf(double xc, double even, double odd, int stages)
{
    double h = CurveOf<kMode>(xc, even, odd);
    // An a of exactly -1e-7 makes b zero and the quotient NaN. It counts as no harmonic, since a
    // NaN would stay in the DC blocker's recursion.
    if (std::isnan(h)) h = 0.0;
    for (int stage = 1; stage < stages; ++stage)
    {
        // A further stage replaces h and does not add to it: the curve is taken again at the
        // clamped sum of the dry sample and the last harmonic.
        h = CurveOf<kMode>(Clamp1(xc + h), even, odd);
        if (std::isnan(h)) h = 0.0;
    }
    return h;
}

// The added harmonic of m samples, in the mode's curve; driven[i] false leaves harmonic[i] unset.
template <int kMode>
void Harmonics(const double* in, const double* even, const double* odd, int stages, double* harmonic, bool* driven,
               int m)
{
    for (int i = 0; i < m; ++i)
    {
        // Shape tests driven before it reads harmonic, so the two arrays have to be filled
        // together.
        driven[i] = even[i] > 0.0 || odd[i] > 0.0;
        if (driven[i]) harmonic[i] = HarmonicOf<kMode>(Clamp1(in[i]), even[i], odd[i], stages);
    }
}
} // namespace

void Saturation::SetRate(double rate)
{
    mDc = {};
    mClassicOdd = mClassicK = mClassicNorm = 0.0;
    // The two weights of this one-pole smoother add up to 1, so it settles on its target. New
    // targets come every 0.2 s, after 9600 steps for a rate of 48000.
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
    // The cube makes low settings gentle: 50 % becomes 12.5, which Drives scales to 0.125, while
    // 10 % ends at 0.001.
    mEvenDrive = even * even * even * 100.0;
    mOddDrive = odd * odd * odd * 100.0;
    mClassicOdd = oddPercent;
    // At 100 % the sine's argument reaches pi / 2, at 50 % pi / 4. Dividing by the sine at full
    // scale keeps an input of 1 at 1; at 100 % an input of 0.5 gives about 0.707.
    mClassicK = mClassicOdd / kClassicDivisor * kPi;
    mClassicNorm = std::sin(mClassicK);
    mMode = mode;
    mStages = std::clamp(stages, 1, kMaxStages);
}

double Saturation::Curve(double a, double even, double odd) const
{
    switch (mMode)
    {
    case kClean:
        return CurveOf<kClean>(a, even, odd);
    case kWarm:
        return CurveOf<kWarm>(a, even, odd);
    case kCrisp:
        return CurveOf<kCrisp>(a, even, odd);
    default:
        return CurveOf<kModeCount>(a, even, odd);
    }
}

void Saturation::Drives(double* even, double* odd, int m)
{
    // The smoothers in registers over the samples, in members between calls.
    double targetA = mTargetA;
    double targetB = mTargetB;
    double fluctA = mFluctA;
    double fluctB = mFluctB;
    int counter = mCounter;
    const double f = mFluctuation * 0.01;
    const double evenDrive = mEvenDrive * 0.01;
    const double oddDrive = mOddDrive * 0.01;
    for (int i = 0; i < m; ++i)
    {
        // The targets are drawn in pairs, A before B. StripProcessor::PredrawRandoms counts in the
        // same way and has to change together with this.
        if (++counter >= mPeriod)
        {
            counter = 0;
            targetA = NextUnit();
            targetB = NextUnit();
        }
        fluctB = targetA * mFluctGain + fluctB * mFluctCoef;
        fluctA = targetB * mFluctGain + fluctA * mFluctCoef;
        // With a 50 % even drive, 20 % fluctuation and a smoothed value of 0.5 this is 0.125 - 0.1
        // = 0.025. The floor at 0 turns a larger fluctuation into an undriven sample.
        even[i] = std::max(evenDrive - f * fluctB, 0.0);
        odd[i] = std::max(oddDrive - f * fluctA, 0.0);
    }
    mTargetA = targetA;
    mTargetB = targetB;
    mFluctA = fluctA;
    mFluctB = fluctB;
    mCounter = counter;
}

void Saturation::Shape(const double* in, double* out, const double* even, const double* odd, int m)
{
    // The harmonic of a sample does not wait for the blocker, so the curves of a chunk overlap.
    std::array<double, kChunk> harmonic;
    std::array<bool, kChunk> driven;
    switch (mMode)
    {
    case kClean:
        Harmonics<kClean>(in, even, odd, mStages, harmonic.data(), driven.data(), m);
        break;
    case kWarm:
        Harmonics<kWarm>(in, even, odd, mStages, harmonic.data(), driven.data(), m);
        break;
    case kCrisp:
        Harmonics<kCrisp>(in, even, odd, mStages, harmonic.data(), driven.data(), m);
        break;
    default:
        Harmonics<kModeCount>(in, even, odd, mStages, harmonic.data(), driven.data(), m);
        break;
    }
    // An undriven sample passes as it is and leaves the blocker where it was.
    DcBlocker dc = mDc;
    // The blocker steps in sample order on a local copy. in[i] is read before out[i] is written,
    // which lets both be the same array.
    for (int i = 0; i < m; ++i)
    {
        const auto k = static_cast<std::size_t>(i);
        out[i] = driven[k] ? Clamp1(Clamp1(in[i]) + dc.Step(harmonic[k])) : in[i];
    }
    mDc = dc;
}

double Saturation::Harmonic(double xc, double even, double odd) const
{
    switch (mMode)
    {
    case kClean:
        return HarmonicOf<kClean>(xc, even, odd, mStages);
    case kWarm:
        return HarmonicOf<kWarm>(xc, even, odd, mStages);
    case kCrisp:
        return HarmonicOf<kCrisp>(xc, even, odd, mStages);
    default:
        return HarmonicOf<kModeCount>(xc, even, odd, mStages);
    }
}

double Saturation::ClassicOf(double x) const
{
    // The test also keeps a zero norm out of the division, as the sine of 0 is what a drive of 0
    // would leave there.
    return mClassicOdd > 0.0 ? Clamp1(std::sin(mClassicK * Clamp1(x)) / mClassicNorm) : x;
}

double Saturation::ProcessSample(double x)
{
    if (mMode == kClassic) return ClassicOf(x);
    double even = 0.0;
    double odd = 0.0;
    Drives(&even, &odd, 1);
    // The same test as driven in Harmonics. Returning here leaves the DC blocker unstepped, as
    // Shape does.
    if (!(even > 0.0) && !(odd > 0.0)) return x;
    const double xc = Clamp1(x);
    return Clamp1(xc + mDc.Step(Harmonic(xc, even, odd)));
}

void Saturation::Classic(const double* in, double* out, int m) const
{
    for (int i = 0; i < m; ++i) out[i] = ClassicOf(in[i]);
}

void Saturation::ProcessBlock(const double* in, double* out, int n)
{
    if (mMode == kClassic)
    {
        Classic(in, out, n);
        return;
    }
    // Uninitialised: a block of one would otherwise clear them whole for each sample.
    std::array<double, kChunk> even;
    std::array<double, kChunk> odd;
    for (int done = 0; done < n; done += kChunk)
    {
        // Counter, smoothers and blocker carry over in members, so the cuts do not show: 150
        // samples run as 64, 64 and 22.
        const int m = std::min(kChunk, n - done);
        Drives(even.data(), odd.data(), m);
        Shape(in + done, out + done, even.data(), odd.data(), m);
    }
}

void Saturation::ProcessPair(Saturation& left, Saturation& right, const double* inL, const double* inR, double* outL,
                             double* outR, int n)
{
    const std::array<Saturation*, 2> records = {&left, &right};
    const std::array<const double*, 2> in = {inL, inR};
    const std::array<double*, 2> out = {outL, outR};
    std::array<std::array<double, kChunk>, 2> even;
    std::array<std::array<double, kChunk>, 2> odd;
    for (int done = 0; done < n; done += kChunk)
    {
        const int m = std::min(kChunk, n - done);
        // The drives, where the draws are taken: frame by frame, left then right, while both records draw from the
        // process-wide source within the chunk; else each record's on its own, which draws in the same order.
        const bool ownDraws = left.mDraws != nullptr && right.mDraws != nullptr;
        // If at most one record draws in this chunk, the order between the two cannot matter and
        // each may take the chunk whole.
        if (!ownDraws && left.DrawsWithin(m) && right.DrawsWithin(m))
        {
            for (std::size_t i = 0; i < static_cast<std::size_t>(m); ++i)
                for (std::size_t r = 0; r < 2; ++r)
                    if (records[r]->mMode != kClassic) records[r]->Drives(&even[r][i], &odd[r][i], 1);
        }
        else
        {
            for (std::size_t r = 0; r < 2; ++r)
                if (records[r]->mMode != kClassic) records[r]->Drives(even[r].data(), odd[r].data(), m);
        }
        for (std::size_t r = 0; r < 2; ++r)
        {
            Saturation& sat = *records[r];
            if (sat.mMode == kClassic)
                sat.Classic(in[r] + done, out[r] + done, m);
            else
                sat.Shape(in[r] + done, out[r] + done, even[r].data(), odd[r].data(), m);
        }
    }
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
    // Amplitude from dB: -92 dB gives about 2.5e-5.
    mLevelLin = std::pow(10.0, mLevelDb / 20.0);
}

double Saturation::NextUnit()
{
    return mDraws != nullptr ? *mDraws++ : StripRandom::Unit();
}

double AnalogNoise::ProcessSample(double x)
{
    const double unit = mDraws != nullptr ? *mDraws++ : StripRandom::Unit();
    // A draw of 0.5 adds nothing; 0 and 1 add the full level with opposite signs.
    return x + (2.0 * unit - 1.0) * mLevelLin;
}

void AnalogNoise::ProcessPair(AnalogNoise& left, AnalogNoise& right, double* l, double* r, int n)
{
    for (int i = 0; i < n; ++i)
    {
        l[i] = left.ProcessSample(l[i]);
        r[i] = right.ProcessSample(r[i]);
    }
}
