// The parameters a preset of the tilt equaliser governs: all but the editor settings and the bypass.
#pragma once

#include "library/NamedParamEntry.h"
#include "tilt/TiltParameters.h"

namespace tilt
{
inline constexpr NamedParamEntry kNamedParams[] = {
    {"kQuality", kQuality, 3, "%d"},
    {"kSlope", kSlope, 4, "%.1lf"},
    {"kCFrequency", kCFrequency, 4, "%.1lf"},
    {"kCProtection", kCProtection, 2, "%d"},
    {"kAutoGain", kAutoGain, 2, "%d"},
    {"kLimitFreq", kLimitFreq, 2, "%d"},
    {"kChanMode", kChanMode, 2, "%d"},
    {"kChanMonitor", kChanMonitor, 2, "%d"},
    {"kMix", kMix, 4, "%.1lf"},
    {"kGain", kGain, 4, "%.1lf"},
    {"kDAMode", kDAMode, 2, "%d"},
    {nullptr, kTableEnd, 0, nullptr},
};
} // namespace tilt
