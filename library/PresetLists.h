// A plug-in's preset collection beside the framework's slots: factory presets made in code, user presets read from the
// data folder, and the "Init" scratch preset; and the operations that fill slots.
#pragma once

#include "framework/plugin/IPluginBase.h"
#include "library/NamedParamEntry.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

class IXMLPreset;
class Plugin;

// A value array slot still holding this after the pairs or the file were applied takes the parameter's default.
inline constexpr double kNotGiven = 9.999e-8;

// One (parameter, plain value) pair of a factory preset.
struct NamedValue
{
    int paramIdx;
    double value;
};

// Filled on the constructing thread, rescanned and read on the UI thread.
struct PresetLists
{
    std::vector<std::unique_ptr<IPreset>> factory;
    std::vector<std::unique_ptr<IPreset>> user;
    IPreset scratch;
    // On: each factory preset made is appended to `factory`; off: it fills the first free framework slot.
    bool appendFactory = false;
    // On only while the preset menu restores a chosen preset: the state reader then sets only `table`'s parameters.
    bool restrictRestore = false;
    const NamedParamEntry* table = nullptr;
};

// Fills `slot` with one state block holding `name` (cut to 255 bytes) and every parameter: the pairs' values, the
// defaults for the rest. A later pair for the same parameter wins; pairs outside the parameter range are skipped.
void FillXMLPresetFromNamedParams(const IPluginBase& plugin, IPreset& slot, const char* name,
                                  std::span<const NamedValue> pairs);
void FillXMLPresetFromNamedParams(const IPluginBase& plugin, IPreset& slot, const char* name,
                                  std::initializer_list<NamedValue> pairs);

// A factory preset: appended to the factory list when `appendFactory`, else into the first framework slot not yet
// initialised (none free: dropped).
void MakeXMLPresetFromNamedParams(IPluginBase& plugin, PresetLists& lists, const char* name,
                                  std::initializer_list<NamedValue> pairs);

// Fills `slot` from a preset file without touching the parameters; a file that fails leaves an empty name and all
// defaults. A null slot does nothing.
void LoadPresetFileIntoSlot(const IPluginBase& plugin, const IXMLPreset& reader, IPreset* slot, const std::string& path,
                            bool applyIncludeList);

// Copies the preset's state and name into framework slot `slotIndex` and marks it initialised; false when there is no
// such slot.
bool CopyPresetToSlot(IPluginBase& plugin, const IPreset& preset, int slotIndex);

// Empties the user list and fills it with every valid ".qxs" file of `folder`, in name order.
void RescanUserPresets(Plugin& plugin, const IXMLPreset& reader, PresetLists& lists, const std::string& folder);
