// With a dynamics link on, a drag through the editor's gesture is one undo step: undo brings back both twins, the
// settings the link brought in line and the switches the drag turned on, so the strip plays as one never edited;
// redo brings the drag back, and a second drag is a second step.
#include "StripFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace strip;

using Settings = std::vector<std::pair<int, double>>;

// Settings made before the drag as a state restore makes them: nothing is recorded.
void Prepare(Strip& s, const Settings& settings)
{
    for (const auto& [index, value] : settings)
    {
        s.plugin->SetParameterValueAndNotify(index, s.plugin->GetParam(index)->ToNormalized(value));
        s.plugin->OnParamChange(index, kReset);
    }
}

// Press on the knob, one value per move with the mouse on it, release.
void Drag(Strip& s, int knob, const std::vector<double>& moves)
{
    s.editor.mouseParam = knob;
    IParam* param = s.plugin->GetParam(knob);
    s.plugin->BeginInformHostOfParamChangeFromUI(knob);
    for (double v : moves) s.plugin->SendParameterValueFromUI(knob, param->ToNormalized(v));
    s.plugin->EndInformHostOfParamChangeFromUI(knob);
    s.plugin->OnUIMouseUp();
    s.editor.mouseParam = -1; // the mouse goes to the undo button
}

std::vector<double> Values(const Strip& s)
{
    std::vector<double> values;
    values.reserve(kNumParams);
    for (int i = 0; i < kNumParams; ++i) values.push_back(s.Value(i));
    return values;
}

// The parameters whose values differ by more than a rounding of the stored value.
std::string Differences(const std::vector<double>& a, const std::vector<double>& b)
{
    std::string out;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-9)
            out += std::to_string(i) + ": " + std::to_string(a[i]) + " vs " + std::to_string(b[i]) + "; ";
    return out;
}

double MaxDifference(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b)
{
    double most = 0.0;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i) most = std::max(most, std::fabs(a[c][i] - b[c][i]));
    return most;
}

