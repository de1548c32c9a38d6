// Argument lists of zenity and kdialog, and reading the chosen path from their output.
#include "framework/os/FileChooser.h"

#include <vector>

// Runs the desktop's file dialog as a child process and turns its output into a path. Start picks
// the program through Available, preferring zenity, builds that program's own argument list and
// captures its standard output. Poll is then called repeatedly until it returns true, and reports
// an empty path for any unsuccessful end.
std::string FileChooser::Available()
{
    for (const char* name : {"zenity", "kdialog"})
        if (!ChildProcess::FindProgram(name).empty()) return name;
    return {};
}

std::unique_ptr<FileChooser> FileChooser::Start(Mode mode, const std::string& folder, const std::string& extension,
                                                const std::string& title)
{
    const std::string program = Available();
    if (program.empty()) return nullptr;
    const std::string pattern = extension.empty() ? "*" : "*." + extension;
    std::string start = folder;
    // The trailing slash makes zenity open inside the folder instead of taking its last part as a
    // file name.
    if (!start.empty() && start.back() != '/') start += '/';
    std::vector<std::string> argv;
    if (program == "zenity")
    {
        argv = {program, "--file-selection", "--title=" + title, "--filename=" + start,
                "--file-filter=" + pattern + " " + pattern};
        if (mode == Mode::Save) argv.insert(argv.end(), {"--save", "--confirm-overwrite"});
    }
    else
    {
        argv = {program,
                "--title",
                title,
                mode == Mode::Save ? "--getsavefilename" : "--getopenfilename",
                start.empty() ? "." : start,
                pattern};
    }
    auto process = ChildProcess::Start(argv, true);
    if (!process) return nullptr;
    std::unique_ptr<FileChooser> chooser(new FileChooser());
    chooser->mProcess = std::move(process);
    chooser->mMode = mode;
    chooser->mExtension = extension;
    return chooser;
}

bool FileChooser::Poll(std::string& path)
{
    if (!mProcess->Poll()) return false;
    path.clear();
    // A cancelled dialog exits non-zero and a killed one gives -1; both leave the path empty.
    if (mProcess->ExitCode() != 0) return true;
    path = mProcess->Output();
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    const std::string dotted = "." + mExtension;
    // For extension "wav", "song" becomes "song.wav" and "song.wav" stays. The size test comes
    // first so that the subtraction can't wrap.
    if (mMode == Mode::Save && !path.empty() && !mExtension.empty() &&
        (path.size() < dotted.size() || path.compare(path.size() - dotted.size(), dotted.size(), dotted) != 0))
        path += dotted;
    return true;
}
