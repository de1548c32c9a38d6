// The parameter table against the stored format: names, kinds, ranges, defaults, flags, shapes and texts.
#include "framework/plugin/IPluginBase.h"
#include "strip/core/StripParams.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
using namespace strip;

// Builds the full parameter set on a bare delegate, without the plugin itself. googletest
// constructs the fixture anew for each test, so a change made in one cannot leak into another.
class Params : public testing::Test
{
protected:
    Params() : mDelegate(kNumParams) { InitParameters(mDelegate); }
    // The smallest concrete IPluginBase: the overrides do nothing, so no parameter change travels
    // on to a host or an editor.
    struct Delegate : IPluginBase
    {
        explicit Delegate(int n) : IPluginBase(MakeConfig(n), EAPI::kVST3) {}
        // Static because it runs to build the base class argument, before any Delegate object
        // exists. The parameter count has to be in the config by then.
        static Config MakeConfig(int n)
        {
            Config c;
            c.nParams = n;
            return c;
        }
        void OnParamReset(EParamSource) override {}
        void BeginInformHostOfParamChangeFromUI(int) override {}
        void SendParameterValueFromUI(int, double) override {}
        void EndInformHostOfParamChangeFromUI(int) override {}
        bool EditorResizeFromUI(int, int) override { return false; }
    };
    const IParam& P(int i) { return *mDelegate.GetParam(i); }
    Delegate mDelegate;
};

TEST_F(Params, KindsAndNamesAreUniqueAndCounted)
{
    int doubles = 0, enums = 0, ints = 0;
    std::set<std::string> names;
    for (int i = 0; i < kNumParams; ++i)
    {
        switch (P(i).Type())
        {
        case EParamType::Double:
            ++doubles;
            break;
        case EParamType::Enum:
            ++enums;
            break;
        case EParamType::Int:
            ++ints;
            break;
        case EParamType::Bool:
            // Two-state switches must therefore be declared as Enum with two texts; a Bool
            // anywhere fails here.
            ADD_FAILURE() << "no parameter is a framework switch: " << i;
            break;
        }
        EXPECT_TRUE(names.insert(P(i).GetName()).second) << P(i).GetName();
        // Table position equals parameter index. Code that looks up ParamDefs() by parameter
        // number, as the named-parameter test does, depends on this.
        EXPECT_EQ(ParamDefs()[static_cast<size_t>(i)].index, i);
    }
    // 118 + 194 + 1 = 313, which matches 312 being the last index used in these tests. Adding a
    // parameter or changing its kind means updating these counts.
    EXPECT_EQ(doubles, 118);
    EXPECT_EQ(enums, 194);
    EXPECT_EQ(ints, 1);
}

TEST_F(Params, StoredNamesOfEveryFamily)
{
    struct Case
    {
        int index;
        const char* name;
    };
    // Names are compared character by character, including where twins are spelled differently:
    // "Deess0" at 202 but "Dees1" at 226. Making them uniform would fail here.
    for (const Case& c : {Case{0, "GUI Scale"},
                          Case{13, "Link In/Out Volume Off/On"},
                          Case{24, "Monitor Mode 1"},
                          Case{25, "Pos0"},
                          Case{37, "Pos12"},
                          Case{40, "Filter0 Off/On"},
                          Case{45, "Filter0 HP Slope 6-48dB"},
                          Case{54, "Filter0 HF Solo"},
                          Case{75, "Filter0 LF Solo"},
                          Case{76, "Filter1 Off/On"},
                          Case{111, "Filter1 LF Solo"},
                          Case{115, "Comp0 Comp1 link"},
                          Case{133, "Comp1 Off/On"},
                          Case{145, "Comp1 Type"},
                          Case{152, "Comp1 Mix"},
                          Case{170, "Gate0 Mode Gate/Exp."},
                          Case{189, "Gate1 Range"},
                          Case{202, "Deess0 SC LC/HC Link"},
                          Case{226, "Dees1 SC LC/HC Link"},
                          Case{238, "Dees1 Listen Mode"},
                          Case{242, "Limit0 Limit1 link"},
                          Case{253, "Limit1 Ceiling"},
                          Case{258, "Saturation Stages"},
                          Case{269, "QVRNLiteGain"},
                          Case{275, "display configuration"},
                          Case{279, "Oscilloscope config page"},
                          Case{302, "Analogue Noise Level Mode"},
                          Case{312, "Oscilloscope time scale"}})
        EXPECT_STREQ(P(c.index).GetName(), c.name) << c.index;
}

