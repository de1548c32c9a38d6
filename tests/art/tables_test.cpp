// The data tables the plug-ins and their artwork share.
#include "framework/plugin/IParam.h"
#include "meter/NeedleScale.h"
#include "strip/core/StripScales.h"
#include "tilt/TiltParameters.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

// Compares shared constant tables with numbers worked out by hand. The tilt tests pass a table row
// through InitParam and then question the resulting IParam, so the row and its conversions are
// checked together. The needle and strip tests hand a reading straight to a lookup and compare the
// position or angle that comes back, including readings past the ends of a table. No state passes
// from one test to another, so they can run in any order.
TEST(TiltParameters, RowsSitAtTheirIndicesUnderDistinctNames)
{
    std::set<std::string> names;
    for (int i = 0; i < tilt::kNumParams; ++i)
    {
        EXPECT_EQ(tilt::kParamRows[i].index, i);
        names.insert(tilt::kParamRows[i].name);
    }
    // The set drops repeats, so its size falls below kNumParams as soon as two rows share a name.
    EXPECT_EQ(names.size(), static_cast<size_t>(tilt::kNumParams));
}

TEST(TiltParameters, CentreFrequencyFollowsTheFourthPowerCurve)
{
    // The range spans 21990 Hz above 10 Hz and 0.5 to the fourth power is 1/16, so the middle of
    // the travel reads 1384.375 Hz.
    IParam param;
    InitParam(param, tilt::kParamRows[tilt::kCFrequency]);
    // Half travel: 10 Hz plus a sixteenth of the range.
    EXPECT_NEAR(param.FromNormalized(0.5), 10 + 21990.0 / 16, 1e-9);
    EXPECT_NEAR(param.GetDefault(), 1000, 0);
    EXPECT_STREQ(param.GetLabel(), "Hz");
}

TEST(TiltParameters, EnumerationsCarryTheirTexts)
{
    IParam quality, mode;
    InitParam(quality, tilt::kParamRows[tilt::kQuality]);
    InitParam(mode, tilt::kParamRows[tilt::kDAMode]);
    EXPECT_STREQ(quality.DisplayString().c_str(), "Low");
    quality.Set(4);
    EXPECT_STREQ(quality.DisplayString().c_str(), "Max");
    mode.Set(2);
    EXPECT_STREQ(mode.DisplayString().c_str(), "ZD");
    // Quality is kept from host automation while the mode is not, so the two rows must differ in
    // their flags.
    EXPECT_FALSE(quality.GetCanAutomate());
    EXPECT_TRUE(mode.GetCanAutomate());
}

TEST(NeedleScale, LooksUpBetweenAndBeyondItsPoints)
{
    using meter::LookupNeedleScale;
    struct Case
    {
        bool ppm;
        double db, position;
    };
    const Case cases[] = {
        {false, 0, 0.725},                         // a reading at the VU reference
        {false, -15, 0.125},                       // half way from -20 to -10
        {false, -0.5, 0.6975}, {false, -200, 0.0}, // beyond the ends the needle rests on its stops
        {false, 12, 1.0},      {true, 0, 0.5},     // PPM mark 4
        {true, 8, 0.795},                          // PPM mark 6
        {true, -30, 0.0275},                       // half way from -48 to -12
        {true, 40, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LookupNeedleScale(c.ppm ? std::span<const meter::NeedlePoint>(meter::kPpmNeedlePoints)
                                            : std::span<const meter::NeedlePoint>(meter::kVuNeedlePoints),
                                      c.db),
                    c.position, 1e-12)
            << c.ppm << " " << c.db;
    // An empty table has no points to interpolate between and yields 0.
    EXPECT_EQ(LookupNeedleScale({}, 3), 0.0);
}

TEST(NeedleScale, PpmMarksAndNeedleAngles)
{
    EXPECT_NEAR(meter::PpmMark(-48), 0, 1e-12);
    EXPECT_NEAR(meter::PpmMark(-12), 1, 1e-12);
    EXPECT_NEAR(meter::PpmMark(0), 4, 1e-12);
    // Marks lie 4 dB apart above -12 dB. Mark 6 is at 8 dB, so 8.1 dB is 0.1 / 4 = 0.025 of a mark
    // further.
    EXPECT_NEAR(meter::PpmMark(8.1), 6.025, 1e-12);
    EXPECT_NEAR(meter::PpmMark(12), 7, 1e-12);
    EXPECT_EQ(meter::NeedleAngle(0.5), 0.0);
    // Positions outside 0 to 1 are held at the ends of the 90 degree sweep.
    EXPECT_EQ(meter::NeedleAngle(-1), -45.0);
    EXPECT_EQ(meter::NeedleAngle(2), 45.0);
}

TEST(StripScales, CurvesMatchTheirWorkedValues)
{
    using strip::CurvePosition;
    EXPECT_EQ(CurvePosition(strip::kMeterScale, -100), 0.0);
    EXPECT_EQ(CurvePosition(strip::kMeterScale, -300), 0.0);
    EXPECT_NEAR(CurvePosition(strip::kMeterScale, -60), 0.04, 1e-12); // half way along the first segment
    EXPECT_NEAR(CurvePosition(strip::kMeterScale, -20), 0.08, 1e-12);
    EXPECT_NEAR(CurvePosition(strip::kMeterScale, 0), 0.745, 1e-12);
    // This comparison is exact to the last bit, so even reordering the arithmetic of the
    // interpolation can fail it.
    EXPECT_EQ(CurvePosition(strip::kMeterScale, -3), 0.5650000000000001);
    EXPECT_NEAR(CurvePosition(strip::kMeterScale, 9), 1.0, 1e-12);
    EXPECT_NEAR(CurvePosition(strip::kFaderCurve, 0), 211.0 / 307, 1e-12);
    // The reading is midway between fader points at 115 and 163 of 307, which gives 139 / 307,
    // about 0.453.
    EXPECT_NEAR(CurvePosition(strip::kFaderCurve, -9), (115.0 + 163.0) / 2 / 307, 1e-12);
    EXPECT_NEAR(CurvePosition(strip::kFaderCurve, 20), 1.0, 1e-12);
}
