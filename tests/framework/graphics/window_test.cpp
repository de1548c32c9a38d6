// A real editor window under a virtual X server, driven by xdotool as a person would: drag a knob, choose from a
// menu, type a value. Also many editors opened and closed leave no connection behind.
#include "framework/graphics/TextEntryView.h"
#include "framework/os/ChildProcess.h"
#include "library/controls/IBKnobMultiControlKr.h"
#include "library/controls/IBPopupMenuKr.h"
#include "tests/framework/graphics/TestEditor.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

// After everything else: Xlib's macros (None, Bool) would clash with names in other headers.
#include "tests/support/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace testing_support;

namespace
{
// The host's run loop: the editor's descriptor watched, its timer every 20 ms.
void Pump(IGraphics& g, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    auto nextTick = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end)
    {
        pollfd fd{g.EventFileDescriptor(), POLLIN, 0};
        if (poll(&fd, 1, 5) > 0) g.OnEvents();
        if (std::chrono::steady_clock::now() >= nextTick)
        {
            g.OnTimer();
            nextTick += std::chrono::milliseconds(Plugin::kIdleIntervalMs);
        }
    }
}

// Runs xdotool with these arguments while the run loop goes on, then until `done` holds (at most two seconds).
template <typename Done> bool Xdotool(IGraphics& g, std::vector<std::string> args, Done done)
{
    args.insert(args.begin(), "xdotool");
    auto tool = ChildProcess::Start(args, false);
    if (!tool) return false;
    for (int i = 0; i < 500 && !tool->Poll(); ++i) Pump(g, 10);
    EXPECT_EQ(tool->ExitCode(), 0);
    for (int i = 0; i < 200 && !done(); ++i) Pump(g, 10);
    Pump(g, 40);
    return done();
}

std::vector<std::string> At(Window w, float x, float y)
{
    return {"mousemove", "--window", std::to_string(w), std::to_string(static_cast<int>(x)),
            std::to_string(static_cast<int>(y))};
}

template <typename... Parts> std::vector<std::string> Join(Parts... parts)
{
    std::vector<std::string> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

// The host's window id, as the view hands it over.
void* AsParent(Window window)
{
    return reinterpret_cast<void*>(window); // NOLINT(performance-no-int-to-ptr)
}

int OpenDescriptors()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}
} // namespace

class EditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (ChildProcess::FindProgram("xdotool").empty() || !display.Get()) GTEST_SKIP() << "no Xvfb or xdotool";
        TestResources::Get().AddPng("wknob.png", 40, 40, 8);
        TestResources::Get().AddPng("wmenu.png", 60, 20, 3);
    }
    VirtualDisplay display;
};

