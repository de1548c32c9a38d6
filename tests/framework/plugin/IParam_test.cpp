// Parameter shapes, stepping, display and typed-text parsing.
#include "framework/plugin/IParam.h"
#include "framework/plugin/ParamRow.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(IParamShape, PowerCurveMapsBothWaysAndPutsTheCentreLow)
{
    IParam frequency;
    frequency.InitDouble("Center Frequency", 1000.0, 10.0, 22000.0, 1.0, "Hz", kFlagsNone, "", ShapePowCurve(4.0));
    // value = min + n^4 * range, so half travel sits at 10 + 21990/16.
    EXPECT_NEAR(frequency.FromNormalized(0.5), 10.0 + 21990.0 / 16.0, 1e-9);
    // Both ends of the range are included, and the tolerance grows with the value because the
    // range spans more than three decades.
    for (double value : {10.0, 20.0, 1000.0, 12345.6, 22000.0})
        EXPECT_NEAR(frequency.FromNormalized(frequency.ToNormalized(value)), value, 1e-9 * value);

    IParam time;
    time.InitDouble("Time", 100.0, 1.0, 1000.0, 0.1, "ms", kFlagsNone, "", ShapeExp());
    // Equal travel multiplies by equal factors: from 1 to 1000, half way is the square root of
    // 1000, about 31.6, and 10 sits at one third.
    EXPECT_NEAR(time.FromNormalized(0.5), std::sqrt(1000.0), 1e-9);
    EXPECT_NEAR(time.ToNormalized(10.0), 1.0 / 3.0, 1e-12);
}

TEST(IParamValue, DoublesKeepTheirValueIntegersAndEnumsAreStepped)
{
    IParam gain;
    gain.InitDouble("Gain", 0.0, -24.0, 24.0, 0.1);
    // Out of range, so it is held at the maximum. The clamped 24 is also what PreviousValue gives
    // after the next Set, not 170.9.
    gain.Set(170.9);
    EXPECT_EQ(gain.Value(), 24.0);
    gain.Set(3.14159);
    EXPECT_EQ(gain.Value(), 3.14159) << "a double's step only sets its decimals";
    EXPECT_EQ(gain.PreviousValue(), 24.0);
    // Comparisons with NaN are false, so clamping alone could let it through; it needs a case of
    // its own.
    gain.Set(NAN);
    EXPECT_EQ(gain.Value(), 0.0) << "a value that is not a number falls back to the default";

    IParam mode;
    mode.InitEnum("Mode", 1, {"LP", "NP", "ZD"});
    // 0.8 of the way from 0 to 2 is 1.6, which rounds to index 2.
    mode.SetNormalized(0.8);
    EXPECT_EQ(mode.Int(), 2);
    mode.Set(0.4);
    EXPECT_EQ(mode.Int(), 0);
    EXPECT_EQ(mode.PreviousValue(), 2.0);
    // An index past the last entry is held at the last one.
    mode.Set(7);
    EXPECT_EQ(mode.Int(), 2);

    IParam count;
    count.InitInt("Count", 3, -5, 5);
    count.Set(2.6);
    EXPECT_EQ(count.Value(), 3.0);
    // Zero lies in the middle of -5 to 5.
    EXPECT_NEAR(count.ToNormalized(0.0), 0.5, 1e-12);
}

