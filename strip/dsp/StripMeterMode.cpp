// Strip meter mode table.
#include "strip/dsp/StripMeterMode.h"

namespace
{
// Turns a meter mode into one row of type and times, which SetMeterMode hands to the channel
// before it sets up and clears the channel's follower.
struct ModeRow
{
    MeterChannel::Type type;
    double windowSeconds;
    double holdSeconds;
    double releaseSeconds;
    double offsetDb;
};

// The RMS reading sits 3 dB higher; loudness uses a 0.3 s and a 3 s window.
ModeRow RowOf(int mode)
{
    using Type = MeterChannel::Type;
    switch (mode)
    {
    case kMeterRms:
        return {Type::Rms, 0.6, 0.0, 0.0, -3.0};
    case kMeterEbuMl:
        return {Type::LoudnessMomentary, 0.3, 0.0, 0.0, 0.0};
    case kMeterEbuSl:
        return {Type::LoudnessShortTerm, 3.0, 0.0, 0.0, 0.0};
    case kMeterVu:
        return {Type::Vu, 0.27, 0.0, 0.0, 0.0};
    default:
        // A mode outside the listed ones is metered as peak.
        return {Type::Peak, 0.0, 0.1, 0.3, 0.0};
    }
}

constexpr double kHoldPartHoldSeconds = 2.0;
constexpr double kHoldPartReleaseSeconds = 0.1;
} // namespace

void SetMeterMode(MeterChannel& channel, int mode, double sampleRate)
{
    const ModeRow row = RowOf(mode);
    channel.Setup(row.windowSeconds, 0.0, row.holdSeconds, row.releaseSeconds, row.offsetDb, sampleRate, row.type, 0.0);
    // The hold part gets the same times in each mode; the row's hold and release go to the channel
    // itself.
    channel.Follower().Setup(0.0, kHoldPartHoldSeconds, kHoldPartReleaseSeconds, sampleRate);
    channel.Follower().Clear();
    channel.Reset();
    channel.Follower().Clear();
}