TEST_F(EditorWindow, APersonDragsAKnobChoosesFromAMenuAndTypesAValue)
{
    TestPlugin plugin(EAPI::kAAX, 3);
    plugin.GetParam(1)->InitEnum("Mode", 0, {"Peak", "RMS", "VU"});
    plugin.GetParam(2)->InitDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
    AttachEditor(
        plugin, [](IEditorDelegate& d) { return MakeGraphics(d, 320, 120, 1.f, TestResources::Get().Table()); },
        [](IGraphics* g)
        {
            g->LoadFont("sans", "font.ttf");
            const IText text(12, COLOR_WHITE, "sans");
            g->AttachControl(new IBKnobMultiControlKr(20, 20, 0, g->LoadBitmap("wknob.png", 8), text, IColor(), 6, 0,
                                                      4.0, false, false, false, 2, false, false));
            g->AttachControl(new IBPopupMenuKr(100, 30, 1, g->LoadBitmap("wmenu.png", 3), true));
            g->AttachControl(new IBKnobMultiControlKr(200, 20, 2, g->LoadBitmap("wknob.png", 8), text, IColor(), 6, 0,
                                                      4.0, false, false, false, 2, false, false));
        });
    const Window host = display.MakeHostWindow(320, 120);
    auto* g = static_cast<IGraphics*>(plugin.OpenWindow(AsParent(host)));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->GetWindowId(), 0u);
    Pump(*g, 200);
    const Window w = g->GetWindowId();

    // Drag the first knob up with the cursor hidden: each move is measured from where the cursor was hidden and
    // the cursor put back there, so moves of 20 and 40 pixels make 60, 3/8 of its travel at gearing 4.
    ASSERT_TRUE(Xdotool(*g,
                        Join(At(w, 40, 40), std::vector<std::string>{"mousedown", "1"}, At(w, 40, 20), At(w, 40, 0),
                             std::vector<std::string>{"mouseup", "1"}),
                        [&] { return !plugin.edits.empty() && plugin.edits.back().what == "end"; }));
    EXPECT_EQ(plugin.edits.front(), (Edit{"begin", 0, 0.0}));
    EXPECT_EQ(plugin.edits.back(), (Edit{"end", 0, 0.0}));
    EXPECT_EQ(plugin.edits[plugin.edits.size() - 2].what, "value");
    EXPECT_NEAR(plugin.GetParam(0)->Value(), 0.375, 1e-9);

    // Choose "VU" from the selector's menu.
    ASSERT_TRUE(Xdotool(*g, Join(At(w, 120, 40), std::vector<std::string>{"click", "1"}),
                        [&] { return g->IsPopupMenuOpen(); }));
    IRECT vu;
    ASSERT_TRUE(g->GetMenuItemRect(0, 2, vu));
    EXPECT_TRUE(Xdotool(*g, Join(At(w, vu.MW(), vu.MH()), std::vector<std::string>{"click", "1"}),
                        [&] { return !g->IsPopupMenuOpen(); }));
    EXPECT_EQ(plugin.GetParam(1)->Int(), 2);

    // Double-click the second knob and type a value.
    plugin.edits.clear();
    ASSERT_TRUE(Xdotool(*g,
                        Join(At(w, 220, 40), std::vector<std::string>{"click", "--repeat", "2", "--delay", "60", "1"}),
                        [&] { return g->IsTextEntryOpen(); }));
    EXPECT_TRUE(Xdotool(*g, {"type", "--delay", "20", "--", "-3.5"},
                        [&] { return g->GetTextEntry() && g->GetTextEntry()->Text() == "-3.5"; }));
    EXPECT_TRUE(Xdotool(*g, {"key", "Return"}, [&] { return !g->IsTextEntryOpen(); }));
    EXPECT_DOUBLE_EQ(plugin.GetParam(2)->Value(), -3.5);
    ASSERT_GE(plugin.edits.size(), 3u);
    EXPECT_EQ(plugin.edits[plugin.edits.size() - 3], (Edit{"begin", 2, 0.0}));
    EXPECT_EQ(plugin.edits.back(), (Edit{"end", 2, 0.0}));

    // The picture reached the window: a pixel of the first knob's frame.
    XImage* image = XGetImage(display.Get(), w, 25, 25, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(XGetPixel(image, 0, 0) & 0xFFFFFF, 0u);
    XDestroyImage(image);
    plugin.CloseWindow();
}

TEST_F(EditorWindow, TwoEditorsAndManyReopeningsLeaveNothingBehind)
{
    TestPlugin first, second;
    for (TestPlugin* p : {&first, &second})
        AttachEditor(
            *p, [](IEditorDelegate& d) { return MakeGraphics(d, 200, 100, 1.5f, TestResources::Get().Table()); },
            [](IGraphics* g)
            {
                g->LoadFont("sans", "font.ttf");
                g->AttachControl(new IBPopupMenuKr(10, 10, 0, g->LoadBitmap("wmenu.png", 3), true));
            });
    const Window host = display.MakeHostWindow(400, 200);
    const int before = OpenDescriptors();
    for (int i = 0; i < 20; ++i)
    {
        auto* a = static_cast<IGraphics*>(first.OpenWindow(AsParent(host)));
        auto* b = static_cast<IGraphics*>(second.OpenWindow(AsParent(host)));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Width(), 300) << "the first size already holds the scale";
        Pump(*a, 5);
        Pump(*b, 5);
        first.CloseWindow();
        second.CloseWindow();
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(EditorWindow, AHostThatDestroysItsWindowFirstDoesNotTakeThePluginDown)
{
    TestPlugin plugin;
    AttachEditor(
        plugin, [](IEditorDelegate& d) { return MakeGraphics(d, 200, 100, 1.f, TestResources::Get().Table()); },
        [](IGraphics* g)
        {
            g->LoadFont("sans", "font.ttf");
            g->AttachControl(new IBPopupMenuKr(10, 10, 0, g->LoadBitmap("wmenu.png", 3), true));
        });
    const Window host = display.MakeHostWindow(200, 100);
    auto* g = static_cast<IGraphics*>(plugin.OpenWindow(AsParent(host)));
    ASSERT_NE(g, nullptr);
    Pump(*g, 50);
    XDestroyWindow(display.Get(), host);
    XSync(display.Get(), False);
    g->SetAllControlsDirty();
    Pump(*g, 100);
    g->Resize(300, 150, 1.f);
    Pump(*g, 50);
    plugin.CloseWindow();
    SUCCEED() << "still running";
}
