// XDG base folders and mkdir.
#include "framework/os/Folders.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The XDG base-directory rules ignore relative values.
bool IsAbsolute(const char* path)
{
    return path && path[0] == '/';
}

// $HOME wins over the password database, and a relative value in either counts as missing. The
// result is empty when neither gives an absolute path.
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && IsAbsolute(entry->pw_dir)) return entry->pw_dir;
    return {};
}
} // namespace

std::string UserDataFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); IsAbsolute(data)) return data;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}

bool CreateFolder(const std::string& path)
{
    // The answer comes from looking again after mkdir, so a folder that another process made in
    // the meantime counts as success, while a plain file of that name gives false.
    if (path.empty()) return false;
    struct stat status;
    if (stat(path.c_str(), &status) != 0) mkdir(path.c_str(), 0755);
    return IsFolder(path);
}

bool CreateFolderPath(const std::string& path)
{
    constexpr mode_t kPrivateFolder = 0700;
    if (!IsAbsolute(path.c_str())) return false;
    // The search starts at 1 to skip the root slash: "/a/b/c" makes "/a" and "/a/b" here and the
    // full path below. Failures are ignored, since mkdir also fails for folders that exist; the
    // final check decides.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), kPrivateFolder);
    mkdir(path.c_str(), kPrivateFolder);
    return IsFolder(path);
}

bool IsFolder(const std::string& path)
{
    struct stat status;
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::vector<std::string> ListFolder(const std::string& folder, const std::string& part)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (!directory) return names;
    const std::string prefix = folder + "/";
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        // An empty part is found in every name, so it filters nothing.
        if (name.find(part) == std::string::npos) continue;
        struct stat status;
        const std::string path = prefix + name;
        // stat follows links, so a link to a regular file is listed; "." and ".." drop out as
        // folders.
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) names.push_back(name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return std::strcoll(a.c_str(), b.c_str()) < 0; });
    return names;
}