TEST(LinkUndo, ADragWithALinkOnIsOneStep)
{
    const int comp0Threshold = DynParam(kComp, 0, kCompThreshold), comp1Threshold = DynParam(kComp, 1, kCompThreshold);
    const int comp0Type = DynParam(kComp, 0, kCompType), comp1Type = DynParam(kComp, 1, kCompType);
    const int dees1Type = DynParam(kDees, 1, kDeesType), dees1WideBand = DynParam(kDees, 1, kDeesWideBand);
    const int gate0On = DynParam(kGate, 0, kDynOnOff), gate1On = DynParam(kGate, 1, kDynOnOff);
    const int hc0 = DynParam(kComp, 0, kDynScHcFreq), hc1 = DynParam(kComp, 1, kDynScHcFreq);
    const int lcOn1 = DynParam(kComp, 1, kDynScLcOn);
    const auto bothOn = [](int family, double link)
    {
        return Settings{{DynParam(family, 0, kDynOnOff), 1},
                        {DynParam(family, 1, kDynOnOff), 1},
                        {DynParam(family, 0, kDynLink), link}};
    };
    struct Case
    {
        const char* what;
        Settings before;
        int knob;
        std::vector<double> moves;
        Settings expected; // after the drag
    };
    std::vector<Case> cases = {
        {"relative: the twin threshold keeps its distance",
         bothOn(kComp, 1),
         comp0Threshold,
         {-12.0, -14.0, -16.0, -18.0, -20.0},
         {{comp1Threshold, -50.0}}},
        {"absolute: the twin's type comes in line",
         bothOn(kComp, 1),
         DynParam(kComp, 0, kCompRatio),
         {3.0, 4.0, 5.0, 6.0},
         {{comp1Type, 0}}},
        {"a refused move keeps the drag one step",
         bothOn(kComp, 1),
         comp0Threshold,
         {-15.0, -25.0, -40.0, -18.0},
         {{comp1Threshold, -48.0}}},
        {"every family: de-esser type and wide band",
         bothOn(kDees, 1),
         DynParam(kDees, 0, kDeesFrequency),
         {5000.0, 6000.0, 7000.0},
         {{dees1Type, 0}, {dees1WideBand, 0}}},
        {"the drag switches both gates on",
         {{gate0On, 0}, {gate1On, 0}, {DynParam(kGate, 0, kDynLink), 1}},
         DynParam(kGate, 0, kGateThreshold),
         {-30.0, -35.0, -40.0},
         {{gate0On, 1}, {gate1On, 1}}},
        {"side chain: the twin's cut follows and its low cut comes in line",
         bothOn(kComp, 1),
         hc0,
         {9000.0, 7000.0, 5000.0},
         {{hc1, 5000.0}, {lcOn1, 0}}},
        {"side chain: both cut pairs keep their ratios",
         {{DynParam(kComp, 0, kDynLink), 1},
          {DynParam(kComp, 0, kDynScLcHcLink), 1},
          {DynParam(kComp, 1, kDynScLcHcLink), 1},
          {DynParam(kComp, 0, kDynScLcFreq), 100.0},
          {DynParam(kComp, 1, kDynScLcFreq), 200.0}},
         hc0,
         {9000.0, 7000.0, 5000.0},
         {{hc1, 5000.0}}},
    };
    for (Case& c : cases)
    {
        // Differing twins, so that the link has something to bring along.
        c.before.insert(c.before.end(), {{comp0Threshold, -10.0},
                                         {comp1Threshold, -40.0},
                                         {comp0Type, 0},
                                         {comp1Type, 1},
                                         {DynParam(kDees, 0, kDeesType), 0},
                                         {dees1Type, 1},
                                         {DynParam(kDees, 0, kDeesWideBand), 0},
                                         {dees1WideBand, 1},
                                         {lcOn1, 1},
                                         {DynParam(kComp, 0, kDynScLcOn), 0},
                                         {hc0, 10000.0},
                                         {hc1, 10000.0}});
        Strip s, untouched;
        Prepare(s, c.before);
        Prepare(untouched, c.before);
        const std::vector<double> start = Values(s);
        s.Render(4096);
        untouched.Render(4096);

        Drag(s, c.knob, c.moves);
        EXPECT_EQ(s.plugin->UndoHistory().Count(), 1) << c.what;
        for (const auto& [index, value] : c.expected)
            EXPECT_NEAR(s.Value(index), value, 1e-6) << c.what << " " << index;
        const std::vector<double> dragged = Values(s);

        s.plugin->OnParamChange(PellanV2::kActionUndo, kUI, -1);
        EXPECT_EQ(Differences(Values(s), start), "") << c.what;
        EXPECT_EQ(s.plugin->UndoHistory().Position(), 0) << c.what;
        s.Render(48000);
        untouched.Render(48000);
        EXPECT_LT(MaxDifference(s.Render(4096, 5), untouched.Render(4096, 5)), 1e-9) << c.what;

        s.plugin->OnParamChange(PellanV2::kActionRedo, kUI, -1);
        EXPECT_EQ(Differences(Values(s), dragged), "") << c.what;
        // A second drag of the same knob is a second step, and its undo goes back to the end of the first.
        Drag(s, c.knob, {c.moves.front(), c.moves.back()});
        Drag(s, c.knob, {c.moves[1]});
        EXPECT_EQ(s.plugin->UndoHistory().Count(), 3) << c.what;
        s.plugin->OnParamChange(PellanV2::kActionUndo, kUI, -1);
        s.plugin->OnParamChange(PellanV2::kActionUndo, kUI, -1);
        EXPECT_EQ(Differences(Values(s), dragged), "") << c.what;
    }
}

// A linked fader that stops at its end loses the offset; undo gives back both faders as they were, not the offset
// rule applied backwards.
TEST(LinkUndo, AVolumeLinkAtItsEndUndoesToTheValuesBefore)
{
    Strip s;
    Prepare(s, {{kLinkInVolume, 1}, {kInVolumeL, -6.0}, {kInVolumeR, 10.0}});
    Drag(s, kInVolumeL, {-2.0, 2.0, 6.0});
    EXPECT_NEAR(s.Value(kInVolumeR), 12.0, 1e-9);
    s.plugin->OnParamChange(PellanV2::kActionUndo, kUI, -1);
    EXPECT_NEAR(s.Value(kInVolumeL), -6.0, 1e-9);
    EXPECT_NEAR(s.Value(kInVolumeR), 10.0, 1e-9);
    EXPECT_NEAR(s.plugin->Cached(kInVolumeR), 10.0, 1e-9);
    s.plugin->OnParamChange(PellanV2::kActionRedo, kUI, -1);
    EXPECT_NEAR(s.Value(kInVolumeL), 6.0, 1e-9);
    EXPECT_NEAR(s.Value(kInVolumeR), 12.0, 1e-9);
}
} // namespace
