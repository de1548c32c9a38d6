// Window, transform and ballistics of the spectrum analyser.
#include "strip/editor/SpectrumAnalysis.h"

#include "strip/editor/ComplexFft.h"

#include <cmath>
#include <cstring>

namespace
{
// Seven-term cosine window; 6.2831855 / 8191 rounded to single precision, halved.
constexpr float kWindowStep = 0.00076708407f * 0.5f;
// The signs alternate, so at i = 0, where the cosines are all 1, the terms cancel to almost zero;
// near the middle the cosines alternate too and the terms add up to about 1.
constexpr float kWindowTerms[] = {0.27122036f,  -0.43344462f,    0.21800412f,    -0.065785341f,
                                  0.010761867f, -0.00077001273f, 0.000013680883f};
// +10.5 dB, e^1.20885717382185.
constexpr double kMagGainExponent = 1.20885717382185;
// Ballistics are counted in records of 4096 samples against 20 ms ticks: k = rate x 0.02 x 0.25.
constexpr float kTickSeconds = 0.02f;
constexpr float kTicksPerRecord = 0.25f;
constexpr float kPeakReleaseTicks = 0.2f;
} // namespace

// A coefficient is the share of the distance to m that remains: from y = 1 to m = 0, 0.9 gives
// 0.9, and 0 lands on m at once. The caller keeps y for each bin.
float SpectrumAnalysis::Follower::Follow(float y, float m)
{
    if (m > y)
    {
        y = (y - m) * attack + m;
        counter = 0;
        state = kHolding;
    }
    else if (state == kHolding)
    {
        // With hold at 0 the first fall after a rise already releases, so the shared counter
        // delays no bin.
        if (++counter > hold)
        {
            state = kReleasing;
            y = (y - m) * release + m;
        }
    }
    else if (state == kReleasing)
        y = (y - m) * release + m;
    return y;
}

SpectrumAnalysis::SpectrumAnalysis(float rate)
    : mRate(rate), mRecord(std::make_unique<SpectrumFrame>()), mWindow(kFftSize), mPlan(kSize), mScratch(2 * kSize)
{
    mRecord->count = mRecord->frameSize = -1;
    // The two floats beyond the 8192 samples take bin 4096, which RealTransform writes there.
    for (auto& b : mFftBuffer) b.assign(kFftSize + 2, 0.f);
    for (auto& s : mAverage) s.assign(kSize, 0.f);
    for (auto& s : mPeak) s.assign(kSize, 0.f);
    float sum = 0.f;
    for (int i = 0; i < kFftSize; ++i)
    {
        const float a = static_cast<float>(i) * kWindowStep;
        float w = kWindowTerms[0];
        for (int m = 1; m < 7; ++m) w += kWindowTerms[m] * std::cos(2.f * static_cast<float>(m) * a);
        mWindow[static_cast<size_t>(i)] = w;
        sum += w;
    }
    for (float& w : mWindow) w *= 1.f / sum;
    SetupBallistics(mSpeedMs);
}

void SpectrumAnalysis::SetupBallistics(float speedMs)
{
    mSpeedMs = speedMs;
    mMagGain = static_cast<float>(std::exp(kMagGainExponent));
    // At 48000 Hz k is 240. At 80 ms the averaging coefficient is 10^(-1 / 19.2), about 0.887, so
    // a difference shrinks to a tenth in about 19 records; the peak release is 10^(-1 / 48), about
    // 0.953.
    const float k = mRate * kTickSeconds * kTicksPerRecord;
    mAverageFollower.attack = mAverageFollower.release = std::pow(10.f, -1.f / (mSpeedMs / 1000.f * k));
    mAverageFollower.hold = 0;
    mPeakFollower.attack = 0.f; // an instant rise
    mPeakFollower.release = std::pow(10.f, -1.f / (k * kPeakReleaseTicks));
    mPeakFollower.hold = 0;
}

