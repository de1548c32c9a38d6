// The demo on a display: a top-level window per bundle, and the program ends when the windows are closed.
#include "BundleFixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace std::chrono_literals;

// Looks through the direct children of the root window and returns the first whose name equals
// `name` exactly, or 0 if none does or the query fails. This server runs no window manager, which
// could put a top-level window inside a frame of its own, so one level is enough.
Window FindWindow(Display* display, const char* name)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        char* title = nullptr;
        // A window that has no name makes XFetchName return 0 and is passed over.
        if (XFetchName(display, children[i], &title) && title)
        {
            if (std::string(title) == name) found = children[i];
            XFree(title);
        }
    }
    if (children) XFree(children);
    return found;
}

// Waits for a child process for at most `limit`; its exit status, or -1.
int Wait(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        // WNOHANG makes waitpid return 0 while the child still runs, so the loop can watch the
        // clock. A child ended by a signal gives -1, as does one that outlives the limit; that one
        // is killed and then reaped, so no zombie stays behind.
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

TEST(DemoOnADisplay, OpensAWindowPerBundleAndEndsWhenItIsClosed)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    // Process 12345 starts at 140 + 145 = 285 and moves up past numbers whose socket or lock file
    // exists.
    int number = 140 + ::getpid() % 200;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
        ++number;
    const std::string name = ":" + std::to_string(number);
    const pid_t server = ::fork();
    if (server == 0)
    {
        ::freopen("/dev/null", "w", stderr);
        ::execlp("Xvfb", "Xvfb", name.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Display* display = nullptr;
    // The server needs time before it accepts connections: up to 100 tries, 50 ms apart, about
    // five seconds.
    for (int i = 0; i < 100 && !display; ++i, std::this_thread::sleep_for(50ms)) display = XOpenDisplay(name.c_str());
    if (!display)
    {
        ::kill(server, SIGTERM);
        Wait(server, 5s);
        FAIL() << "Xvfb did not start on " << name;
    }

    const auto out = std::filesystem::temp_directory_path() / ("plughost_windows_" + std::to_string(::getpid()));
    const pid_t host = ::fork();
    if (host == 0)
    {
        ::setenv("DISPLAY", name.c_str(), 1);
        ::freopen("/dev/null", "w", stdout);
        ::execl(PLUGHOST, "plughost", "demo", TEST_BUNDLE_DIR, out.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Window window = 0;
    for (int i = 0; i < 200 && !window; ++i, std::this_thread::sleep_for(25ms))
        window = FindWindow(display, "TestGain");
    EXPECT_NE(window, 0u) << "no window for the test bundle";
    if (window)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        EXPECT_EQ(attributes.width, 450) << "the first size includes the editor's scale";
        // The host's window can be found before the editor has put its own window inside it.
        std::this_thread::sleep_for(200ms);
        // The editor's own window sits inside the host's.
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        EXPECT_TRUE(XQueryTree(display, window, &root, &parent, &children, &count));
        EXPECT_GE(count, 1u) << "no editor window inside the host's";
        if (children) XFree(children);
        // What a window manager sends when the user closes the window.
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        // With format 32 the data is read as longs, and the first one carries the atom of the
        // protocol.
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        XSendEvent(display, window, False, NoEventMask, &close);
        // Nothing after this reads from the display before the wait, so without the flush the
        // event could stay in Xlib's buffer and the host would never see it.
        XFlush(display);
    }
    // This also runs when no window was found, so the host never outlives the test.
    EXPECT_EQ(Wait(host, 10s), 0);
    EXPECT_FALSE(std::filesystem::exists(out / "TestGain.wav")) << "on a display the demo writes no files";
    // Closed before the server is stopped: Xlib ends the whole process when it finds its
    // connection broken.
    XCloseDisplay(display);
    ::kill(server, SIGTERM);
    Wait(server, 5s);
    std::filesystem::remove_all(out);
}
} // namespace
