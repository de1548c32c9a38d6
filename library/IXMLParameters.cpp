// Chunk strings around the preset document.
#include "library/IXMLParameters.h"

#include "framework/plugin/IPluginBase.h"
#include "library/PresetXml.h"

#include <cstring>

// Carries the parameter set between a plug-in and a chunk as one length-prefixed text. Writing
// goes through a single path, with the current values or a caller's array as its source; reading
// parses the whole text into a local document first and touches the plug-in only after that
// succeeds.
bool IXMLParameters::SerializeParams2XMLString(const IPluginBase& plugin, IByteChunk& chunk)
{
    return SerializePresetParams2XMLString(plugin, CurrentValues(plugin), chunk, plugin.GetPresetName(0));
}

bool IXMLParameters::SerializePresetParams2XMLString(const IPluginBase& plugin, std::span<const double> values,
                                                     IByteChunk& chunk, std::string_view presetName)
{
    const std::string text =
        WritePresetXml(plugin, plugin.GetPluginName(), plugin.GetPluginVersionStr(), presetName, values);
    const int before = chunk.Size();
    chunk.PutStr(text);
    // Success is judged by growth: a text of 1000 bytes must lengthen the chunk by 1004, its
    // 4-byte length included.
    return !text.empty() && chunk.Size() == before + 4 + static_cast<int>(text.size());
}

int IXMLParameters::UnSerializeXMLString2Params(IPluginBase& plugin, const IByteChunk& chunk, int startPos,
                                                bool applyIncludeList, const NamedParamEntry* table)
{
    std::string text;
    const int end = chunk.GetStr(text, startPos);
    if (end <= 0) return 0;
    PresetDocument document;
    const auto isOwnName = [&](const char* name) { return std::strcmp(name, plugin.GetPluginName()) == 0; };
    if (ReadPresetXml(plugin, text, isOwnName, document) != EPresetRead::kOk) return 0;
    if (plugin.NPresets() > 0) plugin.SetPresetName(0, document.presetName.c_str());
    // With the flag on and a null table no value passes, yet the new name and the re-apply still
    // take place.
    for (const auto& [index, value] : document.values)
        if (!applyIncludeList || IsInTable(plugin, table, index)) plugin.GetParam(index)->Set(value);
    // Runs once after the loop, so the change handling sees the complete new set.
    plugin.OnParamReset(kPresetRecall);
    return end;
}