TEST(IParamDisplay, TextFollowsTypeStepFlagsAndDisplayTexts)
{
    struct Case
    {
        double step;
        int flags;
        double value;
        const char* expected;
    };
    // The step sets the number of decimals: 1 gives none, 0.1 and 0.5 one, 0.01 two. -0.001 rounds
    // to zero and must lose its minus sign. The negate flag turns the sign in the text.
    const Case cases[] = {
        {1.0, kFlagsNone, 1000.4, "1000"},    {0.1, kFlagsNone, 170.94, "170.9"},   {0.01, kFlagsNone, -0.001, "0.00"},
        {0.5, kFlagSignDisplay, 2.0, "+2.0"}, {1.0, kFlagNegateDisplay, 6.0, "-6"},
    };
    for (const Case& c : cases)
    {
        IParam param;
        param.InitDouble("x", 0.0, -2000.0, 2000.0, c.step, "", c.flags);
        param.Set(c.value);
        EXPECT_EQ(param.DisplayString(), c.expected) << "step " << c.step << " value " << c.value;
    }

    IParam bypass;
    bypass.InitBool("ByPass", false, "", kFlagsNone, "", "Off", "On");
    EXPECT_EQ(bypass.DisplayString(), "Off");
    bypass.Set(1.0);
    EXPECT_EQ(bypass.DisplayString(), "On");

    IParam cut;
    cut.InitDouble("Cut", 20.0, 20.0, 200.0, 1.0, "Hz");
    cut.SetDisplayText(20.0, "Off");
    EXPECT_EQ(cut.DisplayString(), "Off");
    std::string raw;
    // The false asks for the plain number, past the display text set for 20; the unit is not part
    // of it.
    cut.GetDisplay(raw, false);
    EXPECT_EQ(raw, "20");
}

TEST(IParamDisplay, TypedTextParsesInEveryLocaleAndRefusesNonsense)
{
    IParam gain;
    gain.InitDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
    IParam mode;
    mode.InitEnum("Mode", 0, {"Stereo", "Left", "Right"});

    // A host may run with a decimal-comma locale; neither display nor parsing may follow it.
    const DecimalCommaLocale comma;
    // The locale object lives to the end of the test, so the parsing and the last display check
    // both run under it. Without such a locale they would pass and prove nothing, hence the skip.
    if (!comma.Active()) GTEST_SKIP() << "no de_DE.UTF-8 locale could be set or generated";

    double value = 0.0;
    EXPECT_TRUE(gain.StringToValue("-3.5", value));
    EXPECT_EQ(value, -3.5);
    // The comma is read as a decimal point and the unit is accepted. The result stays 2.25
    // although the step is 0.1.
    EXPECT_TRUE(gain.StringToValue("2,25 dB", value));
    EXPECT_EQ(value, 2.25);
    // A leading space and plus sign are accepted, and 99 is held at the maximum of 24.
    EXPECT_TRUE(gain.StringToValue(" +99", value));
    EXPECT_EQ(value, 24.0);
    EXPECT_FALSE(gain.StringToValue("loud", value));
    EXPECT_FALSE(gain.StringToValue("", value));
    // Common number parsers accept "nan" as a number, so it has to be refused explicitly.
    EXPECT_FALSE(gain.StringToValue("nan", value));
    // For an enumeration the typed text is matched with the entry names, and the value is the
    // index.
    EXPECT_TRUE(mode.StringToValue("Right", value));
    EXPECT_EQ(value, 2.0);
    gain.Set(-1.5);
    EXPECT_EQ(gain.DisplayString(), "-1.5");
}

TEST(ParamRow, SetsUpEachKindFromItsRow)
{
    // The second row refers to this array by pointer.
    static constexpr const char* kModes[] = {"LP", "NP", "ZD"};
    const ParamRow rows[] = {
        {0, "kFreq", "Center Frequency", EParamType::Double, 1000, 10, 22000, 1, "Hz", kFlagsNone, "Processing",
         EShape::PowCurve, 4.0},
        {1, "kMode", "Filter Mode", EParamType::Enum, 2, 0, 0, 1, "", kFlagCannotAutomate, "Processing", EShape::Linear,
         1.0, kModes},
    };
    IParam freq;
    InitParam(freq, rows[0]);
    EXPECT_STREQ(freq.GetName(), "Center Frequency");
    EXPECT_STREQ(freq.GetLabel(), "Hz");
    EXPECT_NEAR(freq.FromNormalized(0.5), 10.0 + 21990.0 / 16.0, 1e-9);
    EXPECT_EQ(freq.Value(), 1000.0);

    IParam mode;
    InitParam(mode, rows[1]);
    EXPECT_EQ(mode.Type(), EParamType::Enum);
    // The row itself gives 0 as its maximum; the 2 comes from the three names, counted from zero.
    EXPECT_EQ(mode.GetMax(), 2.0);
    EXPECT_FALSE(mode.GetCanAutomate());
    EXPECT_EQ(mode.DisplayString(), "ZD");
}
