// The breakpoint shape against the fader curve's and meter scale's own breakpoints and straight-line interpolation.
#include "framework/plugin/IParam.h"
#include "strip/core/ShapeLinearCustom.h"

#include <gtest/gtest.h>

namespace
{
TEST(ShapeLinearCustom, MeterScaleHitsItsBreakpointsInterpolatesAndClamps)
{
    const ShapeLinearCustom meter = MakeMeterScaleShape();
    EXPECT_EQ(meter.NPoints(), 15);
    // The last two of these values from -500 to 40 test the ends. -500 reads the same 0.0 as -100
    // and 40 the same 1.0 as 4, so input beyond the scale is held at the edge, not extrapolated.
    struct Case
    {
        double value, position;
    };
    for (const Case& c : {Case{-100, 0.0}, Case{-500, 0.0}, Case{4, 1.0}, Case{40, 1.0}, Case{-20, 0.08},
                          Case{0, 0.745}, Case{-3, 0.5650000000000001}, Case{-60, 0.04}})
        EXPECT_NEAR(meter.MapValueToNormalized(c.value), c.position, 1e-15) << c.value;
}

TEST(ShapeLinearCustom, FaderCurveRoundTripsAndPlacesTheMiddle)
{
    const ShapeLinearCustom fader = MakeFaderCurve();
    EXPECT_DOUBLE_EQ(fader.MapValueToNormalized(0.0), 211.0 / 307.0);
    EXPECT_DOUBLE_EQ(fader.MapValueToNormalized(-24.0), 67.0 / 307.0);
    EXPECT_DOUBLE_EQ(fader.MapValueToNormalized(-144.0), 0.0);
    EXPECT_DOUBLE_EQ(fader.MapValueToNormalized(12.0), 1.0);
    EXPECT_DOUBLE_EQ(fader.MapValueToNormalized(20.0), 1.0);
    // Position 0.5 lies on the -12..-6 dB segment: -12 + 6 * (0.5 - 115/307) / (48/307).
    const double middle = -12.0 + 6.0 * (0.5 - 115.0 / 307.0) / (48.0 / 307.0);
    // In steps of 1/307, position 0.5 is 153.5, which is 38.5 of the 48 steps past -12 dB: 6 *
    // 38.5 / 48 = 4.8125, giving -7.1875 dB.
    EXPECT_NEAR(fader.MapNormalizedToValue(0.5), middle, 1e-12);
    EXPECT_NEAR(middle, -7.19, 0.01);
    EXPECT_DOUBLE_EQ(fader.MapNormalizedToValue(-1.0), -144.0);
    EXPECT_DOUBLE_EQ(fader.MapNormalizedToValue(2.0), 12.0);
    // The round trip holds only while the curve rises strictly, because a flat segment would map
    // several dB values to one position.
    for (double db = -144.0; db <= 12.0; db += 0.7)
        EXPECT_NEAR(fader.MapNormalizedToValue(fader.MapValueToNormalized(db)), db, 1e-9);
}

TEST(ShapeLinearCustom, DegenerateShapesAndClones)
{
    const ShapeLinearCustom empty;
    EXPECT_EQ(empty.MapValueToNormalized(3.0), 0.0);
    EXPECT_EQ(empty.MapNormalizedToValue(0.3), 0.0);
    ShapeLinearCustom one;
    // With a single point there is no segment to interpolate, so both directions return that
    // point's own coordinate for any input.
    one.AddPoint(5.0, 0.25);
    EXPECT_EQ(one.MapValueToNormalized(-100.0), 0.25);
    EXPECT_EQ(one.MapNormalizedToValue(0.9), 5.0);

    std::unique_ptr<IParamShape> clone;
    {
        const ShapeLinearCustom original = MakeMeterScaleShape();
        // The original is destroyed at the closing brace, so the clone must hold its own points to
        // answer below.
        clone = original.Clone();
    }
    IParam unused;
    EXPECT_DOUBLE_EQ(clone->ValueToNormalized(0.0, unused), 0.745);
    EXPECT_DOUBLE_EQ(clone->NormalizedToValue(0.08, unused), -20.0);
}
} // namespace
