// Knob, value-field and fader arithmetic on normalised values and the parameter's linear range.
#include "library/controls/KnobGestures.h"

#include "framework/plugin/IParam.h"

#include <algorithm>
#include <cmath>

namespace knob
{
namespace
{
// Holds the stateless arithmetic behind the knob and fader gestures: normalised value in,
// normalised value out. Stepped parameters are taken to plain units by min + v * (max - min),
// adjusted there and taken back. This test decides who goes that way, and its max > min condition
// also protects the division on the way back.
bool IsSteppedRange(const IParam* param)
{
    return param && param->GetStepped() && param->GetStep() > 0.0 && param->GetMax() > param->GetMin();
}
} // namespace

double SnapTowardZero(double normalized, const IParam* param)
{
    if (!IsSteppedRange(param)) return normalized;
    const double min = param->GetMin(), max = param->GetMax(), step = param->GetStep();
    double plain = min + normalized * (max - min);
    // fmod takes the sign of its first argument, so with a step of 1, 2.7 becomes 2 and -2.7
    // becomes -2.
    plain -= std::fmod(plain, step);
    return (plain - min) / (max - min);
}

double Drag(double dragValue, const IRECT& bounds, int direction, float dX, float dY, double gearing)
{
    double v;
    // Top minus bottom is negative, so dragging up by 50 over a height of 100 adds 0.5 at gearing
    // 1.
    if (direction == 0)
        v = dragValue + dY / (bounds.T - bounds.B) / gearing;
    else if (direction == 2)
        v = dragValue - dY / (bounds.T - bounds.B) / gearing;
    else
        v = dragValue + dX / (bounds.R - bounds.L) / gearing;
    return std::clamp(v, 0.0, 1.0);
}

double Wheel(double value, float d, double notchStep, const IParam* param, WheelRounding rounding)
{
    double v = value + d * notchStep;
    // A zero delta is kept out, as the sign test below would take it for a downward step.
    if (IsSteppedRange(param) && d != 0.f)
    {
        const double min = param->GetMin(), max = param->GetMax(), step = param->GetStep();
        double plain = min + value * (max - min) + (d > 0.f ? step : -step);
        plain = std::clamp(plain, min, max);
        plain =
            rounding == WheelRounding::StepGrid ? std::round(plain / step) * step : std::round(plain * 1000.0) / 1000.0;
        v = (plain - min) / (max - min);
    }
    return v;
}
} // namespace knob
