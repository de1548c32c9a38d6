// The preset document "PresetXMLTree": written from parameter values, read back into (parameter, value) pairs after
// the whole document was checked.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IPluginBase;

enum class EPresetRead
{
    kOk,
    kMissing,     // the file cannot be opened
    kUnreadable,  // too large, too deep, or not XML
    kWrongPlugin, // another maker's or another plug-in's preset
    kMalformed,   // a preset document with a part missing or out of place
};

struct PresetDocument
{
    std::string presetName; // UTF-8
    // Parameter index and value for every "Param" that names a parameter of the plug-in, in document order.
    std::vector<std::pair<int, double>> values;
};

// The document text: the plug-in's maker, `pluginName`, `version`, the preset name and one "Param" per parameter in
// index order with `values[i]` printed with six decimals. The name is cut to kMaxPresetNameBytes.
std::string WritePresetXml(const IPluginBase& plugin, std::string_view pluginName, std::string_view version,
                           std::string_view presetName, std::span<const double> values);

// The current values of every parameter, in index order.
std::vector<double> CurrentValues(const IPluginBase& plugin);

// Checks the whole text and reads it into `document`; `document` is written only on kOk. `acceptName` decides whether
// the "PluginName" text is one this plug-in loads. A "val" that is not a finite number skips its "Param"; a missing or
// unreadable one reads as 0.
EPresetRead ReadPresetXml(const IPluginBase& plugin, std::string_view text,
                          const std::function<bool(const char*)>& acceptName, PresetDocument& document);

// Preset names are at most this many bytes of UTF-8, cut between characters.
inline constexpr std::size_t kMaxPresetNameBytes = 255;
