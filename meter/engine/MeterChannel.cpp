// Set-up and clearing of one level meter.
#include "meter/engine/MeterChannel.h"

#include <algorithm>

namespace meter
{

namespace
{

// BS.1770: loudness = 10·log10(mean square of the weighted signal) - 0.691, which puts a 997 Hz sine of peak 1 in one
// channel at -3.01.
constexpr double kLoudnessOffsetDb = -0.691;
// A loudness window refreshes its reading every 100 ms.
constexpr double kLoudnessStepSeconds = 0.1;

} // namespace

MeterChannel::Selection MeterChannel::SelectionOf(int processingMode)
{
    switch (processingMode)
    {
    case 1:
    case 3:
        return Selection::First;
    case 2:
    case 4:
        return Selection::Second;
    default:
        return Selection::Both;
    }
}

MeterChannel::MeterChannel(Variant variant) : variant_(variant)
{
    window_.SetStepped(variant == Variant::Strip);
    Setup(0.0, 0.3, 0.0, 0.3, 0.0, 44100.0, Type::MeanSquare, 0.0);
}

void MeterChannel::Prepare(double highestSampleRate)
{
    window_.Prepare(static_cast<int>(kLongestWindowSeconds * highestSampleRate));
    const bool delays = variant_ == Variant::Meter;
    for (InputDelay& line : delay_)
        line.Prepare(delays ? static_cast<int>(kLongestDelaySeconds * highestSampleRate) : 0);
    preparedRate_ = highestSampleRate;
}

void MeterChannel::Setup(double windowSeconds, double attackSeconds, double holdSeconds, double releaseSeconds,
                         double offsetDb, double sampleRate, Type type, double delayMs)
{
    if (sampleRate > preparedRate_) Prepare(sampleRate);
    sampleRate_ = sampleRate;
    type_ = type;
    copiesSelected_ = type == Type::Rms || type == Type::Vu || type == Type::Ppm;
    rise_ = 0.0;
    fall_ = 0.0;
    switch (type)
    {
    case Type::MeanSquare:
    case Type::Rms:
        rise_ = DecayCoefficient(attackSeconds, sampleRate);
        fall_ = DecayCoefficient(releaseSeconds, sampleRate);
        window_.Setup(windowSeconds, 1.0, sampleRate, type == Type::Rms);
        break;
    case Type::LoudnessMomentary:
    case Type::LoudnessShortTerm:
        window_.Setup(windowSeconds, 1.0 - kLoudnessStepSeconds / windowSeconds, sampleRate, false);
        break;
    case Type::Vu:
        vu_.Setup(windowSeconds, 0.0, sampleRate);
        break;
    case Type::Peak:
        rise_ = DecayCoefficient(attackSeconds, sampleRate);
        fall_ = DecayCoefficient(releaseSeconds, sampleRate);
        break;
    case Type::Ppm:
        ppm_.Setup(sampleRate);
        break;
    }
    holdLength_ = static_cast<int>(holdSeconds * sampleRate);
    followsInput_ = rise_ == 0.0 && fall_ == 0.0 && holdLength_ == 0;
    shelf_.SetupShelf(sampleRate);
    highPass_.SetupHighPass(sampleRate);
    linearOffset_ = OffsetGain(offsetDb);
    loudnessGain_ = DbToGain(kLoudnessOffsetDb);
    // At most a second at this rate; the line's own capacity (none in the strip) clamps further.
    const double delaySamples = std::clamp(delayMs / 1000.0 * sampleRate, 0.0, kLongestDelaySeconds * sampleRate);
    for (InputDelay& line : delay_) line.Setup(static_cast<int>(delaySamples));
    Reset();
}

void MeterChannel::ProcessBlocks(const BlockJob* jobs, int count, int n)
{
    for (int j = 0; j < count; ++j)
    {
        const BlockJob& job = jobs[j];
        if (job.meter->VuRunsAsBlock())
        {
            // The VU measures a pair: a selected input stands on both sides (copiesSelected_).
            job.meter->ProcessVuBlock(job.selection == Selection::Second ? job.y : job.x,
                                      job.selection == Selection::First ? job.x : job.y, n);
            continue;
        }
        for (int i = 0; i < n; ++i) job.meter->Process(job.x[i], job.y[i], job.selection);
    }
}

void MeterChannel::ProcessVuBlock(const double* x, const double* y, int n)
{
    // Local copies keep the state in registers across the loop.
    VuBallistics vu = vu_;
    PeakHoldFollower follower = follower_;
    double maximum = maximum_;
    double level = level_;
    const double offset = linearOffset_;
    for (int i = 0; i < n; ++i)
    {
        vu.Process(x[i], y[i]);
        level = vu.Reading();
        maximum = std::max(maximum, level);
        follower.Process(offset * level);
    }
    vu_ = vu;
    follower_ = follower;
    maximum_ = maximum;
    level_ = level;
    current_ = level;
}

void MeterChannel::Reset()
{
    ClearMeasurement();
    maximum_ = 0.0;
    ppm_.Reset();
}

void MeterChannel::SoftReset()
{
    ClearMeasurement();
    follower_.Rest();
}

void MeterChannel::ClearMeasurement()
{
    samplesSincePeak_ = 0;
    level_ = 0.0;
    current_ = 0.0;
    shelf_.Reset();
    highPass_.Reset();
    window_.Reset();
    vu_.Reset();
}

} // namespace meter
