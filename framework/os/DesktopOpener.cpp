// xdg-open as a detached child; the target is one argument, never shell text.
#include "framework/os/DesktopOpener.h"

#include "framework/os/ChildProcess.h"

bool OpenWithDesktop(const std::string& target)
{
    if (target.empty()) return false;
    // "--" is not understood by xdg-open; a target starting with '-' is made a path instead.
    const std::string argument = target[0] == '-' ? "./" + target : target;
    return ChildProcess::StartDetached({"xdg-open", argument});
}
