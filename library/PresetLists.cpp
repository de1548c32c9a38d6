// Preset slots built from pairs and files.
#include "library/PresetLists.h"

#include "framework/os/Folders.h"
#include "framework/plugin/Plugin.h"
#include "library/IExtSerializer.h"
#include "library/IXMLPreset.h"
#include "library/PresetXml.h"
#include "library/TextEncoding.h"

namespace
{
// Builds preset slots without changing the live parameters. The fillers start from an array
// holding kNotGiven for each parameter, lay pairs or a file's values over it and pass it to
// StoreValues, which closes the gaps with defaults and writes the state block. Copying a preset
// reuses its finished chunk instead, and a rescan checks each file before giving it a slot.
constexpr const char* kPresetExtension = ".qxs";

// Replaces the markers by defaults and stores one state block with `name` and the values in the slot.
void StoreValues(const IPluginBase& plugin, IPreset& slot, const std::string& name, std::vector<double>& values)
{
    // The marker is compared exactly, which works because it is only copied, never calculated
    // with. A pair that really gives 9.999e-8 therefore ends as the default.
    for (int i = 0; i < plugin.NParams(); ++i)
        if (values[static_cast<size_t>(i)] == kNotGiven)
            values[static_cast<size_t>(i)] = plugin.GetParam(i)->GetDefault();
    slot.initialized = true;
    slot.name = CutUtf8(name, kMaxPresetNameBytes);
    // AppendStateBlock adds to the end, so a refilled slot would otherwise keep its old block in
    // front of the new one.
    slot.chunk.Clear();
    IExtSerializer::AppendStateBlock(
        slot.chunk, WritePresetXml(plugin, plugin.GetPluginName(), plugin.GetPluginVersionStr(), slot.name, values));
}
} // namespace

void FillXMLPresetFromNamedParams(const IPluginBase& plugin, IPreset& slot, const char* name,
                                  std::span<const NamedValue> pairs)
{
    std::vector<double> values(static_cast<size_t>(plugin.NParams()), kNotGiven);
    for (const auto& pair : pairs)
        if (pair.paramIdx >= 0 && pair.paramIdx < plugin.NParams())
            values[static_cast<size_t>(pair.paramIdx)] = pair.value;
    // A null name becomes an empty one here, since a std::string must not be built from a null
    // pointer.
    StoreValues(plugin, slot, name ? name : "", values);
}

void FillXMLPresetFromNamedParams(const IPluginBase& plugin, IPreset& slot, const char* name,
                                  std::initializer_list<NamedValue> pairs)
{
    // The explicit span selects the other overload; passing `pairs` itself would call this
    // function again without end.
    FillXMLPresetFromNamedParams(plugin, slot, name, std::span<const NamedValue>(pairs.begin(), pairs.size()));
}

void MakeXMLPresetFromNamedParams(IPluginBase& plugin, PresetLists& lists, const char* name,
                                  std::initializer_list<NamedValue> pairs)
{
    IPreset* target = nullptr;
    // The list owns each preset through a pointer, so `target` stays valid when the vector grows.
    if (lists.appendFactory)
        target = lists.factory.emplace_back(std::make_unique<IPreset>()).get();
    else
        for (int i = 0; i < plugin.NPresets() && !target; ++i)
            if (!plugin.GetPreset(i)->initialized) target = plugin.GetPreset(i);
    if (target) FillXMLPresetFromNamedParams(plugin, *target, name, pairs);
}

void LoadPresetFileIntoSlot(const IPluginBase& plugin, const IXMLPreset& reader, IPreset* slot, const std::string& path,
                            bool applyIncludeList)
{
    if (!slot) return;
    std::vector<double> values(static_cast<size_t>(plugin.NParams()), kNotGiven);
    std::string name;
    // The result is not needed: after a failure the array still holds only markers and the name is
    // empty, which StoreValues turns into a preset of defaults.
    reader.LoadPresetXML2ParamArray(plugin, path, values, name, applyIncludeList);
    StoreValues(plugin, *slot, name, values);
}

bool CopyPresetToSlot(IPluginBase& plugin, const IPreset& preset, int slotIndex)
{
    IPreset* target = plugin.GetPreset(slotIndex);
    if (!target) return false;
    target->chunk.Clear();
    target->chunk.PutChunk(preset.chunk);
    target->initialized = true;
    target->name = CutUtf8(preset.name, kMaxPresetNameBytes);
    return true;
}

void RescanUserPresets(Plugin& plugin, const IXMLPreset& reader, PresetLists& lists, const std::string& folder)
{
    // Destroys the listed presets, so pointers taken from the list before a rescan must not be
    // used afterwards.
    lists.user.clear();
    const std::string prefix = folder + "/";
    for (const std::string& file : ListFolder(folder, kPresetExtension))
    {
        const std::string path = prefix + file;
        std::string name;
        // Check mode leaves the parameters alone. Without this test a file that fails would still
        // get a slot, nameless and full of defaults.
        if (!reader._LoadPresetXML(plugin, path, name, false, true)) continue;
        auto& slot = lists.user.emplace_back(std::make_unique<IPreset>());
        LoadPresetFileIntoSlot(plugin, reader, slot.get(), path, lists.restrictRestore);
    }
}
