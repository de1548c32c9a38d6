// The desktop's own file chooser (zenity or kdialog) as a child process, so the host runs on while it is open.
#pragma once

#include "framework/os/ChildProcess.h"

#include <memory>
#include <string>

class FileChooser
{
public:
    enum class Mode
    {
        Open,
        Save
    };

    // The chooser found on PATH, or an empty name when neither is installed.
    static std::string Available();
    // nullptr when no chooser is installed or it could not be started. `extension` is without the dot.
    static std::unique_ptr<FileChooser> Start(Mode mode, const std::string& folder, const std::string& extension,
                                              const std::string& title);

    // True once the chooser has closed; `path` is then the chosen file, or empty when it was cancelled.
    // A saved file without the extension gets it.
    bool Poll(std::string& path);

private:
    FileChooser() = default;
    std::unique_ptr<ChildProcess> mProcess;
    Mode mMode = Mode::Open;
    std::string mExtension;
};
