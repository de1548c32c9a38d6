// plughost demo on a display: each editor in a top-level X11 window while an audio thread plays the signal through
// every instance in real time, until the last window is closed.
#include "host/DemoSignal.h"
#include "host/Modes.h"
#include "host/PluginInstance.h"
#include "host/RunLoop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{
// Shows the editors in X11 windows on the calling thread while a second thread drives all
// instances in real time. Both work on one vector of Open entries, which is filled before the
// audio thread starts and emptied after it is joined, so it needs no lock. Between those points
// the window thread changes just the view and window of an entry, and the audio thread uses its
// instance. An eight-second loop holds 384000 frames, or exactly 1500 blocks.
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr double kLoopSeconds = 8.0;
constexpr int kFallbackSize = 300; // pixels, for a plug-in without an editor

struct Open
{
    std::unique_ptr<PluginInstance> instance;
    vst::Ref<vst::IPlugView> view;
    std::unique_ptr<HostFrame> frame;
    Window window = 0;
};

// Plays the looped signal through every instance, one block per block's worth of time.
void PlayAudio(std::vector<Open>& open, const Audio& signal, std::atomic<bool>& running)
{
    std::vector<std::vector<float>> in(2, std::vector<float>(kBlock));
    std::vector<std::vector<float>> out(2, std::vector<float>(kBlock));
    float* inPtrs[2] = {in[0].data(), in[1].data()};
    float* outPtrs[2] = {out[0].data(), out[1].data()};
    // 256 frames at 48000 Hz last 5333.3 microseconds; the cast drops the fraction.
    const auto period = std::chrono::microseconds(static_cast<long>(1e6 * kBlock / kRate));
    auto next = std::chrono::steady_clock::now();
    int position = 0;
    while (running.load())
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kBlock; ++i) in[c][i] = signal.channels[c][(position + i) % signal.Frames()];
        position = (position + kBlock) % signal.Frames();
        // The instances run one after another on the same input, each overwriting the shared
        // output block.
        for (auto& o : open) o.instance->Process<float>(inPtrs, 2, nullptr, 0, outPtrs, 2, kBlock);
        next += period;
        // Sleeping until an absolute time keeps one late block from delaying all that follow.
        std::this_thread::sleep_until(next);
    }
}
} // namespace

bool RunDemoWindows(const std::vector<std::unique_ptr<Bundle>>& bundles, int& exitCode)
{
    if (!std::getenv("DISPLAY")) return false;
    Display* display = XOpenDisplay(nullptr);
    // Returning before anything is opened lets the caller fall back to files.
    if (!display) return false;
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    RunLoop runLoop;
    std::vector<Open> open;
    for (const auto& bundle : bundles)
    {
        std::string error;
        Open o;
        o.instance = PluginInstance::Create(*bundle, error, &runLoop);
        PluginInstance::Setup setup;
        setup.sampleRate = kRate;
        setup.maxBlock = kBlock;
        if (!o.instance || !o.instance->Start(setup))
        {
            std::fprintf(stderr, "plughost: %s\n",
                         error.empty() ? (bundle->Name() + ": cannot start").c_str() : error.c_str());
            continue;
        }
        o.view = vst::Ref<vst::IPlugView>::Adopt(o.instance->Controller()->createView(vst::kEditorViewName));
        // The fallback size stands when there is no view to ask.
        vst::ViewRect size{0, 0, kFallbackSize, kFallbackSize};
        if (o.view) o.view->getSize(&size);
        // X11 rejects a window with a zero side, hence the minimum of 1.
        o.window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                       static_cast<unsigned>(std::max(size.getWidth(), 1)),
                                       static_cast<unsigned>(std::max(size.getHeight(), 1)), 0, 0, 0);
        XStoreName(display, o.window, bundle->Name().c_str());
        // Asks the window manager for a message on closing; without it, the manager may cut the
        // whole X connection and end every window.
        XSetWMProtocols(display, o.window, &deleteWindow, 1);
        XSelectInput(display, o.window, StructureNotifyMask);
        XMapWindow(display, o.window);
        // Waits until the server has handled the requests, so the window exists before its id goes
        // to an editor that may use a connection of its own.
        XSync(display, False);
        o.frame = std::make_unique<HostFrame>(&runLoop);
        // The resize callback captures a copy of the id, because o is moved into the vector below
        // and a reference to it would dangle.
        const Window window = o.window;
        o.frame->onResize = [display, window](int width, int height)
        { XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height)); };
        if (o.view)
        {
            // The frame is set before attaching, so the view can already reach its host while it
            // opens.
            o.view->setFrame(o.frame.get());
            // The interface passes the X11 window id in the parent pointer.
            if (o.view->attached(reinterpret_cast<void*>(o.window), // NOLINT(performance-no-int-to-ptr)
                                 vst::kPlatformTypeX11EmbedWindowID) != vst::kResultOk)
                std::fprintf(stderr, "plughost: %s: the editor did not open\n", bundle->Name().c_str());
        }
        std::printf("Opened %s\n", bundle->Name().c_str());
        open.push_back(std::move(o));
    }
    std::fflush(stdout);

    const Audio signal = MakeDemoSignal(kRate, kLoopSeconds);
    std::atomic<bool> running{true};
    std::thread audio(PlayAudio, std::ref(open), std::cref(signal), std::ref(running));

    std::size_t windowsLeft = open.size();
    const int xfd = ConnectionNumber(display);
    while (windowsLeft > 0)
    {
        runLoop.RunOnce(10, {xfd}, [](int) {});
        // Drains the whole queue, as Xlib may already have read events that the descriptor no
        // longer signals.
        while (XPending(display))
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || static_cast<Atom>(event.xclient.data.l[0]) != deleteWindow) continue;
            for (auto& o : open)
            {
                if (o.window != event.xclient.window) continue;
                if (o.view) o.view->removed();
                XDestroyWindow(display, o.window);
                // Zeroing the id keeps a second close message for this window from matching and
                // lowering the count twice.
                o.window = 0;
                --windowsLeft;
            }
        }
    }
    running = false;
    // The audio thread still calls the instances of closed windows, so it must end before any are
    // destroyed.
    audio.join();
    // Members are destroyed in reverse order, which would free each frame before its view; letting
    // the views go first avoids that.
    for (auto& o : open) o.view.reset();
    open.clear();
    XCloseDisplay(display);
    exitCode = 0;
    return true;
}
