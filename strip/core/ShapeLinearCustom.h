// A parameter shape given by breakpoints (value, position), piecewise linear between them: the volume faders' curve
// and the meter scale.
#pragma once

#include "framework/plugin/ParamShape.h"

#include <vector>

// Points are added in ascending order of value and of position, no two sharing either; nothing sorts or checks them.
// Points are added while the plug-in is built; afterwards a shape is read-only and its lookups, which allocate
// nothing, may run on any thread.
class ShapeLinearCustom : public IParamShape
{
public:
    struct Point
    {
        double value;
        double position;
    };

    ShapeLinearCustom() = default;
    ShapeLinearCustom(std::initializer_list<Point> points);

    void AddPoint(double value, double position);

    // Outside the breakpoints both clamp to the ends; no points map everything to 0, one point to itself.
    double MapValueToNormalized(double value) const;
    double MapNormalizedToValue(double position) const;

    std::unique_ptr<IParamShape> Clone() const override { return std::make_unique<ShapeLinearCustom>(*this); }
    double NormalizedToValue(double normalized, const IParam&) const override
    {
        return MapNormalizedToValue(normalized);
    }
    double ValueToNormalized(double value, const IParam&) const override { return MapValueToNormalized(value); }

    int NPoints() const { return static_cast<int>(mPoints.size()); }

private:
    static double Map(const std::vector<Point>& points, double x, double lowest, double highest, bool byValue);

    std::vector<Point> mPoints;
    double mMinValue = 0.0;
    double mMaxValue = 0.0;
    double mMinPosition = 0.0;
    double mMaxPosition = 0.0;
};

// The curve of the four volume faders, dB to position: -144 at the bottom, 0 dB at 211/307, +12 at the top, a segment
// of 48/307 for each 6 dB above -12.
ShapeLinearCustom MakeFaderCurve();
// Meter readings (-100 to +4) to needle and bar positions.
ShapeLinearCustom MakeMeterScaleShape();
