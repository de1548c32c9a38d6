// The channel strip's two breakpoint curves, as data: the volume faders' travel and the VU meters' scale.
// Parameters, the meter display and the printed scales all read these, so marks and controls agree.
#pragma once

#include <algorithm>
#include <span>

namespace strip
{
struct CurvePoint
{
    double value;    // dB
    double position; // travel, 0 .. 1
};

// "In Volume L/R" and "Out Volume L/R": travel in 307ths of the fader.
inline constexpr CurvePoint kFaderCurve[] = {
    {-144, 0.0},      {-24, 67.0 / 307}, {-12, 115.0 / 307}, {-6, 163.0 / 307},
    {0, 211.0 / 307}, {6, 259.0 / 307},  {12, 1.0},
};

// Meter readings (-100 .. +4 dB about the reference) to needle travel.
inline constexpr CurvePoint kMeterScale[] = {
    {-100, 0.0}, {-20, 0.08}, {-10, 0.18}, {-7, 0.295}, {-6, 0.36}, {-5, 0.43}, {-4, 0.5}, {-3, 0.5650000000000001},
    {-2, 0.625}, {-1, 0.68},  {0, 0.745},  {1, 0.8},    {2, 0.855}, {3, 0.91},  {4, 1.0},
};

// Travel for a value: clamped to the ends, linear between points (points ascending in both columns).
constexpr double CurvePosition(std::span<const CurvePoint> curve, double value)
{
    if (curve.empty()) return 0.0;
    if (curve.size() == 1) return curve[0].position;
    value = std::clamp(value, curve.front().value, curve.back().value);
    std::size_t s = 0;
    for (std::size_t i = 0; i + 1 < curve.size(); ++i)
        if (curve[i].value <= value) s = i;
    const CurvePoint& a = curve[s];
    const CurvePoint& b = curve[s + 1];
    return b.position + (b.position - a.position) / (b.value - a.value) * (value - b.value);
}
} // namespace strip
