// A tone through the plug-in shows at its frequency and level in the spectrum, with its period in the oscilloscope,
// at its level in the peak history and on its mark on the VU meter.
#include "framework/graphics/ITextControl.h"
#include "strip/editor/IVPeakLevelControlKr.h"
#include "strip/editor/IVScopeControlKrExt.h"
#include "strip/editor/IVSpectrumControlKr.h"
#include "tests/strip/editor/EditorRig.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace strip;

namespace
{
constexpr double kRates[] = {44100.0, 48000.0, 96000.0};
}

TEST(Tone, SpectrumShowsItAtItsFrequencyAndLevel)
{
    for (double rate : kRates)
    {
        EditorRig rig(rate);
        rig.Set(kDisplayConfiguration, 2);
        auto* spectrum = dynamic_cast<IVSpectrumControlKr*>(rig.g->GetControlWithTag(SpectrumFrame::kTag));
        ASSERT_NE(spectrum, nullptr);
        ASSERT_TRUE(spectrum->mShowTrace[2]) << "the output is shown by default";
        const double amplitude = 0.5, frequency = 1000.0;
        rig.RenderSine(1.0, frequency, amplitude);
        const float* peak = spectrum->Analysis().Peak(2);
        int top = 0;
        for (int j = 1; j < IVSpectrumControlKr::kBins; ++j)
            if (peak[j] > peak[top]) top = j;
        // The display's bins run from 0 to half the rate over 4095 steps.
        EXPECT_NEAR(top * spectrum->BinHz(), frequency, spectrum->BinHz()) << rate;
        // A sine of amplitude A reads 20 log10(A / 2) + 10.5 dB.
        EXPECT_NEAR(20.0 * std::log10(peak[top]), 20.0 * std::log10(amplitude / 2) + 10.5, 0.5) << rate;
    }
}

