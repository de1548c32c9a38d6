// The user's folders and folder creation. Paths are UTF-8.
#pragma once

#include <string>
#include <vector>

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute; empty when no home is known either.
std::string UserDataFolder();

// Creates the last component of `path` when nothing of that name exists; the parent must exist. True when a folder
// stands there afterwards.
bool CreateFolder(const std::string& path);

// Creates every missing folder of an absolute `path`, readable by the user alone (as the XDG base-directory rules ask
// for the base folders). True when a folder stands there afterwards.
bool CreateFolderPath(const std::string& path);

bool IsFolder(const std::string& path);

// The names of the regular files in `folder` that contain `part` anywhere ("a.qxs", "a.qxs.old"), in the collation
// order of the current locale (LC_COLLATE); empty when the folder cannot be read.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& part);
