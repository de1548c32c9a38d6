// The spectrum analyser: its analysis against a direct transform, its ballistics, its windows and grid, the
// equaliser curve's opening call, and the mouse.
#include "strip/editor/IVSpectrumControlKr.h"
#include "tests/strip/editor/DisplayRig.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace display_rig;

namespace
{
// Checks the spectrum analyser at two levels. The SpectrumAnalysis tests feed sine records
// straight into the analysis and compare its averages, peaks and follower coefficients with values
// worked out independently. The Spectrum tests attach the control through SpectrumRig, set its
// parameters under these indices or use the mouse, paint, and then read the visible windows,
// labels and curve. Painting comes before those readings because the display values are brought up
// to date there.
enum
{
    kOffsetFreq = 0,
    kZoomFreq = 1,
    kOffsetMag = 2,
    kZoomMag = 3,
    kZoomEq = 4
};

struct SpectrumRig : DisplayRig
{
    explicit SpectrumRig(IVSpectrumControlKr::EqResponse eq = nullptr)
        : DisplayRig({{kOffsetFreq, 0, 0, 100},
                      {kZoomFreq, 100, 1, 100},
                      {kOffsetMag, 0, 0, 100},
                      {kZoomMag, 100, 1, 100},
                      {kZoomEq, 100, 1, 100}})
    {
        spectrum =
            editor.Attach(new IVSpectrumControlKr(kDisplayRect, {kOffsetFreq, kZoomFreq, kOffsetMag, kZoomMag, kZoomEq},
                                                  std::move(eq), "spectrum", MakeDisplayStyle(), true, false, 44100.f),
                          SpectrumFrame::kTag);
        spectrum->mShowTrace[0] = true;
    }
    IVSpectrumControlKr* spectrum = nullptr;
};

// Record n of a continuous signal: trace 0 the sine, traces 1 and 2 silent.
std::unique_ptr<SpectrumFrame> SineRecord(int n, double cyclesPerSample, double amplitude, float rate = 44100.f)
{
    auto r = std::make_unique<SpectrumFrame>();
    r->ctrlTag = SpectrumFrame::kTag;
    r->sampleRate = rate;
    // The phase counts on from record to record through n * kSize + i, so consecutive records join
    // without a jump that would spread the tone over other bins.
    for (int i = 0; i < SpectrumFrame::kSize; ++i)
        r->samples[0][i] =
            static_cast<float>(amplitude * std::sin(2.0 * M_PI * cyclesPerSample * (n * SpectrumFrame::kSize + i)));
    return r;
}
} // namespace

TEST(SpectrumAnalysis, SettledSpectrumMatchesADirectTransformOfTheWindowedSamples)
{
    SpectrumAnalysis a(44100.f);
    const std::array<bool, 3> shown{true, false, false};
    // Exactly 372 cycles fit into 8192 samples, so the tone falls on the centre of bin 372 and not
    // between two bins.
    const int bin = 372;
    const double cycles = bin / 8192.0;
    constexpr int kRecords = 160; // the averaging settles (0.878 to the 160th is below 1e-9)
    for (int n = 0; n < kRecords; ++n)
    {
        auto r = SineRecord(n, cycles, 1.0);
        ASSERT_TRUE(a.Intake(r.get(), sizeof *r, shown));
    }
    // Oracle: the DFT of the last 8192 samples times the window, evaluated directly at a few bins.
    const float* w = a.Window();
    double sum = 0.0;
    for (int i = 0; i < 8192; ++i) sum += w[i];
    EXPECT_NEAR(sum, 1.0, 1e-5) << "the window sums to one";
    // Takes the tone's bin with both neighbours, where the window spreads it, and bins far away,
    // where next to nothing may remain.
    for (int j : {0, 100, bin - 1, bin, bin + 1, 2000})
    {
        // The exponent is positive here. For real samples the sign merely conjugates the sum, and
        // the comparison uses its magnitude.
        std::complex<double> x = 0.0;
        for (int i = 0; i < 8192; ++i)
            x += w[i] * std::sin(2.0 * M_PI * cycles * i) * std::polar(1.0, 2.0 * M_PI * j * i / 8192.0);
        const double expected = std::abs(x) * a.MagGain();
        // The relative part serves the strong bins; the fixed 1e-5 serves those where the expected
        // value is almost zero and a ratio would mean nothing.
        EXPECT_NEAR(a.Average(0)[j], expected, 1e-5 + 1e-3 * expected) << "bin " << j;
    }
    // With a window that sums to one, a sine of amplitude 1 gives 0.5 in its bin, or -6.02 dB; the
    // gain of 10.5 dB lifts that to about 4.5 dB.
    EXPECT_NEAR(a.Peak(0)[bin], 0.5 * std::pow(10.0, 10.5 / 20.0), 2e-3) << "a full-scale sine shows at +4.5 dB";
    EXPECT_EQ(a.Peak(1)[bin], 0.f) << "traces not shown are not analysed";
}

