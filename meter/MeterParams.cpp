// The meter's parameter rows, named-parameter table and factory presets.
#include "meter/MeterParams.h"

namespace meter
{

namespace
{

// An enum parameter's value is the position of its label, so the order of these lists is part of
// the stored meaning: appending a label also needs a higher maximum in the row that uses the list.
constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kLayouts[] = {"Single", "Dual"};
// Same order as MeterMode, since the value is used as that enum: the row's default of 5 is "VU"
// and MeterMode::Vu.
constexpr const char* kModes[] = {"Peak", "RMS", "RMS+3dB", "EBU ML", "EBU SL", "VU", "PPM"};
constexpr const char* kThemes[] = {"White", "Classic", "Black", "Retro", "Deluxe"};
constexpr const char* kRedNeedle[] = {"Off", "Max", "Current"};
// ProcessSingle tests these positions as plain numbers: 3 and 4 switch to mid and side, and 1 and
// 3 leave the second signal at unity gain.
constexpr const char* kProcessing[] = {"Stereo", "Left", "Right", "Mid", "Side"};
constexpr const char* kProcessing1[] = {"Left/Right", "Mid/Side"};
constexpr const char* kLedModes[] = {"Meter 0", "Digital peak"};
constexpr const char* kFixedScales[] = {"50%",  "75%",  "100%", "125%", "150%", "175%", "200%", "225%",
                                        "250%", "275%", "300%", "325%", "350%", "375%", "400%"};

// Only rows marked with this are closed to automation. The group does not decide it: the theme and
// red needle rows are in "GUI" too, yet carry kFlagsNone.
constexpr int kNoAuto = kFlagCannotAutomate;
using T = EParamType;

// "FPS" keeps a default above its range on purpose: nothing applies it, the editor always runs at 120 frames.
const ParamRow kRows[] = {
    {kGuiScale, "kGuiScale", "GUI Scale", T::Double, 1.0, 0.5, 4.0, 0.01, "", kNoAuto, "GUI"},
    {kToggleTooltips, "kToggleTooltips", "Toggle Tooltips", T::Enum, 1, 0, 1, 1, "", kNoAuto, "GUI", EShape::Linear,
     1.0, kOffOn},
    {kGuiLayout, "kGuiLayout", "GUI Layout", T::Enum, 1, 0, 1, 1, "", kNoAuto, "GUI", EShape::Linear, 1.0, kLayouts},
    {kMeterMode, "kMeterMode", "Meter Mode", T::Enum, 5, 0, 6, 1, "", kFlagsNone, "Meter", EShape::Linear, 1.0, kModes},
    {kButtonOnOff, "kButtonOnOff", "Button Off/On", T::Enum, 1, 0, 1, 1, "", kFlagsNone, "GUI", EShape::Linear, 1.0,
     kOffOn},
    {kReadoutOnOff, "kReadoutOnOff", "Readout Off/On", T::Enum, 1, 0, 1, 1, "", kFlagsNone, "GUI", EShape::Linear, 1.0,
     kOffOn},
    {kTheme, "kTheme", "Theme", T::Enum, 0, 0, 4, 1, "", kFlagsNone, "GUI", EShape::Linear, 1.0, kThemes},
    {kRedNeedleMode, "kRedNeedleMode", "Red Needle Mode", T::Enum, 2, 0, 2, 1, "", kFlagsNone, "GUI", EShape::Linear,
     1.0, kRedNeedle},
    {kPreGainLeft, "kPreGainLeft", "PreGain Left", T::Double, 0, -36, 36, 0.1, "dB", kFlagMeta, "Processing"},
    {kPreGainRight, "kPreGainRight", "PreGain Right", T::Double, 0, -36, 36, 0.1, "dB", kFlagMeta, "Processing"},
    {kProcessingMode, "kProcessingMode", "Processing Mode", T::Enum, 0, 0, 4, 1, "", kFlagsNone, "Meter",
     EShape::Linear, 1.0, kProcessing},
    {kProcessingMode1, "kProcessingMode1", "Processing Mode1", T::Enum, 0, 0, 1, 1, "", kFlagsNone, "Meter",
     EShape::Linear, 1.0, kProcessing1},
    {kReset, "kReset", "Reset", T::Int, 0, 0, 1, 1, "", kFlagsNone, "Meter"},
    {kRefLevelPeak, "kRefLevelPeak", "RefLevel Peak", T::Double, 0, -36, 0, 1, "dB", kFlagsNone, "Meter"},
    {kRefLevelEbu, "kRefLevelEBU", "RefLevel EBU", T::Double, -23, -36, 0, 1, "dB", kFlagsNone, "Meter"},
    {kRefLevelRms, "kRefLevelRMS", "RefLevel RMS", T::Double, -12, -36, 0, 1, "dB", kFlagsNone, "Meter"},
    {kRefLevelVu, "kRefLevelVU", "RefLevel VU", T::Double, -18, -36, 0, 1, "dB", kFlagsNone, "Meter"},
    {kRefLevelPpm, "kRefLevelPPM", "RefLevel PPM", T::Double, -18, -36, 0, 1, "dB", kFlagsNone, "Meter"},
    {kDelay, "kDelay", "Delay", T::Double, 0, 0, 1000, 1, "ms", kFlagsNone, "Meter"},
    {kFps, "kFps", "FPS", T::Double, 120, 1, 100, 0.1, "", kNoAuto, "Not Used"},
    {kGainLink, "kGainLink", "Gain Link", T::Enum, 1, 0, 1, 1, "", kFlagsNone, "Processing", EShape::Linear, 1.0,
     kOffOn},
    {kGainMatch, "kGainMatch", "GainMatch", T::Int, 0, 0, 1, 1, "", kFlagsNone, "Meter"},
    {kOnlineUpdateCheck, "kOnlineUpdateCheck", "Online Update Check", T::Enum, 1, 0, 1, 1, "", kNoAuto, "GUI",
     EShape::Linear, 1.0, kOffOn},
    {kShowConfigPage, "kShowConfigPage", "Show config page", T::Enum, 0, 0, 1, 1, "", kNoAuto, "GUI", EShape::Linear,
     1.0, kOffOn},
    {kOlLedMode, "kOlLedMode", "OL LED mode", T::Enum, 0, 0, 1, 1, "", kNoAuto, "Meter", EShape::Linear, 1.0,
     kLedModes},
    {kOlLedLevel, "kOlLedLevel", "OL LED level", T::Double, 0, -36, 6, 0.1, "dB", kFlagsNone, "Meter"},
    {kNeedleHoldTime, "kNeedleHoldTime", "Needle hold time", T::Double, 2000, 0, 9999, 1, "ms", kFlagsNone, "Meter"},
};
// This checks the count only, so two swapped rows would still compile; the order has to follow
// EParam by hand. A new parameter also lifts kNumParams above 27, the value kActionNone holds, so
// the EAction numbers must move with it.
static_assert(std::size(kRows) == kNumParams);

// The index of -1 keeps this row outside the EParam range. Its values run from 0 to 14, and the
// default of 2 picks "100%".
const ParamRow kFixedGuiScale{-1,
                              "kFixedGuiScale",
                              "Fixed GUI Scale",
                              T::Enum,
                              kFixedGuiScaleDefault,
                              0,
                              kFixedGuiScaleCount - 1,
                              1,
                              "",
                              kFlagsNone,
                              "",
                              EShape::Linear,
                              1.0,
                              kFixedScales};
// The row's maximum comes from the count, so this makes sure that the last value, 14, still has a
// label.
static_assert(std::size(kFixedScales) == kFixedGuiScaleCount);

// The number is the RMS reference level whatever the mode. "RMS K-14" therefore stores -14, which
// RmsPlus3 reads through kRefLevelRms.
const FactoryPreset kPresets[] = {
    {"Init", MeterMode::Vu, -12},
    {"VU Standard", MeterMode::Vu, -12},
    {"PPM (IIa - BBC)", MeterMode::Ppm, -20},
    {"RMS K-12", MeterMode::RmsPlus3, -12},
    {"RMS K-14", MeterMode::RmsPlus3, -14},
    {"RMS K-20", MeterMode::RmsPlus3, -20},
    {"RMS Standard", MeterMode::Rms, 0},
    {"RMS +3dB (AES-17)", MeterMode::RmsPlus3, 0},
    {"EBUR128 ML", MeterMode::EbuMomentary, 0},
    {"EBUR128 SL", MeterMode::EbuShortTerm, 0},
    {"Peak Standard", MeterMode::Peak, 0},
};
static_assert(std::size(kPresets) == kNumFactoryPresets);

} // namespace

// The header declares this array without a size, so a reader can find its end only by the closing
// kTableEnd row; new entries go before it. The names match the key strings in kRows, not the
// enumerators: "kRefLevelEBU" against kRefLevelEbu. Levels are formatted with one decimal, so -18
// becomes "-18.0".
const NamedParamEntry kMeterNamedParams[] = {
    {"kMeterMode", kMeterMode, 2, "%d"},        {"kRefLevelPeak", kRefLevelPeak, 4, "%.1lf"},
    {"kRefLevelEBU", kRefLevelEbu, 4, "%.1lf"}, {"kRefLevelRMS", kRefLevelRms, 4, "%.1lf"},
    {"kRefLevelVU", kRefLevelVu, 4, "%.1lf"},   {"kRefLevelPPM", kRefLevelPpm, 4, "%.1lf"},
    {nullptr, kTableEnd, 0, nullptr},
};

// The span views the static table itself, so it stays valid for callers that keep it.
std::span<const ParamRow> MeterParamRows()
{
    return kRows;
}

// Handed out separately so that a loop over MeterParamRows never meets the index -1.
const ParamRow& FixedGuiScaleRow()
{
    return kFixedGuiScale;
}

// Returns a parameter index, not a level: RmsPlus3 gives kRefLevelRms, which is 15. The switch has
// no default, so a compiler can warn when a new mode is not handled.
int RefLevelParamOf(MeterMode mode)
{
    switch (mode)
    {
    case MeterMode::Peak:
        return kRefLevelPeak;
    // Both RMS modes share one reference; their 3 dB difference comes from the offset in
    // kModeSetups.
    case MeterMode::Rms:
    case MeterMode::RmsPlus3:
        return kRefLevelRms;
    case MeterMode::EbuMomentary:
    case MeterMode::EbuShortTerm:
        return kRefLevelEbu;
    case MeterMode::Vu:
    // Count is no real mode; it is listed to complete the switch and takes the VU level.
    case MeterMode::Count:
        return kRefLevelVu;
    case MeterMode::Ppm:
        return kRefLevelPpm;
    }
    // Reached when an integer outside the enum was cast to MeterMode, such as 9; without it the
    // function would end with no return value.
    return kRefLevelVu;
}

std::span<const FactoryPreset> FactoryPresets()
{
    return kPresets;
}

} // namespace meter
