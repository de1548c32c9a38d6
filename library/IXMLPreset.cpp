// Preset file modes, include test and accepted names.
#include "library/IXMLPreset.h"

#include "framework/os/Files.h"
#include "framework/plugin/Plugin.h"
#include "library/ICMessageBox.h"
#include "library/TextEncoding.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace
{
// Writes the current values to preset files and reads such files back into the live parameters,
// into a caller's array, or merely to check them. Each read goes through ReadFile, which fills a
// local document, and values move on only when it reports success. The include settings then
// decide which parameters are reset and which take a value. Message boxes appear for failed saves
// and failed menu loads; the other reads fail silently through their result.
constexpr const char* kDefaultPresetName = "Init";
constexpr const char* kLoadTitle = "Load preset";
constexpr const char* kSaveTitle = "Save preset";

std::string DefaultPresetPath(const std::string& folder)
{
    return folder + "/" + IXMLPreset::kDefaultPresetFile;
}

std::string LoadFailureText(EPresetRead result, const std::string& path)
{
    switch (result)
    {
    case EPresetRead::kMissing:
        return "The preset file could not be opened:\n" + path;
    case EPresetRead::kWrongPlugin:
        return "The file is a preset of another plug-in:\n" + path;
    // ReadFile reports a file over the size limit and a failed read as kUnreadable, so both get
    // the text for damaged files. kOk stands here to complete the switch; the caller asks for a
    // text only after a failure.
    case EPresetRead::kUnreadable:
    case EPresetRead::kMalformed:
    case EPresetRead::kOk:
        break;
    }
    return "The file is damaged or is not a preset file:\n" + path;
}
} // namespace

// The plug-in's own name passes first, whatever the settings. mNameOverride is not consulted: a
// file saved under it is accepted only if it equals the plug-in's name or is listed in
// mAlternativeNames with the flag on.
bool IXMLPreset::IsAcceptedPluginName(const IPluginBase& plugin, const char* name) const
{
    if (!name) return false;
    if (std::strcmp(name, plugin.GetPluginName()) == 0) return true;
    if (!mUseAlternativeNames) return false;
    for (const auto& alternative : mAlternativeNames)
        if (alternative == name) return true;
    return false;
}

int IXMLPreset::FindParamByName(const IPluginBase& plugin, const char* name)
{
    return plugin.GetParamIdx(name);
}

bool IXMLPreset::PassesInclude(const IPluginBase& plugin, int paramIdx) const
{
    // With the flag off everything passes; with it on and a null table nothing does.
    return !mUseIncludeTable || IsInTable(plugin, mIncludeTable, paramIdx);
}

void IXMLPreset::Report(const char* title, const std::string& text) const
{
    if (mMessages) mMessages->SetMessage(title, text);
}

EPresetRead IXMLPreset::ReadFile(const IPluginBase& plugin, const std::string& path, PresetDocument& document) const
{
    std::string text;
    switch (ReadWholeFile(path, kMaxPresetFileBytes, text))
    {
    case EFileRead::kOk:
        break;
    case EFileRead::kMissing:
        return EPresetRead::kMissing;
    case EFileRead::kTooLarge:
    case EFileRead::kFailed:
        return EPresetRead::kUnreadable;
    }
    const auto accept = [&](const char* name) { return IsAcceptedPluginName(plugin, name); };
    return ReadPresetXml(plugin, text, accept, document);
}

bool IXMLPreset::SavePresetXML(const IPluginBase& plugin, const std::string& path, const std::string& presetName) const
{
    // The conditional yields a temporary in both cases, a copy when the override is used; binding
    // it to a const reference keeps it alive until the function ends.
    const std::string& name = mNameOverride.empty() ? std::string(plugin.GetPluginName()) : mNameOverride;
    const std::string version = mVersionOverride.empty() ? plugin.GetPluginVersionStr() : mVersionOverride;
    const std::string text = WritePresetXml(plugin, name, version, presetName, CurrentValues(plugin));
    if (WriteFileReplacing(path, text)) return true;
    // errno is turned into text before Report runs, because later calls may overwrite it.
    const std::string reason = std::error_code(errno, std::generic_category()).message();
    Report(kSaveTitle, "The preset could not be saved:\n" + path + "\n" + reason);
    return false;
}

bool IXMLPreset::SaveDefaultPreset(const IPluginBase& plugin, const std::string& folder) const
{
    return SavePresetXML(plugin, DefaultPresetPath(folder), kDefaultPresetName);
}

bool IXMLPreset::LoadDefaultPreset(Plugin& plugin, const std::string& folder) const
{
    std::string name;
    return _LoadPresetXML(plugin, DefaultPresetPath(folder), name, true, false);
}

bool IXMLPreset::_LoadPresetXML(Plugin& plugin, const std::string& path, std::string& presetName, bool startup,
                                bool checkOnly) const
{
    PresetDocument document;
    const EPresetRead result = ReadFile(plugin, path, document);
    const bool menuLoad = !startup && !checkOnly;
    if (result != EPresetRead::kOk)
    {
        if (menuLoad) Report(kLoadTitle, LoadFailureText(result, path));
        return false;
    }
    // Set ahead of the check-only return, so a check delivers the name too.
    presetName = document.presetName;
    if (checkOnly) return true;

    // The document is sound: reset what the preset governs, then apply it.
    if (mUseIncludeTable)
        for (int i = 0; i < plugin.NParams(); ++i)
            if (PassesInclude(plugin, i)) plugin.GetParam(i)->SetToDefault();
    // Suppose the table holds 3 and 5 and the file names 3 and 7. Both modes have just put 3 and 5
    // on their defaults; a menu load then sets 3 and leaves 7 alone, while startup sets 7 as well.
    // With the include flag off nothing was reset, and parameters the file does not name keep
    // their values.
    for (const auto& [index, value] : document.values)
        if (startup || PassesInclude(plugin, index)) plugin.GetParam(index)->Set(value);

    // Must precede RestorePreset below, which reads this slot back: without it the slot's former
    // state would replace the values just loaded.
    plugin.ModifyCurrentPreset(presetName.c_str());
    if (menuLoad)
    {
        // Re-reading the current preset's state runs every parameter through the change handler; without a preset
        // slot the handler is called directly.
        if (plugin.RestorePreset(plugin.GetCurrentPresetIdx()))
            plugin.ModifyCurrentPreset(presetName.c_str());
        else
            plugin.OnParamReset(kPresetRecall);
        // Comes last, so the host hears of the values as they stand after the change handler has
        // run.
        plugin.InformHostOfAllParams();
    }
    return true;
}

bool IXMLPreset::LoadPresetXML2ParamArray(const IPluginBase& plugin, const std::string& path, std::span<double> values,
                                          std::string& presetName, bool applyIncludeList) const
{
    PresetDocument document;
    if (ReadFile(plugin, path, document) != EPresetRead::kOk) return false;
    const int count = std::min(plugin.NParams(), static_cast<int>(values.size()));
    // This reset depends on mUseIncludeTable alone, not on `applyIncludeList`. With 3 and 5 in the
    // table, a file naming 3 and 7 and `applyIncludeList` false, slot 5 gets its default and slots
    // 3 and 7 the file's values.
    if (mUseIncludeTable)
        for (int i = 0; i < count; ++i)
            if (PassesInclude(plugin, i)) values[static_cast<size_t>(i)] = plugin.GetParam(i)->GetDefault();
    for (const auto& [index, value] : document.values)
        if (index < count && (!applyIncludeList || PassesInclude(plugin, index)))
            values[static_cast<size_t>(index)] = value;
    presetName = document.presetName;
    return true;
}
