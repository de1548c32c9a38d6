// The plug-in's data folder (settings, manual, user presets) and preset folder (the default preset), and the integer
// settings of "plugin.ini".
#pragma once

#include <string>

class IPluginBase;

// Constructing thread; the folders are only read afterwards.
class IMPlugPaths
{
public:
    // Data folder: the user data folder + "/" + the plug-in's name; preset folder: the data folder + "/" + the format
    // the instance was made through ("VST3", "AAX"). Both are created when missing, and the user data folder with its
    // parents too; failures are not reported (the
    // file work in them fails later, each case on its own). Without a known home both paths stay empty.
    void Init(const IPluginBase& plugin);

    // Creates the folder when nothing of that name exists; the parent must exist.
    static void CreateFolder(const std::string& path);

    // The integer of the last line "key=value" of data folder/plugin.ini (the key case-sensitive at the line's start,
    // "=" right after it, blanks and a sign allowed before the digits, anything after them ignored); `defaultValue`
    // when the file or the key is missing. `section` is accepted for the callers' sake and not used.
    int ReadIniInt(const char* section, const char* key, int defaultValue) const;

    const std::string& DataPath() const { return mDataPath; }
    const std::string& PresetPath() const { return mPresetPath; }

    static constexpr const char* kIniFile = "plugin.ini";

private:
    std::string mDataPath;
    std::string mPresetPath;
};
