// The peak-level history: capacity from the plot, scrolling and endless intake, the stretched dB scale, its grid and
// the readout.
#include "strip/editor/IVPeakLevelControlKr.h"
#include "tests/strip/editor/DisplayRig.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace display_rig;

namespace
{
// Feeds the peak-level control records by hand and reads back what it keeps and how it maps
// levels. PeakRig attaches the control to a DisplayRig without parameters, and a Send adds one
// column to History(), whose rows are read by index: 0 output, 1 input, 2 unity, 4 ceiling. The
// grid test switches the scale by index, and the readout test goes through the mouse.
struct PeakRig : DisplayRig
{
    PeakRig() : DisplayRig({})
    {
        peak = editor.Attach(new IVPeakLevelControlKr(kDisplayRect, "peak", MakeDisplayStyle(), false),
                             PeakLevelPoint::kTag);
    }
    void Send(float out, float in = 0.25f)
    {
        // The record is gone when Send returns, so the values the tests read later must have been
        // taken over during the message call.
        PeakLevelPoint p;
        p.ctrlTag = PeakLevelPoint::kTag;
        p.outputPeak = out;
        p.inputPeak = in;
        p.ceiling = 0.891f;
        peak->OnMsgFromDelegate(0, sizeof p, &p);
    }
    IVPeakLevelControlKr* peak = nullptr;
};
} // namespace

TEST(PeakLevel, ScrollsOnePointPerRecordAcrossThePlot)
{
    PeakRig rig;
    const auto& h = rig.peak->History();
    ASSERT_EQ(h.capacity, 434u) << "one point per unit of a 434-unit plot: 4.34 s at 10 ms a point";
    EXPECT_EQ(h.rows[2][0], 1.f) << "the unity row starts at 1";
    rig.Send(0.5f);
    rig.Send(0.75f);
    // The newest point goes into the last column and pushes the others left: 0.5 first landed at
    // 433, then 0.75 moved it to 432.
    EXPECT_EQ(h.rows[0][433], 0.75f);
    EXPECT_EQ(h.rows[0][432], 0.5f);
    EXPECT_EQ(h.rows[1][433], 0.25f);
    EXPECT_FLOAT_EQ(h.rows[4][433], 0.891f);
    // On the -48 dB scale -6.02 dB lies at ((48 - 6.02) / 48) squared of the height.
    EXPECT_NEAR(rig.peak->MapDbToPosition(20.f * std::log10(0.5f)), 0.765, 1e-3);
    EXPECT_EQ(rig.peak->MapDbToPosition(-48.f), 0.f);
    // Squaring would make (-3 / 48) positive and fold levels below the scale back into the plot;
    // unsquared, -51 dB gives -0.0625.
    EXPECT_NEAR(rig.peak->MapDbToPosition(-51.f), -3.f / 48.f, 1e-6) << "linear below the scale";
}

TEST(PeakLevel, EndlessModeHalvesKeepingPeaksAndTheUnityRowsDips)
{
    PeakRig rig;
    rig.peak->mEndless = true;
    rig.peak->ResetHistory();
    // Exactly fills the 434 columns, so no halving has happened yet. The pairs are (0.25, 0.5):
    // keeping the first of a pair, or the mean, would not give the 0.5 expected below.
    for (int i = 0; i < 434; ++i) rig.Send(i % 2 ? 0.5f : 0.25f);
    const auto& h = rig.peak->History();
    EXPECT_EQ(h.endlessPosition, 434u);
    rig.Send(0.125f);
    EXPECT_EQ(h.endlessPosition, 218u) << "halved to 217, then the new point at 217";
    EXPECT_EQ(h.rows[0][0], 0.5f) << "the larger of each pair";
    EXPECT_EQ(h.rows[0][217], 0.125f);
    EXPECT_EQ(h.rows[2][100], 1.f);
}

TEST(PeakLevel, GridLevelsOfEachScale)
{
    PeakRig rig;
    struct Case
    {
        int scale;
        std::vector<float> lines, labels;
    };
    // In these scales the spacing triples part of the way down, for example from 1 to 3 dB after
    // -6 in scale 0, and the lowest line carries no label.
    const Case cases[] = {
        {4, {-3, -6, -9, -12, -15, -18, -21, -24, -33, -42, -51}, {-3, -6, -9, -12, -15, -18, -21, -24, -33, -42}},
        {0, {-1, -2, -3, -4, -5, -6, -9, -12}, {-1, -2, -3, -4, -5, -6, -9}},
        {2, {-2, -4, -6, -8, -10, -12, -18, -24}, {-2, -4, -6, -8, -10, -12, -18}},
    };
    for (const Case& c : cases)
    {
        rig.peak->SetScale(c.scale);
        EXPECT_EQ(rig.peak->GridLevels(0), c.lines) << c.scale;
        EXPECT_EQ(rig.peak->GridLevels(1), c.labels) << c.scale;
    }
    rig.peak->SetScale(7);
    EXPECT_TRUE(rig.peak->GridLevels(0).empty()) << "another index draws no grid";
}

TEST(PeakLevel, ReadoutStaysInsideThePlotAndReadsTheStretchedScale)
{
    PeakRig rig;
    const IRECT& p = rig.peak->PlotRect();
    rig.editor.g->OnMouseDown(kDisplayRect.R - 30.f, p.T + 0.75f * p.H(),
                              IMouseMod(true)); // 30 from the control's edge
    EXPECT_TRUE(rig.peak->ReadoutVisible());
    EXPECT_NEAR(rig.peak->ReadoutBox().MW(), p.R - 27.f, 1e-4);
    // Reads the scale backwards: position 0.25 has the root 0.5, and half of the 48 dB range above
    // -48 dB is -24 dB.
    EXPECT_NEAR(rig.peak->ReadoutLevel(), -48.f + 48.f * 0.5f, 1e-3) << "a quarter of the height is sqrt(0.25)";
    rig.editor.g->OnMouseUp(p.R - 30.f, p.T, IMouseMod(true));
    EXPECT_FALSE(rig.peak->ReadoutVisible());
}
