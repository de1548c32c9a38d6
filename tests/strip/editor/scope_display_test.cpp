// The oscilloscope: its time base at the host's rate, sweeps and repositioning, the time grid and the mouse zoom.
#include "strip/editor/IVScopeControlKrExt.h"
#include "tests/strip/editor/DisplayRig.h"

#include <gtest/gtest.h>
#include <memory>

using namespace display_rig;

namespace
{
// Sends hand-made records to the oscilloscope control and checks its time base, its two kept
// sweeps, its grid marks and its mouse zoom. ScopeRig registers three parameters under these
// indices, attaches the control and keeps a pointer to it. Send delivers points whose values tell
// their channel and place, so a history value can be traced back to the record it came from;
// Reposition delivers a record that sets nothing but the write position.
enum
{
    kOffset = 0,
    kZoom = 1,
    kMag = 2
};

struct ScopeRig : DisplayRig
{
    explicit ScopeRig(float rate = 44100.f)
        : DisplayRig({{kOffset, 0, 0, 100}, {kZoom, 100, 0.1, 100}, {kMag, 100, 1, 150}})
    {
        scope = editor.Attach(
            new IVScopeControlKrExt(kDisplayRect, kOffset, kZoom, kMag, "scope", MakeDisplayStyle(), true, false, rate),
            ScopeFrame::kTag);
        for (int c = 0; c < 3; ++c) scope->mShowTrace[static_cast<size_t>(c)] = true;
    }
    // A data record of n points per channel, channel c's point p = base + c + p / 1000.
    void Send(int n, int pointsPerSweep, float decimation = 1.f, float base = 0.f)
    {
        auto r = std::make_unique<ScopeFrame>();
        r->ctrlTag = ScopeFrame::kTag;
        // The whole point array is filled below, but just the first n points are declared as data,
        // so a value from beyond n in the history would betray an overrun.
        r->pointCount = n;
        r->sweepSamples = pointsPerSweep;
        r->decimation = decimation;
        for (int c = 0; c < ScopeFrame::kChannels; ++c)
            for (int p = 0; p < ScopeFrame::kMaxPoints; ++p)
                r->points[c][p] = base + static_cast<float>(c) + static_cast<float>(p) / 1000.f;
        scope->OnMsgFromDelegate(0, sizeof(ScopeFrame), r.get());
    }
    void Reposition(int position)
    {
        ScopeFrame r;
        r.writePosition = position;
        scope->OnMsgFromDelegate(0, sizeof r, &r);
    }
    IVScopeControlKrExt* scope = nullptr;
};
} // namespace

TEST(Scope, TheTimeAxisFollowsTheHostRate)
{
    struct Case
    {
        float rate;
        int pointsPerSweep;
        float decimation;
        int sweepLength;
        float timeEndMs;
    };
    // The time is sweep length times decimation over rate: 12000 points, each standing for 4
    // samples, at 48 kHz are 1000 ms. The last case asks for 10 points and gets 44, so very short
    // sweeps are lengthened, and the time end follows the longer length at about 0.998 ms.
    for (const Case& c : {Case{44100.f, 22050, 1.f, 22050, 500.f}, Case{48000.f, 24000, 1.f, 24000, 500.f},
                          Case{96000.f, 9600, 1.f, 9600, 100.f}, Case{48000.f, 12000, 4.f, 12000, 1000.f},
                          Case{44100.f, 10, 1.f, 44, 44.f / 44100.f * 1000.f}})
    {
        ScopeRig rig(c.rate);
        rig.Send(100, c.pointsPerSweep, c.decimation);
        EXPECT_EQ(rig.scope->SweepLength(), c.sweepLength) << c.rate << " " << c.pointsPerSweep;
        EXPECT_NEAR(rig.scope->TimeEnd(), c.timeEndMs, 1e-3) << c.rate << " " << c.pointsPerSweep;
    }
    // A rate that changes while open re-derives the time base of the sweep already known.
    ScopeRig rig(44100.f);
    rig.Send(100, 24000);
    // The known sweep of 24000 points lasted about 544.2 ms at 44.1 kHz; at 48 kHz it lasts 500
    // ms, without a new record arriving.
    rig.scope->SetSampleRate(48000.f);
    EXPECT_NEAR(rig.scope->TimeEnd(), 500.f, 1e-3);
}

