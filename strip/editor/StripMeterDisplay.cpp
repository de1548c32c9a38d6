// The meter display update: VU needles, readouts and lamps, the clip lamp, the modules' gain-reduction meters and
// the frozen loudness-matching gain.
#include "strip/core/PellanV2.h"
#include "strip/editor/StripEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace strip;

namespace
{
constexpr double kDbPerNeper = 8.685889638065037; // 20 / ln 10
// The level matches kFloorDb: 20 * log10(6.309e-8) is about -144. Change the two together, or
// Reduction would jump where it switches from the logarithm to the floor.
constexpr double kSilentReduction = 6.309e-8;     // |1 - g| at or below this is no signal: -144 dB
constexpr double kFloorDb = -144.0;
constexpr double kLampAboveDb = 0.01;
constexpr double kFrozenGainShownAboveDb = 0.1;

// Values of the kMeterDisplayMode parameter, so the numbers are fixed by that parameter's order.
enum MeterDisplayMode
{
    kIn = 0,
    kGr = 1,
    kOut = 2,
    kInOut = 3
};

// The gain of a follower's output g in dB: 0 without reduction, negative with it.
double Reduction(double g)
{
    // g is the share taken away, so 1 - g is the gain left: g = 0 gives 0 dB and g = 0.5 gives
    // about -6.02 dB. At g = 1 nothing is left, and the threshold keeps log(0) from being
    // evaluated.
    const double rest = std::fabs(1.0 - g);
    return rest <= kSilentReduction ? kFloorDb : std::log(rest) * kDbPerNeper;
}

double LevelDb(double linear)
{
    // There is no floor here: a level of 0 gives minus infinity, which Readout prints as -INF.
    return std::log(linear) * kDbPerNeper;
}

// Each dynamics module's meter: its follower and the range shown (0 without reduction, 1 at the divisor).
struct ModuleMeter
{
    int follower;
    double lower, divisor;
};
// Row m feeds mGrMeterIdx[m] and mGrMeter2Idx[m], so the rows must keep the order of those arrays.
// A row left out would be zero-filled and make the meter divide 0 by 0.
constexpr ModuleMeter kModuleMeters[StripEditor::kNumMeterModules] = {
    {StripProcessor::kCompFollower, -15, -15},  {StripProcessor::kCompFollower + 1, -15, -15},
    {StripProcessor::kGateFollower, -72, -60},  {StripProcessor::kGateFollower + 1, -72, -60},
    {StripProcessor::kDeesFollower, -15, -15},  {StripProcessor::kDeesFollower + 1, -15, -15},
    {StripProcessor::kLimitFollower, -15, -15}, {StripProcessor::kLimitFollower + 1, -15, -15},
};
// Indexed by kMeterMode. The order must match kModeReference in StripPageLogic.cpp, so that the
// knob on show is the one whose value is subtracted here.
constexpr int kReferenceOfMode[] = {kPeakReference, kRmsReference, kEbuMlReference, kEbuSlReference, kVuReference};

void Readout(char* text, size_t size, double db)
{
    // Written as "greater than", so minus infinity and NaN also end in the -INF branch.
    if (db > kFloorDb)
        std::snprintf(text, size, "%.1lf", db);
    else
        std::snprintf(text, size, "-INF");
}
} // namespace

