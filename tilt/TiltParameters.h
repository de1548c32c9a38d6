// The tilt equaliser's 15 host parameters, one row each: the plug-in, its presets and its artwork read this table.
#pragma once

#include "framework/plugin/ParamRow.h"

namespace tilt
{
// The enumerators number the parameters from 0 without gaps, and the rows of kParamRows stand in
// the same order, so kQuality (3) is also the index of its row. Insert or move an enumerator and
// its row together, or a lookup by index finds another parameter's range and texts.
enum EParams
{
    kGuiScale = 0,
    kByPass,
    kToggleTooltips,
    kQuality,
    kSlope,
    kCFrequency,
    kCProtection,
    kAutoGain,
    kLimitFreq,
    kChanMode,
    kChanMonitor,
    kMix,
    kGain,
    kDAMode,
    kOnlineUpdateCheck,
    // Not a parameter but the count, 15, which sizes kParamRows. A row too many fails to compile;
    // a missing one need not.
    kNumParams
};

// In this and the next three tables the parameter's value is the index of its text, so a row's
// maximum is the table's length less one.
inline constexpr const char* kOffOnTexts[] = {"Off", "On"};
// The order is that of the engine's block lengths: value 3 shows "High" and selects 2048 samples.
// Five texts match the row's range of 0 to 4.
inline constexpr const char* kQualityTexts[] = {"Low", "Eco", "Medium", "High", "Max"};
// Shared by Channel Mode and Monitor Mode, so a change here alters both.
inline constexpr const char* kChannelTexts[] = {"Stereo", "Left", "Right", "Mid", "Side"};
// TiltFilterEngine::setQuality takes mode 0 as linear phase and any other value as minimum phase,
// so "LP" has to stay first.
inline constexpr const char* kFilterModeTexts[] = {"LP", "NP", "ZD"};

// Display names are stored in presets and the saved state: they must not change.
inline constexpr ParamRow kParamRows[kNumParams] = {
    {kGuiScale, "kGuiScale", "GUI Scale", EParamType::Double, 1.0, 0.5, 3.0, 0.01, "", kFlagCannotAutomate, "GUI"},
    {kByPass, "kByPass", "ByPass", EParamType::Enum, 0, 0, 1, 1, "", kFlagsNone, "Processing", EShape::Linear, 1.0,
     kOffOnTexts},
    {kToggleTooltips, "kToggleTooltips", "Toggle Tooltips", EParamType::Enum, 1, 0, 1, 1, "", kFlagCannotAutomate,
     "GUI", EShape::Linear, 1.0, kOffOnTexts},
    {kQuality, "kQuality", "Quality", EParamType::Enum, 0, 0, 4, 1, "", kFlagCannotAutomate, "Processing",
     EShape::Linear, 1.0, kQualityTexts},
    {kSlope, "kSlope", "Slope", EParamType::Double, 50, 0, 100, 1, "%", kFlagsNone, "Processing"},
    {kCFrequency, "kCFrequency", "Center Frequency", EParamType::Double, 1000, 10, 22000, 1, "Hz", kFlagsNone,
     "Processing", EShape::PowCurve, 4.0},
    {kCProtection, "kCProtection", "Clip Protection", EParamType::Enum, 1, 0, 1, 1, "", kFlagsNone, "Processing",
     EShape::Linear, 1.0, kOffOnTexts},
    {kAutoGain, "kAutoGain", "Unit Gain", EParamType::Enum, 0, 0, 1, 1, "", kFlagsNone, "Processing", EShape::Linear,
     1.0, kOffOnTexts},
    {kLimitFreq, "kLimitFreq", "Limit Spectrum", EParamType::Enum, 0, 0, 1, 1, "", kFlagsNone, "Processing",
     EShape::Linear, 1.0, kOffOnTexts},
    {kChanMode, "kChanMode", "Channel Mode", EParamType::Enum, 0, 0, 4, 1, "", kFlagsNone, "Processing", EShape::Linear,
     1.0, kChannelTexts},
    {kChanMonitor, "kChanMonitor", "Monitor Mode", EParamType::Enum, 0, 0, 4, 1, "", kFlagsNone, "Processing",
     EShape::Linear, 1.0, kChannelTexts},
    {kMix, "kMix", "Mix", EParamType::Double, 100, 0, 100, 1, "%", kFlagsNone, "Processing"},
    {kGain, "kGain", "Gain", EParamType::Double, 0, -24, 24, 0.1, "dB", kFlagsNone, "Processing"},
    {kDAMode, "kDAMode", "Filter Mode", EParamType::Enum, 0, 0, 2, 1, "", kFlagsNone, "Processing", EShape::Linear, 1.0,
     kFilterModeTexts},
    {kOnlineUpdateCheck, "kOnlineUpdateCheck", "Online Update Check", EParamType::Enum, 1, 0, 1, 1, "",
     kFlagCannotAutomate, "GUI", EShape::Linear, 1.0, kOffOnTexts},
};
} // namespace tilt