TEST_F(Params, DefaultsFlagsAndLabels)
{
    for (int k = 0; k < kRoutingSlots; ++k)
    {
        // The default routing is the identity: slot k holds value k, so no value appears twice.
        EXPECT_EQ(P(kRoutingPos0 + k).Int(), k);
        EXPECT_EQ(P(kRoutingPos0 + k).GetFlags(), kFlagCannotAutomate | kFlagMeta);
    }
    EXPECT_EQ(P(kMeterMode).Int(), 4);
    EXPECT_STREQ(P(kModuleDisplayMode).DisplayString().c_str(), "Comp1");
    EXPECT_EQ(P(kLinkInVolume).Int(), 1);
    EXPECT_EQ(P(kLinkOutVolume).Int(), 1);
    const double refs[] = {-18, -23, -23, -18, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(P(kVuReference + i).Value(), refs[i]);
    EXPECT_EQ(P(40).Int(), 1);
    EXPECT_EQ(P(76).Int(), 0);
    EXPECT_EQ(P(245).Int(), 1);
    EXPECT_EQ(P(246).Value(), -0.1);
    EXPECT_STREQ(P(171).DisplayString().c_str(), "off");
    EXPECT_EQ(P(205).Value(), 8000.0);
    EXPECT_EQ(P(229).Value(), 10000.0);
    EXPECT_STREQ(P(kSpectrumSpeed).DisplayString().c_str(), "Slow");
    EXPECT_STREQ(P(kPeakMeterScale).DisplayString().c_str(), "-48dB");
    EXPECT_STREQ(P(kScopeDawSyncTime).DisplayString().c_str(), "1 bar");
    EXPECT_EQ(P(kSspCustomThreshold).Value(), -180.0);

    // Index 302 is deliberately absent between the two ranges: it must stay open to automation
    // while its neighbours on both sides are not.
    std::set<int> cannotAutomate{0, 1, 268};
    for (int i = 273; i <= 301; ++i) cannotAutomate.insert(i);
    for (int i = 303; i <= 312; ++i) cannotAutomate.insert(i);
    for (int i = 0; i < kNumParams; ++i)
    {
        // Routing slots are skipped because they also carry the meta flag, which the first loop
        // checks. For the others the flags must match exactly, so a stray extra flag fails too.
        if (i >= kRoutingPos0 && i < kRoutingPos0 + kRoutingSlots) continue;
        EXPECT_EQ(P(i).GetFlags(), cannotAutomate.count(i) ? kFlagCannotAutomate : 0) << i;
    }
    for (int i : {212, 213, 236, 237}) EXPECT_STREQ(P(i).GetLabel(), "db");
    EXPECT_STREQ(P(kClipCeiling).GetLabel(), "");
    EXPECT_STREQ(P(kSspCustomThreshold).GetLabel(), "");
}

TEST_F(Params, ShapesPlaceValuesAsTheirCurves)
{
    // Frequencies: power 4; Q, times and ratios: power 2; the four faders: the custom curve.
    int pow4 = 0, pow2 = 0;
    for (const ParamDef& def : ParamDefs())
    {
        pow4 += def.shape == ParamShapeKind::Pow4;
        pow2 += def.shape == ParamShapeKind::Pow2;
        // The equality works in both directions: a parameter labelled "Hz" must use the
        // fourth-power shape, and nothing else may.
        EXPECT_EQ(def.label == "Hz", def.shape == ParamShapeKind::Pow4) << def.index;
    }
    EXPECT_EQ(pow4, 28);
    EXPECT_EQ(pow2, 32);
    // Half travel gives 0.5^4 = 1/16 of the range: 10 + 39990 / 16 = 2509.375. The square shape
    // below gives 1/4: 0.1 + 4999.9 / 4 = 1250.075.
    EXPECT_NEAR(P(51).FromNormalized(0.5), 10.0 + (40000.0 - 10.0) / 16.0, 1e-9);
    EXPECT_NEAR(P(169).FromNormalized(0.5), 0.1 + (5000.0 - 0.1) / 4.0, 1e-9);
    // These are 211/307 and 67/307, the positions the fader curve test expects for 0 and -24 dB,
    // so they show that the parameters really use that curve.
    EXPECT_DOUBLE_EQ(P(kInVolumeL).ToNormalized(0.0), 0.6872964169381107);
    EXPECT_DOUBLE_EQ(P(kOutVolumeR).ToNormalized(-24.0), 0.2182410423452769);
    EXPECT_DOUBLE_EQ(P(kSat_stages).ToNormalized(3.0), 0.5);
}

TEST_F(Params, TextsInTheOrderSetAndDecimals)
{
    // Starts at -1, which no expected value equals, so a call that leaves the output unwritten is
    // noticed.
    double value = -1;
    // The first argument is a place in the list of texts, not a value. Place 1 is "EQ1" with value
    // 4 and place 12 is "Noise" with value 3, so list order and stored values must not be mixed
    // up.
    EXPECT_STREQ(P(kRoutingPos0).GetDisplayTextAtIdx(1, &value), "EQ1");
    EXPECT_EQ(value, 4.0);
    EXPECT_STREQ(P(kRoutingPos0).GetDisplayTextAtIdx(12, &value), "Noise");
    EXPECT_EQ(value, 3.0);
    EXPECT_STREQ(P(kModuleDisplayMode).GetDisplayTextAtIdx(8, &value), "Sat");
    EXPECT_EQ(value, 6.0);
    EXPECT_STREQ(P(132).GetDisplayText(0.0), "Dry");
    EXPECT_STREQ(P(262).GetDisplayText(100.0), "Wet");
    // The twins at 214 and 238 differ in capitals, and both spellings are pinned.
    EXPECT_STREQ(P(214).GetDisplayText(1.0), "Delta");
    EXPECT_STREQ(P(238).GetDisplayText(1.0), "delta");
    EXPECT_STREQ(P(24).GetDisplayText(0.0), "Mormal");
    // 128 and 148 are the same two parameters whose named rows use "%.2lf"; their neighbour 127
    // keeps one decimal.
    EXPECT_EQ(P(128).GetDecimals(), 2);
    EXPECT_EQ(P(148).GetDecimals(), 2);
    EXPECT_EQ(P(kSspCustomThreshold).GetDecimals(), 2);
    EXPECT_EQ(P(kScopeLoopLength).GetDecimals(), 2);
    EXPECT_EQ(P(127).GetDecimals(), 1);
}

TEST_F(Params, TwinsDifferOnlyWhereTheyShould)
{
    // EQ2 is EQ1 plus 36 with "Filter1" in its name.
    for (int i = 40; i < 76; ++i)
    {
        std::string twin = P(i).GetName();
        twin.replace(twin.find("Filter0"), 7, "Filter1");
        EXPECT_EQ(twin, P(i + kEqStride).GetName());
        // The first EQ's on/off switch is exempt because the defaults differ: 40 starts on and 76
        // starts off.
        if (i != 40)
        {
            EXPECT_EQ(P(i).GetDefault(), P(i + kEqStride).GetDefault()) << i;
        }
    }
    // Dynamics: 21, 19, 25 or 8 places on for the header, one less after the link switch.
    for (int f = 0; f < kDynFamilies; ++f)
        for (int offset = 0; offset < kDynCount[f][0]; ++offset)
        {
            // Only the first twin has the link switch, so there is nothing to compare it with. Its
            // absence moves the second twin's later parameters down by one: compressor type is 125
            // in the first and 125 + 21 - 1 = 145 in the second.
            if (offset == kDynLink) continue;
            const IParam& a = P(DynParam(f, 0, offset));
            const IParam& b = P(DynParam(f, 1, offset));
            EXPECT_EQ(a.GetMin(), b.GetMin());
            EXPECT_EQ(a.GetMax(), b.GetMax());
            EXPECT_EQ(a.Type(), b.Type());
            std::string nameA = a.GetName(), nameB = b.GetName();
            // Comparing from the first space on drops the module prefix with its number, so
            // "Deess0 SC LC/HC Link" and "Dees1 SC LC/HC Link" count as equal.
            EXPECT_EQ(nameA.substr(nameA.find(' ')), nameB.substr(nameB.find(' ')));
        }
    // Fixed indices guard the offset arithmetic itself, since the loop above would not reveal a
    // DynParam that returned the same wrong parameter for both twins.
    EXPECT_EQ(DynParam(kComp, 1, kCompType), 145);
    EXPECT_EQ(DynParam(kLimit, 1, kLimitCeiling), 253);
}
} // namespace