TEST(SpectrumAnalysis, BallisticsFollowTheRateAndTheSpeed)
{
    SpectrumAnalysis a(44100.f);
    struct Case
    {
        float speedMs, coefficient;
    };
    // The coefficients fit 10^(-1 / (s * k)), with s the speed in seconds and k = rate / 200,
    // which is 220.5 here: 10 ms gives 10^(-1 / 2.205) = 0.352. The 80 ms case must stay last,
    // since the check at 48 kHz below counts on that speed still being set.
    for (const Case& c : {Case{10.f, 0.352f}, Case{50.f, 0.812f}, Case{100.f, 0.901f}, Case{80.f, 0.878f}})
    {
        a.SetupBallistics(c.speedMs);
        EXPECT_NEAR(a.AverageFollower().attack, c.coefficient, 1e-3) << c.speedMs;
        EXPECT_EQ(a.AverageFollower().release, a.AverageFollower().attack);
    }
    EXPECT_NEAR(a.PeakFollower().release, 0.949f, 1e-3);
    EXPECT_EQ(a.PeakFollower().attack, 0.f);

    // A record at 48 kHz re-runs the set-up: k = 240.
    auto r = SineRecord(0, 0.01, 0.5, 48000.f);
    a.Intake(r.get(), sizeof *r, {true, false, false});
    EXPECT_EQ(a.Rate(), 48000.f);
    // The new rate alone moves the coefficient from 0.878 to 10^(-1 / 19.2), about 0.887, so the
    // same 80 ms now spans more steps.
    EXPECT_NEAR(a.AverageFollower().attack, std::pow(10.f, -1.f / (0.08f * 240.f)), 1e-6);

    // A record without data refreshes nothing but the first halves; a short one keeps the held record.
    SpectrumFrame none;
    EXPECT_FALSE(a.Intake(&none, sizeof none, {true, false, false}));
    EXPECT_FALSE(a.Intake(r.get(), 16, {true, false, false}));
}

TEST(SpectrumAnalysis, SlowAveragingFallsBelowATenthAfter23Records)
{
    SpectrumAnalysis::Follower f{0.901f, 0.901f, 0, 0, SpectrumAnalysis::Follower::kIdle};
    EXPECT_EQ(f.Follow(0.5f, 0.f), 0.5f) << "held until the first rise";
    // The call is made for its effect on the follower's state, which leaves idle with this rise.
    // Its result is multiplied away so that the fall starts from exactly 1.
    float y = f.Follow(0.f, 1.f) * 0.f + 1.f; // risen to 1
    int records = 0;
    // The limit of 100 ends the loop, and fails the test, if the follower stays in its hold.
    while (y >= 0.1f && records < 100)
    {
        y = f.Follow(y, 0.f);
        ++records;
    }
    // The first fall only leaves the hold (counter 1 > hold 0) and already releases.
    EXPECT_EQ(records, 23);
}

// Without the painting after a zoom change, the label counts would still be those of the former
// window.
TEST(Spectrum, DefaultWindowsAndTheLabelsThatZoomAdds)
{
    SpectrumRig rig;
    rig.editor.g->Paint();
    EXPECT_NEAR(rig.spectrum->FreqVisMin(), 10.f, 1e-3);
    EXPECT_NEAR(rig.spectrum->FreqVisMax(), 20000.f, 0.5f);
    EXPECT_EQ(rig.spectrum->MagVisMin(), -140.f);
    EXPECT_EQ(rig.spectrum->MagVisMax(), 0.f);
    // Over 140 dB with both ends included, 15 lines stand 10 dB apart and 8 labels 20 dB apart.
    EXPECT_EQ(rig.spectrum->MagLines().size(), 15u);
    EXPECT_EQ(rig.spectrum->MagLabels().size(), 8u);
    EXPECT_EQ(rig.spectrum->FreqLabels().size(), 9u);
    struct Case
    {
        double zoomFreq;
        size_t labels;
    };
    for (const Case& c : {Case{30, 15}, Case{10, 27}})
    {
        rig.editor.plugin.GetParam(kZoomFreq)->Set(c.zoomFreq);
        // The control got its parameters in index order, so kZoomFreq serves both as the
        // parameter's index and as the control's value index. Reordering one list without the
        // other would set the wrong value.
        rig.spectrum->SetValueFromDelegate(rig.editor.plugin.GetParam(kZoomFreq)->GetNormalized(), kZoomFreq);
        rig.editor.g->Paint();
        EXPECT_EQ(rig.spectrum->FreqLabels().size(), c.labels);
    }
    // Offset mag 100 % shows the bottom of the scale.
    rig.spectrum->SetValueClamped(50.f, kZoomMag);
    // The zoom of 50 above matters: at 100 the whole scale is in view, and -140 dB would be at the
    // bottom whatever the offset.
    rig.spectrum->SetValueClamped(100.f, kOffsetMag);
    rig.editor.g->Paint();
    EXPECT_NEAR(rig.spectrum->MagVisMin(), -140.f, 1e-3);
}

