// A virtual X server of a test's own (Xvfb on a free display number), with top-level windows a host would make.
// Link framework_os and X11; with no Xvfb on the machine, Get() is nullptr.
#pragma once

#include "framework/os/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

// After everything else: Xlib's macros (None, Bool) would clash with names in other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        if (ChildProcess::FindProgram("Xvfb").empty()) return;
        for (int n = 90 + getpid() % 60; n < 250 && !mDisplay; ++n)
        {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            const std::string name = ":" + std::to_string(n);
            // -terminate: the server ends with its last client, so it never outlives a test that died.
            mServer = ChildProcess::Start(
                {"Xvfb", name, "-terminate", "-nolisten", "tcp", "-screen", "0", "640x480x24"}, false);
            for (int i = 0; i < 200 && mServer && !mDisplay; ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                if (mServer->Poll()) break;
                mDisplay = XOpenDisplay(name.c_str());
            }
            if (mDisplay)
                mName = name;
            else
                mServer.reset();
        }
        if (mDisplay) setenv("DISPLAY", mName.c_str(), 1);
    }
    ~VirtualDisplay()
    {
        if (mDisplay) XCloseDisplay(mDisplay);
        unsetenv("DISPLAY");
    }
    Display* Get() const { return mDisplay; }

    // A top-level window of our own, mapped, as a host's editor frame would be.
    Window MakeHostWindow(int w, int h)
    {
        Window window = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, w, h, 0, 0, 0);
        XSelectInput(mDisplay, window, StructureNotifyMask);
        XMapWindow(mDisplay, window);
        XEvent e;
        do XNextEvent(mDisplay, &e);
        while (e.type != MapNotify);
        return window;
    }

private:
    std::unique_ptr<ChildProcess> mServer;
    Display* mDisplay = nullptr;
    std::string mName;
};
