// Which modifier keys do what, by the format the instance was made through: AAX hosts use Alt for the default value
// and Ctrl for fine drags; VST3 hosts use Ctrl for the default and Shift for fine drags.
#pragma once

#include "framework/graphics/IColor.h"
#include "framework/plugin/Config.h"

namespace gesture
{
constexpr bool SetsDefault(EAPI api, const IMouseMod& mod)
{
    return api == EAPI::kAAX ? mod.A : mod.C;
}
constexpr bool IsFine(EAPI api, const IMouseMod& mod)
{
    return api == EAPI::kAAX ? mod.C : mod.S;
}
// Normalised change per wheel notch: 0.1 with Ctrl, 0.001 with Shift in VST3 (Ctrl wins), else 0.01.
constexpr double WheelStep(EAPI api, const IMouseMod& mod)
{
    if (mod.C) return 0.1;
    if (api == EAPI::kVST3 && mod.S) return 0.001;
    return 0.01;
}
} // namespace gesture