TEST(Tone, OscilloscopeShowsItsPeriodOnTheHostsTimeAxis)
{
    for (double rate : kRates)
    {
        EditorRig rig(rate);
        rig.Set(kDisplayConfiguration, 1);
        rig.Set(kScopeLoopLength, 20.0);
        auto* scope = dynamic_cast<IVScopeControlKrExt*>(rig.g->GetControlWithTag(ScopeFrame::kTag));
        ASSERT_NE(scope, nullptr);
        rig.RenderSine(0.3, 1000.0, 0.5);
        EXPECT_NEAR(scope->TimeEnd(), 20.f, 0.1f) << rate;
        // Upward zero crossings of the output over the last complete sweep: one per millisecond of the time axis.
        std::vector<int> crossings;
        for (int i = 1; i < scope->SweepLength(); ++i)
            if (scope->HistoryValue(2, i - 1, true) < 0.f && scope->HistoryValue(2, i, true) >= 0.f)
                crossings.push_back(i);
        ASSERT_GE(crossings.size(), 10u) << rate;
        const double pointsPerPeriod =
            static_cast<double>(crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
        const double msPerPoint = scope->TimeEnd() / scope->SweepLength();
        EXPECT_NEAR(pointsPerPeriod * msPerPoint, 1.0, 0.02)
            << rate << " sweep " << scope->SweepLength() << " crossings " << crossings.size();
        float largest = 0.f;
        for (int i = 0; i < scope->SweepLength(); ++i) largest = std::max(largest, scope->HistoryValue(2, i, true));
        EXPECT_NEAR(largest, 0.5f, 0.01f);
    }
}

// The shortest sweeps make the most records; an idle tick only every 100 ms still loses none of their points, at
// the common rates and at 192 kHz. Consecutive samples of a sine obey x[i + 1] = 2 cos(w) x[i] - x[i - 1]; a lost
// record breaks the rule where the sweep resumes.
TEST(Tone, OscilloscopeLosesNoPointsOverALongIdleGap)
{
    struct Case
    {
        double rate, loopMs;
    };
    for (const Case c : {Case{44100.0, 20.0}, Case{44100.0, 10.0}, Case{192000.0, 10.0}})
    {
        EditorRig rig(c.rate);
        rig.Set(kDisplayConfiguration, 1);
        rig.Set(kScopeLoopLength, c.loopMs);
        auto* scope = dynamic_cast<IVScopeControlKrExt*>(rig.g->GetControlWithTag(ScopeFrame::kTag));
        ASSERT_NE(scope, nullptr);
        const double w = 2.0 * M_PI * 997.0 / c.rate;
        const int gap = static_cast<int>(0.1 * c.rate);
        std::vector<double> l(static_cast<size_t>(gap)), sc(l.size(), 0.0), ol(l.size()), orr(l.size());
        for (int tick = 0; tick < 6; ++tick)
        {
            for (int i = 0; i < gap; ++i) l[static_cast<size_t>(i)] = 0.5 * std::sin(w * (tick * gap + i));
            for (int done = 0; done < gap; done += EditorRig::kBlock)
            {
                const int n = std::min(EditorRig::kBlock, gap - done);
                sample* in[3] = {l.data() + done, l.data() + done, sc.data() + done};
                sample* out[2] = {ol.data() + done, orr.data() + done};
                rig.plugin->ProcessBlock(in, out, n);
            }
            rig.plugin->OnIdle();
        }
        ASSERT_EQ(scope->SweepLength(), static_cast<int>(c.loopMs / 1000.0 * c.rate));
        // The input trace over the last complete sweep and on into the current one up to the write position.
        std::vector<float> trace;
        trace.reserve(static_cast<std::size_t>(scope->SweepLength()) + static_cast<std::size_t>(scope->WritePos()));
        for (int i = 0; i < scope->SweepLength(); ++i) trace.push_back(scope->HistoryValue(0, i, true));
        for (int i = 0; i < scope->WritePos(); ++i) trace.push_back(scope->HistoryValue(0, i, false));
        ASSERT_GT(trace.size(), 100u);
        float worst = 0.f;
        for (size_t i = 1; i + 1 < trace.size(); ++i)
            worst = std::max(worst,
                             std::fabs(trace[i + 1] - static_cast<float>(2.0 * std::cos(w)) * trace[i] + trace[i - 1]));
        EXPECT_LT(worst, 1e-5f) << c.rate << " Hz, " << c.loopMs << " ms";
    }
}

TEST(Tone, PeakHistoryAndVuMeterShowItsLevel)
{
    EditorRig rig;
    rig.Set(kDisplayConfiguration, 3);
    auto* peak = dynamic_cast<IVPeakLevelControlKr*>(rig.g->GetControlWithTag(PeakLevelPoint::kTag));
    ASSERT_NE(peak, nullptr);
    rig.RenderSine(0.5, 1000.0, 0.5);
    const auto& h = peak->History();
    EXPECT_NEAR(h.rows[0][h.capacity - 1], 0.5f, 0.005f) << "output";
    EXPECT_NEAR(h.rows[1][h.capacity - 1], 0.5f, 0.005f) << "input";

    // "VU" with its reference at -18 dBFS: a sine of -18 dBFS (its peak, the digital sine level) sits on the 0 mark.
    rig.Set(kDisplayConfiguration, 0);
    ASSERT_EQ(rig.Value(kMeterMode), 4);
    ASSERT_EQ(rig.Value(kVuReference), -18.0);
    rig.RenderSine(3.0, 1000.0, std::pow(10.0, -18.0 / 20.0));
    const auto& vu = rig.editor->VuMeter(0);
    const ShapeLinearCustom& scale = rig.plugin->MeterScale();
    const double needle = rig.Control(vu.needle)->GetValue();
    EXPECT_GT(needle, scale.MapValueToNormalized(-0.5));
    EXPECT_LT(needle, scale.MapValueToNormalized(0.5));
    EXPECT_EQ(std::string(dynamic_cast<ITextControl*>(rig.Control(vu.middleText))->GetStr()), "-18");
}
