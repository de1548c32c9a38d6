// The channel strip's factory presets.
#pragma once

#include "library/PresetLists.h"

#include <vector>

namespace strip
{
inline constexpr int kFactoryPresets = 18;
extern const char* const kFactoryPresetNames[kFactoryPresets];

// The (parameter, value) pairs of factory preset `preset`; every other parameter keeps its default. "Init" has none.
std::vector<NamedValue> FactoryPresetValues(int preset);

// Appends the 18 presets to the factory list, "Init" first, fills the scratch preset and the host's slot 0 with
// "Init"; returns the number made. Called once while every parameter still holds its default.
int MakeFactoryPresets(IPluginBase& plugin, PresetLists& lists);
} // namespace strip
