// Folder set-up and the line scan of "plugin.ini".
#include "library/IMPlugPaths.h"

#include "framework/os/Folders.h"
#include "framework/plugin/IPluginBase.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
// A longer line arrives in pieces of this size less one, each taken as a line of its own.
constexpr int kLineBuffer = 2048;

// "key=value" at the start of `line`: the value when it matches with a number.
bool MatchSetting(const char* line, const char* key, int& value)
{
    const size_t keyLength = std::strlen(key);
    if (keyLength == 0 || std::strncmp(line, key, keyLength) != 0 || line[keyLength] != '=') return false;
    const char* at = line + keyLength + 1;
    while (std::isspace(static_cast<unsigned char>(*at))) ++at;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+') ++at;
    const char* end = at;
    while (std::isdigit(static_cast<unsigned char>(*end))) ++end;
    long long magnitude = 0;
    if (std::from_chars(at, end, magnitude).ec != std::errc() || end == at) return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
    value = static_cast<int>(signedValue);
    return true;
}
} // namespace

void IMPlugPaths::Init(const IPluginBase& plugin)
{
    mDataPath.clear();
    mPresetPath.clear();
    const std::string base = UserDataFolder();
    if (base.empty()) return;
    // Unlike the system folder of other platforms, the user data folder may not exist yet on a fresh account.
    CreateFolderPath(base);
    mDataPath = base + "/" + plugin.GetPluginName();
    CreateFolder(mDataPath);
    mPresetPath = mDataPath + "/" + plugin.GetAPIStr();
    CreateFolder(mPresetPath);
}

void IMPlugPaths::CreateFolder(const std::string& path)
{
    ::CreateFolder(path);
}

int IMPlugPaths::ReadIniInt(const char* /*section*/, const char* key, int defaultValue) const
{
    if (mDataPath.empty() || !key) return defaultValue;
    const std::string path = mDataPath + "/" + kIniFile;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return defaultValue;
    int result = defaultValue;
    char line[kLineBuffer];
    while (std::fgets(line, sizeof line, file.get()))
    {
        int value = 0;
        if (MatchSetting(line, key, value)) result = value;
    }
    return result;
}
