// The small host's two modes. Each returns the process exit code and says what went wrong in one line on stderr.
#pragma once

#include "host/Bundle.h"

#include <string>
#include <vector>

// Plays the built-in signal through every bundle in `pluginsDir`: editors in windows when a display works, else a
// rendered file and a picture of each editor in `outDir`.
int RunDemo(const std::string& pluginsDir, const std::string& outDir);
// Windows on a display; false when no display could be opened (the caller falls back to files).
bool RunDemoWindows(const std::vector<std::unique_ptr<Bundle>>& bundles, int& exitCode);
// Renders a file through one plug-in, its latency removed; `args` are an optional preset and name=value settings.
int RunRender(const std::string& pluginsDir, const std::string& name, const std::string& inPath,
              const std::string& outPath, const std::vector<std::string>& args);