TEST(Scope, MillisecondGridAndPartsOfTheSweep)
{
    ScopeRig rig;
    rig.Send(10, 22050);
    rig.scope->mTimeScale = 0;
    const auto ms = rig.scope->TimeGridMarks();
    // 22050 points at 44.1 kHz are 500 ms. Marks stand every 50 ms, and the two ends, 0 and 500,
    // get none, which leaves 9.
    ASSERT_EQ(ms.size(), 9u);
    EXPECT_EQ(ms.front().label, "50.0");
    EXPECT_EQ(ms.back().label, "450.0");
    rig.scope->mTimeScale = 3;
    const auto quarters = rig.scope->TimeGridMarks();
    // Four parts have three inner borders, labelled by their number and not by a time.
    ASSERT_EQ(quarters.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(quarters[i].fraction, 0.25f * static_cast<float>(i + 1), 1e-6);
        EXPECT_EQ(quarters[i].label, std::to_string(i + 1));
    }
}

TEST(Scope, SweepsWrapIntoThePreviousOneAndRepositioningOnlyMovesTheCursor)
{
    ScopeRig rig;
    rig.Send(30, 50); // a sweep of 50 points
    ASSERT_EQ(rig.scope->SweepLength(), 50);
    // The first record filled 0 to 29. Of this one, points 0 to 19 fill 30 to 49 and complete the
    // sweep, and points 20 to 29 go to 0 to 9 of the next, which leaves the write position at 10.
    rig.Send(30, 50, 1.f, 10.f);
    EXPECT_EQ(rig.scope->WritePos(), 10);
    // Points 20..29 of the second record started the new sweep at 0; the previous sweep holds the full first one.
    EXPECT_FLOAT_EQ(rig.scope->HistoryValue(2, 0, false), 12.020f);
    // The last argument picks the previous sweep. Its end holds point 19 of the second record, 10
    // + 2 + 0.019, while position 29 still holds the first record's last point.
    EXPECT_FLOAT_EQ(rig.scope->HistoryValue(2, 49, true), 12.019f);
    EXPECT_FLOAT_EQ(rig.scope->HistoryValue(2, 29, true), 2.029f);

    // Painting first settles pending drawing, so the count taken next rises only if something
    // later asks for a redraw.
    rig.editor.g->Paint();
    const long draws = rig.editor.g->NControlDraws();
    rig.Reposition(100);
    EXPECT_EQ(rig.scope->WritePos(), 49) << "clamped to the sweep";
    ScopeFrame empty; // decimation -1: no data
    rig.scope->OnMsgFromDelegate(0, sizeof empty, &empty);
    rig.scope->OnMsgFromDelegate(1, sizeof empty, &empty);
    rig.editor.g->Paint();
    EXPECT_EQ(rig.editor.g->NControlDraws(), draws) << "neither record redraws";
    // The records without data leave the cursor where the repositioning put it.
    EXPECT_EQ(rig.scope->WritePos(), 49);
}

TEST(Scope, MouseZoomsTheTimeAxisAboutThePointerAndWritesTheParameters)
{
    ScopeRig rig;
    rig.Send(10, 22050);
    const IRECT strip = rig.scope->TimeAxisRect();
    ASSERT_GT(strip.H(), 0.f);
    const float x = strip.L + 0.25f * strip.W(), y = strip.MH();
    rig.editor.g->OnMouseMove(x, y, IMouseMod());
    // The pointer stands a quarter along the strip, so the time under it is the visible start plus
    // a quarter of the visible span. Zooming shrinks the span, so the start has to move too for
    // this sum to stay the same.
    const float before = rig.scope->VisibleStart() + 0.25f * (rig.scope->VisibleEnd() - rig.scope->VisibleStart());
    rig.editor.g->OnMouseWheel(x, y, IMouseMod(), 1.f);
    EXPECT_NEAR(rig.Param(kZoom), 80.0, 1e-4);
    rig.editor.g->Paint(); // takes the parameters over
    const float after = rig.scope->VisibleStart() + 0.25f * (rig.scope->VisibleEnd() - rig.scope->VisibleStart());
    EXPECT_NEAR(after, before, 0.5f) << "the time under the pointer stays";

    // The fourth argument is the control key. Such a click puts zoom and offset back to the
    // defaults given to the rig, 100 and 0.
    rig.editor.g->OnMouseDown(x, y, IMouseMod(true, false, false, true));
    rig.editor.g->OnMouseUp(x, y, IMouseMod(true));
    EXPECT_NEAR(rig.Param(kZoom), 100.0, 1e-4);
    EXPECT_NEAR(rig.Param(kOffset), 0.0, 1e-4);
}
