// Breakpoint lookup of the custom shape, and the two curves the channel strip builds with it.
#include "strip/core/ShapeLinearCustom.h"

// Turns breakpoints into a two-way lookup between value and position. AddPoint stores the points
// and tracks their extremes, the two public lookups hand those extremes to Map, and Map clamps to
// them and interpolates within one segment. The two curves at the end are fixed tables fed through
// the list constructor.
ShapeLinearCustom::ShapeLinearCustom(std::initializer_list<Point> points)
{
    for (const Point& point : points) AddPoint(point.value, point.position);
}

void ShapeLinearCustom::AddPoint(double value, double position)
{
    mPoints.push_back({value, position});
    // The first point seeds all four extremes; comparing it with their initial 0 would leave a
    // false bound whenever every value lies on one side of 0.
    if (mPoints.size() == 1)
    {
        mMinValue = mMaxValue = value;
        mMinPosition = mMaxPosition = position;
        return;
    }
    if (value < mMinValue) mMinValue = value;
    if (value > mMaxValue) mMaxValue = value;
    if (position < mMinPosition) mMinPosition = position;
    if (position > mMaxPosition) mMaxPosition = position;
}

double ShapeLinearCustom::Map(const std::vector<Point>& points, double x, double lowest, double highest, bool byValue)
{
    // Swapping which coordinate is read lets one search serve both directions.
    const auto from = [byValue](const Point& p) { return byValue ? p.value : p.position; };
    const auto to = [byValue](const Point& p) { return byValue ? p.position : p.value; };
    const size_t n = points.size();
    if (n == 0) return 0.0;
    if (n == 1) return to(points[0]);
    if (x < lowest)
        x = lowest;
    else if (x > highest)
        x = highest;
    // The last segment whose start lies at or below x; the first when none does.
    size_t s = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        if (from(points[i]) <= x) s = i;
    const Point& a = points[s];
    const Point& b = points[s + 1];
    // Measured back from the segment's end, so x at the top breakpoint gives exactly that point's
    // result. On the fader curve -3 dB falls between -6 and 0: 211/307 + (48/307)/6 * -3 =
    // 187/307.
    return to(b) + (to(b) - to(a)) / (from(b) - from(a)) * (x - from(b));
}

double ShapeLinearCustom::MapValueToNormalized(double value) const
{
    return Map(mPoints, value, mMinValue, mMaxValue, true);
}

double ShapeLinearCustom::MapNormalizedToValue(double position) const
{
    return Map(mPoints, position, mMinPosition, mMaxPosition, false);
}

ShapeLinearCustom MakeFaderCurve()
{
    constexpr double kSteps = 307.0;
    return {{-144.0, 0.0},
            {-24.0, 67.0 / kSteps},
            {-12.0, 115.0 / kSteps},
            {-6.0, 163.0 / kSteps},
            {0.0, 211.0 / kSteps},
            {6.0, 259.0 / kSteps},
            {12.0, 1.0}};
}

ShapeLinearCustom MakeMeterScaleShape()
{
    return {
        {-100, 0},   {-20, 0.08}, {-10, 0.18}, {-7, 0.295}, {-6, 0.36}, {-5, 0.43}, {-4, 0.5}, {-3, 0.5650000000000001},
        {-2, 0.625}, {-1, 0.68},  {0, 0.745},  {1, 0.8},    {2, 0.855}, {3, 0.91},  {4, 1}};
}
