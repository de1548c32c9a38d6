// The parameter set as the preset text inside saved state and preset slots, and back.
#pragma once

#include "framework/plugin/IByteChunk.h"
#include "library/NamedParamEntry.h"

#include <span>
#include <string_view>

class IPluginBase;

// Host threads (state save and restore) or the UI thread (presets); no lock is taken, keeping a running block away
// from the values is the caller's concern.
class IXMLParameters
{
public:
    // Appends the text of every current value as a length-prefixed string; the preset name is that of preset 0.
    // True when the text went in.
    static bool SerializeParams2XMLString(const IPluginBase& plugin, IByteChunk& chunk);
    // The same from `values` (one per parameter, in index order) under `presetName`.
    static bool SerializePresetParams2XMLString(const IPluginBase& plugin, std::span<const double> values,
                                                IByteChunk& chunk, std::string_view presetName);
    // Reads the string at `startPos` and, when the whole text is a preset of this very plug-in, sets every parameter
    // it names (only those in `table` when `applyIncludeList`), names preset 0 after it and re-applies all
    // parameters with the preset-recall source. Returns the position after the string, or 0 with nothing changed.
    static int UnSerializeXMLString2Params(IPluginBase& plugin, const IByteChunk& chunk, int startPos,
                                           bool applyIncludeList, const NamedParamEntry* table);
};
