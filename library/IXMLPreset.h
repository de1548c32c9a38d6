// Preset files: writing them, reading them into the parameters or into a value array, and which files a plug-in takes.
#pragma once

#include "library/NamedParamEntry.h"
#include "library/PresetXml.h"

#include <span>
#include <string>
#include <vector>

class Plugin;
class IPluginBase;
class ICMessageBox;

// The configuration is set once in the plug-in's constructor. File work runs on the constructing thread (the default
// preset) or the UI thread (menu actions); no lock is taken.
class IXMLPreset
{
public:
    static constexpr const char* kDefaultPresetFile = "default.qxs";
    // A preset file larger than this is no preset.
    static constexpr std::size_t kMaxPresetFileBytes = 4 << 20;

    // Written as "PluginName" and "PluginVersion" in files when not empty.
    std::string mNameOverride;
    std::string mVersionOverride;
    // When on, loads change only the parameters of the table (its first index kTableDefersToParams: those marked).
    const NamedParamEntry* mIncludeTable = nullptr;
    bool mUseIncludeTable = false;
    // Further "PluginName" values a file may carry, consulted when on.
    std::vector<std::string> mAlternativeNames;
    bool mUseAlternativeNames = false;
    // Where a failed save or menu load tells the user; none: failures are only returned.
    ICMessageBox* mMessages = nullptr;

    // Writes every current value to `path` under `presetName`, replacing the file only once the new one is complete.
    bool SavePresetXML(const IPluginBase& plugin, const std::string& path, const std::string& presetName) const;
    // folder/default.qxs as preset "Init".
    bool SaveDefaultPreset(const IPluginBase& plugin, const std::string& folder) const;
    // folder/default.qxs in startup mode; false (and nothing changed) when it is missing or is no preset of ours.
    bool LoadDefaultPreset(Plugin& plugin, const std::string& folder) const;

    // Loads a file into the parameters. Modes: startup (every parameter the file names; the current preset takes the
    // state and the name), menu load (startup == checkOnly == false: the parameters that pass the include test; then
    // the state is re-applied through the current preset and the host told), check (nothing is changed). The whole
    // file is checked before anything changes; a failure changes nothing. `presetName` receives the name as UTF-8.
    bool _LoadPresetXML(Plugin& plugin, const std::string& path, std::string& presetName, bool startup,
                        bool checkOnly) const;
    // Reads a file into `values` (one per parameter) instead: with the include flag on, the slots of included
    // parameters take their defaults first; matched values go in when `applyIncludeList` is false or they pass the
    // include test. Slots of parameters the file does not name keep what they held. A failure changes nothing.
    bool LoadPresetXML2ParamArray(const IPluginBase& plugin, const std::string& path, std::span<double> values,
                                  std::string& presetName, bool applyIncludeList) const;

    bool IsAcceptedPluginName(const IPluginBase& plugin, const char* name) const;
    static int FindParamByName(const IPluginBase& plugin, const char* name);

private:
    bool PassesInclude(const IPluginBase& plugin, int paramIdx) const;
    EPresetRead ReadFile(const IPluginBase& plugin, const std::string& path, PresetDocument& document) const;
    void Report(const char* title, const std::string& text) const;
};