void StripEditor::UpdateMeterDisplay()
{
    if (!Ready()) return;
    const PellanV2& p = mPlugin;
    const StripProcessor& dsp = p.Processor();
    const bool vuShown = p.CachedInt(kDisplayConfiguration) == 0;
    const auto moduleMeters = [&](bool zero)
    {
        for (int m = 0; m < kNumMeterModules; ++m)
        {
            double v = 0.0;
            if (!zero)
            {
                const ModuleMeter& meter = kModuleMeters[m];
                const double g = dsp.FollowerOutput(meter.follower);
                const double r = std::fabs(1.0 - g) <= kSilentReduction ? meter.lower : Reduction(g);
                // The clamp works in dB, before the division. A compressor at -7.5 dB gives 0.5; a
                // gate at -30 dB also gives 0.5, because its divisor is -60.
                v = std::clamp(r, meter.lower, 0.0) / meter.divisor;
            }
            SetControlValue(mGrMeterIdx[static_cast<size_t>(m)], v);
            // A negative index means the module has no second meter. Where there is one, both
            // receive the same value.
            if (mGrMeter2Idx[static_cast<size_t>(m)] >= 0) SetControlValue(mGrMeter2Idx[static_cast<size_t>(m)], v);
        }
    };

    // Either bypass, the plug-in's own parameter or the host's, puts the meters at rest. The
    // return at the end keeps the live readings below from overwriting those values.
    if (p.CachedInt(kByPass) != 0 || p.GetBypassed())
    {
        for (const VuMeterControlIndices& vu : mVuMeterIdx)
        {
            if (vuShown)
            {
                SetControlValue(vu.needle, 0.0);
                SetControlValue(vu.secondNeedle, 0.0);
                SetText(vu.leftText, "-INF");
                SetText(vu.rightText, "-INF");
                SetText(vu.middleText, "    ");
            }
            SetControlValue(vu.lamp, 0.0);
        }
        moduleMeters(true);
        SetControlValue(mQvrnFreezeLedIdx, 0.0);
        return;
    }

    if (vuShown)
    {
        const int mode = p.CachedInt(kMeterMode);
        // An unknown mode falls back to the peak reference instead of reading past the table.
        const int referenceParam =
            mode >= 0 && mode < static_cast<int>(std::size(kReferenceOfMode)) ? kReferenceOfMode[mode] : kPeakReference;
        const double reference = p.Cached(referenceParam);
        const int display = p.CachedInt(kMeterDisplayMode);
        // Channels 0 and 1 are the input pair, 2 and 3 the output pair. IN gives {0, 1}, OUT gives
        // {2, 3} and IN/OUT gives {0, 2}, one channel from each side. The GR display computes the
        // pair but reads followers instead.
        const int channels[2] = {display == kOut ? 2 : 0, display == kOut ? 3 : (display == kInOut ? 2 : 1)};
        char text[32], middle[32];
        if (display == kGr)
            std::snprintf(middle, sizeof middle, " ");
        else
            std::snprintf(middle, sizeof middle, "%.0lf", reference);
        for (size_t m = 0; m < 2; ++m)
        {
            double a, b, c;
            if (display == kGr)
            {
                const int first = m == 0 ? StripProcessor::kTotalLeft : StripProcessor::kTotalRight;
                const int second = m == 0 ? StripProcessor::kTotalLeftHold : StripProcessor::kTotalRightHold;
                a = Reduction(dsp.FollowerOutput(first));
                b = Reduction(dsp.FollowerOutput(second));
                c = Reduction(dsp.FollowerMaximum(first));
            }
            else
            {
                const int ch = channels[m];
                // a drives the needle and the lamp, b the second needle and left text, c the right
                // text. MeterValueDb is already in dB, so only the other two pass through LevelDb.
                // A level of 0.1 (-20 dB) against a reference of -18 reads -2.
                a = LevelDb(dsp.MeterLevel(ch)) - reference;
                b = dsp.MeterValueDb(ch) - reference;
                c = LevelDb(dsp.MeterMaximumLevel(ch)) - reference;
            }
            const VuMeterControlIndices& vu = mVuMeterIdx[m];
            SetControlValue(vu.needle, p.MeterScale().MapValueToNormalized(a));
            SetControlValue(vu.secondNeedle, p.MeterScale().MapValueToNormalized(b));
            SetControlValue(vu.lamp, display != kGr && a > kLampAboveDb ? 1.0 : 0.0);
            Readout(text, sizeof text, b);
            SetText(vu.leftText, text);
            Readout(text, sizeof text, c);
            SetText(vu.rightText, text);
            SetText(vu.middleText, middle);
        }
        // IN/OUT is exempt because its right meter shows channel 2, which a mono output still has.
        // UpdateControlVisibility sets the same base and off controls, so this choice replaces its
        // result at each live VU update.
        const bool rightOff = !p.IsStereoOutput() && display != kInOut;
        if (IControl* base = Control(mVuMeterIdx[1].base)) base->Hide(rightOff);
        if (IControl* off = Control(mVuMeterIdx[1].off)) off->Hide(!rightOff);
    }

    SetControlValue(mClipLedIdx, dsp.FollowerOutput(StripProcessor::kClipper) < 1.0 ? 1.0 : 0.0);
    moduleMeters(false);

    // In mode off the gain applied is the frozen one, so that is the gain the lamp and the tooltip tell.
    const double frozen = p.Cached(kQvrnLiteGain);
    // The sign doesn't matter: a frozen gain of -3.24 dB lights the lamp and reads "-3.2 dB",
    // while 0.05 dB counts as no gain.
    const bool showFrozen = p.CachedInt(kQvrnLiteMode) == 0 && std::fabs(frozen) > kFrozenGainShownAboveDb;
    SetControlValue(mQvrnFreezeLedIdx, showFrozen ? 1.0 : 0.0);
    if (IControl* button = Control(mQvrnFreezeButtonIdx))
    {
        char tip[64];
        if (showFrozen)
            std::snprintf(tip, sizeof tip, "Freeze gain: %.1lf dB", frozen);
        else
            std::snprintf(tip, sizeof tip, "Freeze QV-RN Lite gain and set QV-RN to off");
        button->SetTooltip(tip);
    }
}