TEST(Spectrum, TiltTurnsAboutOneKilohertz)
{
    SpectrumRig rig;
    rig.editor.g->Paint();
    const float at1k = rig.spectrum->LevelY(0.1f, 1000.f);
    rig.spectrum->mTilt = 3.f;
    // Turns distances on the plot into decibels, valid while the default 140 dB window is in view.
    const float dBperUnit = 140.f / rig.spectrum->PlotRect().H();
    EXPECT_NEAR(rig.spectrum->LevelY(0.1f, 1000.f), at1k, 1e-3);
    // Vertical positions grow downwards, so a higher level has the smaller y. One octave above 1
    // kHz the tilt of 3 raises the level by 3 dB, and one octave below it lowers it by 3 dB.
    EXPECT_NEAR((at1k - rig.spectrum->LevelY(0.1f, 2000.f)) * dBperUnit, 3.f, 1e-3);
    EXPECT_NEAR((rig.spectrum->LevelY(0.1f, 500.f) - at1k) * dBperUnit, 3.f, 1e-3);
}

TEST(Spectrum, TheCurveOpensOnTheNewestDesignsAndDrawsTheResponse)
{
    // Declared before the rig, which holds a callback that refers to this vector, so it is
    // destroyed after the rig.
    std::vector<float> calls;
    // A response with a known shape: 6 dB per decade above 100 Hz.
    auto eq = [&](float f, float rate, int mode)
    {
        calls.push_back(f);
        EXPECT_EQ(rate, 44100.f);
        EXPECT_EQ(mode, 3);
        return f > 100.f ? 6.f * std::log10(f / 100.f) : 0.f;
    };
    SpectrumRig rig(eq);
    rig.spectrum->mShowEQ = true;
    rig.spectrum->mSignalMode = 3;
    rig.spectrum->SetDirty(false);
    rig.editor.g->Paint();
    const int width = static_cast<int>(rig.spectrum->PlotRect().W());
    // One call per column plus the opening one. The count also relies on this being the first
    // paint, as a second would append its calls to the same vector.
    ASSERT_EQ(calls.size(), static_cast<size_t>(width + 1));
    EXPECT_LT(calls.front(), 0.f) << "the opening call comes first";
    for (size_t c = 1; c < calls.size(); ++c) EXPECT_GT(calls[c], 0.f);
    const IRECT& p = rig.spectrum->PlotRect();
    for (int c : {0, width / 2, width - 1})
    {
        // Skips the opening call, so column c is found at index c + 1.
        const float f = calls[static_cast<size_t>(c) + 1];
        const float expected = f > 100.f ? 6.f * std::log10(f / 100.f) : 0.f;
        // The curve has a scale of its own, from -70 to +70 dB at full zoom with 0 dB at half
        // height; a response of 6 dB lies at 76 / 140 of the height.
        EXPECT_NEAR(rig.spectrum->EqCurveY(c), p.B - (expected + 70.f) / 140.f * p.H(), 1e-3);
    }
}

TEST(Spectrum, WheelZoomsInsideTheRangeOnlyAndCtrlClickResets)
{
    SpectrumRig rig;
    rig.editor.g->Paint();
    const IRECT strip = rig.spectrum->FreqAxisRect();
    const float x = strip.MW(), y = strip.MH();
    rig.editor.g->OnMouseMove(x, y, IMouseMod());
    // Zoom already stands at its upper limit of 100, so this direction has nowhere to go, while
    // the opposite one takes a step of 4.
    rig.editor.g->OnMouseWheel(x, y, IMouseMod(), -1.f);
    EXPECT_NEAR(rig.Param(kZoomFreq), 100.0, 1e-6) << "a step out of the range is ignored";
    rig.editor.g->OnMouseWheel(x, y, IMouseMod(), 1.f);
    EXPECT_NEAR(rig.Param(kZoomFreq), 96.0, 1e-4);
    rig.editor.g->OnMouseDown(x, y, IMouseMod(true, false, false, true));
    rig.editor.g->OnMouseUp(x, y, IMouseMod(true));
    EXPECT_NEAR(rig.Param(kZoomFreq), 100.0, 1e-4);

    // A press on the plot shows the readouts until the release.
    const IRECT& p = rig.spectrum->PlotRect();
    rig.editor.g->OnMouseMove(p.MW(), p.T + 10.f, IMouseMod());
    rig.editor.g->OnMouseDown(p.MW(), p.T + 10.f, IMouseMod(true));
    EXPECT_TRUE(rig.spectrum->ReadoutShown());
    rig.editor.g->OnMouseUp(p.MW(), p.T + 10.f, IMouseMod(true));
    EXPECT_FALSE(rig.spectrum->ReadoutShown());
}
