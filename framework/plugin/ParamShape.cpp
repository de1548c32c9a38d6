// Linear, power-curve and exponential parameter shapes.
#include "framework/plugin/ParamShape.h"

#include "framework/plugin/IParam.h"

#include <algorithm>
#include <cmath>

// Converts between a parameter's 0..1 position and its value, reading the range from the parameter
// at each call; within a non-empty range the two methods of a shape undo each other.
double ShapeLinear::NormalizedToValue(double normalized, const IParam& param) const
{
    return param.GetMin() + normalized * param.GetRange();
}

double ShapeLinear::ValueToNormalized(double value, const IParam& param) const
{
    // With min equal to max there is one possible value, so it sits at position 0 and nothing is
    // divided by zero.
    return param.GetRange() == 0.0 ? 0.0 : (value - param.GetMin()) / param.GetRange();
}

double ShapePowCurve::NormalizedToValue(double normalized, const IParam& param) const
{
    // A negative base with a fractional exponent would give NaN. With exponent 2 and a range of 0
    // to 100, position 0.5 gives 25.
    return param.GetMin() + std::pow(std::max(normalized, 0.0), mExponent) * param.GetRange();
}

double ShapePowCurve::ValueToNormalized(double value, const IParam& param) const
{
    if (param.GetRange() == 0.0) return 0.0;
    const double linear = std::max((value - param.GetMin()) / param.GetRange(), 0.0);
    return std::pow(linear, 1.0 / mExponent);
}

double ShapeExp::NormalizedToValue(double normalized, const IParam& param) const
{
    // From 20 to 20000 the ratio is 1000, so position 0.5 gives about 632.
    return param.GetMin() * std::pow(param.GetMax() / param.GetMin(), normalized);
}

double ShapeExp::ValueToNormalized(double value, const IParam& param) const
{
    return std::log(value / param.GetMin()) / std::log(param.GetMax() / param.GetMin());
}
