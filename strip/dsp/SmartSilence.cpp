// Smart silence detection and fade.
#include "strip/dsp/SmartSilence.h"

#include <cmath>

namespace
{
// Measures a block's peak, counts how long the input has been quiet and glides a position between
// processing and silence. Setup comes first, then Measure and Advance for each block.
constexpr double kDbFactor = 8.685889638065037; // 20 / ln 10
}

void SmartSilence::Setup(double hostRate)
{
    coefficient_ = std::pow(10.0, -1.0 / (kFadeSeconds * hostRate));
    position_ = 0.0;
    silentRun_ = 0;
}

double SmartSilence::Threshold(int mode, double customDb)
{
    switch (mode)
    {
    case 2:
        return -135.0;
    case 3:
        return -87.0;
    case 4:
        return customDb;
    default:
        return -183.0;
    }
}

bool SmartSilence::Measure(const double* const* inputs, int nIn, int n, double thresholdDb, int latency)
{
    double e = 0.0;
    for (int c = 0; c < nIn; ++c)
        for (int i = 0; i < n; ++i) e = std::fmax(e, std::fabs(inputs[c][i]));
    bool quiet = true;
    // Exact zero is quiet at any threshold and skips the logarithm, which would be minus infinity.
    if (e > 0.0)
    {
        inputLevelDb_ = std::log(e) * kDbFactor;
        quiet = inputLevelDb_ <= thresholdDb;
    }
    else
    {
        inputLevelDb_ = kFloorDb;
    }
    const std::int64_t before = silentRun_;
    silentRun_ = quiet ? before + n : 0;
    // The run before this block decides: with a latency of 100 and blocks of 64 the third quiet
    // block is the first to return true.
    return quiet && before >= latency;
}

bool SmartSilence::Advance(bool silent, int n)
{
    const double t = silent ? 1.0 : 0.0;
    if (position_ == t) return false;
    for (int i = 0; i < n; ++i) position_ = (position_ - t) * coefficient_ + t;
    // A settled position lands on its target, so a long run of silent blocks costs no steps.
    if (position_ > kSettled && position_ < 1.0 - kSettled) return true;
    if (std::fabs(position_ - t) < kSettled) position_ = t;
    return false;
}
