// Preset names as the preset bar shows them, and as file names in the data folder.
#pragma once

#include <string>

// Names of n characters or more become the first n/2 - 2 characters, " ... " and the last n - n/2 - 3, exactly n
// characters; shorter names and any n of 6 or less are unchanged. Characters, not bytes, are counted.
std::string ShortenPresetName(const std::string& name, int n);

// True when the name can be a file name inside the data folder: not empty, no path separator, not "." or "..".
bool IsSafePresetFileName(const std::string& name);
