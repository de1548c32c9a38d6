// Needle, lamp and readout values from the meters' state.
#include "meter/MeterDisplay.h"

#include "meter/MeterSignalPath.h"
#include "meter/NeedleScale.h"
#include "meter/engine/Decibels.h"

#include <charconv>
#include <cmath>

namespace meter
{

namespace
{

// PPM readouts: an alert above mark 6 (+8 dB), and "0.0" below the scale's end.
constexpr double kPpmAlertDb = 8.0;
constexpr double kPpmScaleBottomDb = -48.0;
// Other modes: an alert once the rounded level is above the reference.
constexpr double kAlertDb = 0.01;

double ToDb(double linear)
{
    return std::log(linear) * kDbPerNeper; // -inf at 0
}

// One decimal with a point whatever the host's locale.
std::string OneDecimal(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    std::string text(buffer, result.ptr);
    if (text == "-0.0") text = "0.0";
    return text;
}

std::span<const NeedlePoint> TableOf(MeterMode mode)
{
    if (mode == MeterMode::Ppm) return kPpmNeedlePoints;
    return kVuNeedlePoints;
}

} // namespace

double RoundTenth(double db)
{
    return std::floor(db * 10.0 + 0.5) / 10.0;
}

Readout MakeReadout(MeterMode mode, double db)
{
    Readout r;
    if (mode == MeterMode::Ppm)
    {
        r.alert = db > kPpmAlertDb;
        r.text = db < kPpmScaleBottomDb ? "0.0" : OneDecimal(PpmMark(db));
    }
    else
    {
        r.alert = db > kAlertDb;
        r.text = db > kSilenceDb ? OneDecimal(db) : "-INF";
    }
    return r;
}

DisplayFrame ComputeDisplay(const MeterSignalPath& path, const DisplayInputs& in)
{
    DisplayFrame f;
    f.dual = in.layout == Layout::Dual;
    const std::span<const NeedlePoint> table = TableOf(in.mode);
    std::array<double, 2> needleDb{};
    for (int i = 0; i < 2; ++i)
    {
        const MeterChannel& channel = path.Channel(i);
        const double current = ToDb(channel.LinearOffset() * channel.Current()) - in.referenceDb;
        const double maximum = ToDb(channel.LinearOffset() * channel.Maximum()) - in.referenceDb;
        needleDb[i] = RoundTenth(ToDb(path.Needle(i).Output()) - in.referenceDb);
        f.heldMaxDb[i] = RoundTenth(maximum);
        f.needle[i] = LookupNeedleScale(table, current);
        f.redNeedleSet = in.redNeedle != RedNeedleMode::Off;
        f.redNeedle[i] = LookupNeedleScale(
            table, in.redNeedle == RedNeedleMode::Max ? maximum : ToDb(path.Needle(i).Output()) - in.referenceDb);
        f.led[i] = path.Led(i).Output();
    }
    // A level of 0 rounds to -inf, which the held maximum keeps as "nothing held".
    for (double& held : f.heldMaxDb)
        if (!(held > kSilenceDb)) held = kSilenceDb;
    f.currentLeft = MakeReadout(in.mode, needleDb[0]);
    f.maxLeft = MakeReadout(in.mode, f.heldMaxDb[0]);
    f.currentRight = MakeReadout(in.mode, needleDb[1]);
    f.maxRight = MakeReadout(in.mode, f.heldMaxDb[1]);
    return f;
}

} // namespace meter
