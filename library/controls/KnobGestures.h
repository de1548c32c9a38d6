// The drag and wheel arithmetic shared by the knob, the value field and the fader.
#pragma once

#include "framework/graphics/IColor.h"
#include "framework/graphics/IRECT.h"

class IParam;

namespace knob
{
// Onto a multiple of the step toward zero, for stepped parameters with step > 0 and max > min; else unchanged.
double SnapTowardZero(double normalized, const IParam* param);
// The drag: v = drag value + dY / (top - bottom) / g vertically (minus for the inverted direction), + dX / width / g
// horizontally; clamped to 0..1.
double Drag(double dragValue, const IRECT& bounds, int direction, float dX, float dY, double gearing);
enum class WheelRounding
{
    StepGrid,
    ThreeDecimals
};
// One wheel move: the step per notch for continuous parameters, exactly one step (whatever the delta's size) for
// stepped ones, kept within the range and rounded as asked.
double Wheel(double value, float d, double notchStep, const IParam* param, WheelRounding rounding);
} // namespace knob