bool SpectrumAnalysis::Intake(const void* data, int dataSize, const std::array<bool, kTraces>& shown)
{
    // The older half must be taken before the new record overwrites mRecord. The buffer cannot
    // supply it, as the last pass windowed and transformed it in place. mRecord also holds the
    // samples of hidden traces, so a trace just switched on has its older half.
    for (int k = 0; k < kTraces; ++k)
        if (shown[static_cast<size_t>(k)])
            std::memcpy(mFftBuffer[static_cast<size_t>(k)].data(), mRecord->samples[k], sizeof(float) * kSize);
    if (dataSize >= static_cast<int>(sizeof(SpectrumFrame)) && data)
        std::memcpy(mRecord.get(), data, sizeof(SpectrumFrame));
    // A rate of -1 marks a record without data; the smoothed spectra stay as they were.
    if (mRecord->sampleRate == -1.f) return false;
    if (mRecord->sampleRate != mRate && mRecord->sampleRate > 0.f)
    {
        mRate = mRecord->sampleRate;
        SetupBallistics(mSpeedMs);
    }
    for (int k = 0; k < kTraces; ++k)
    {
        if (!shown[static_cast<size_t>(k)]) continue;
        float* d = mFftBuffer[static_cast<size_t>(k)].data();
        std::memcpy(d + kSize, mRecord->samples[k], sizeof(float) * kSize);
        for (int i = 0; i < kFftSize; ++i) d[i] *= mWindow[static_cast<size_t>(i)];
        d[kFftSize] = d[kFftSize + 1] = 0.f;
        RealTransform(d);
        float* average = mAverage[static_cast<size_t>(k)].data();
        float* peak = mPeak[static_cast<size_t>(k)].data();
        for (int j = 0; j < kSize; ++j)
        {
            const float re = d[2 * j], im = d[2 * j + 1];
            const float m = std::fabs(std::sqrt(re * re + im * im) * mMagGain);
            average[j] = mAverageFollower.Follow(average[j], m);
            peak[j] = mPeakFollower.Follow(peak[j], m);
        }
    }
    return true;
}

// The 8192 reals as 4096 complex values, transformed with the positive exponent and split into the spectrum of
// the real sequence (bins 0..4096 as (d[2j], d[2j + 1])).
void SpectrumAnalysis::RealTransform(float* d)
{
    ComplexFft(d, kSize, +1, mPlan, mScratch.data());
    const double theta = M_PI / kSize;
    // wpr is cos(theta) - 1 written through the half angle, which keeps its precision at so small
    // an angle. Each step turns w by theta, in double to limit the rounding that builds up.
    const double wpr = -2.0 * std::sin(0.5 * theta) * std::sin(0.5 * theta), wpi = std::sin(theta);
    double wr = 1.0 + wpr, wi = wpi;
    // Bins i and 4096 - i are solved together because each needs both old values: i = 1 pairs bins
    // 1 and 4095. Bin 2048 would be its own partner and already holds its result, so the loop
    // stops before it.
    for (int i = 1; i < kSize / 2; ++i)
    {
        const int a = 2 * i, b = kFftSize - 2 * i;
        const double h1r = 0.5 * (d[a] + d[b]), h1i = 0.5 * (d[a + 1] - d[b + 1]);
        const double h2r = 0.5 * (d[a + 1] + d[b + 1]), h2i = -0.5 * (d[a] - d[b]);
        d[a] = static_cast<float>(h1r + wr * h2r - wi * h2i);
        d[a + 1] = static_cast<float>(h1i + wr * h2i + wi * h2r);
        d[b] = static_cast<float>(h1r - wr * h2r + wi * h2i);
        d[b + 1] = static_cast<float>(-h1i + wr * h2i + wi * h2r);
        const double t = wr;
        wr += wr * wpr - wi * wpi;
        wi += wi * wpr + t * wpi;
    }
    // Bins 0 and 4096 are both real, the sum and the difference of the first pair: 3 and 1 give 4
    // and 2.
    const float t = d[0];
    d[0] = t + d[1];
    d[kFftSize] = t - d[1];
    d[1] = 0.f;
    d[kFftSize + 1] = 0.f;
}
