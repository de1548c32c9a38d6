// A built bundle's editor in a real window under a virtual X server, driven by xdotool as a person would: drag a
// knob, choose from a menu, type a value; the host hears begin, values and end of each gesture.
#include "framework/os/ChildProcess.h"
#include "host/PluginInstance.h"
#include "host/RunLoop.h"
#include "tests/bundles/BundleFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <vector>

// After everything else: Xlib's macros (None, Bool) would clash with names in other headers.
#include "tests/support/VirtualDisplay.h"

namespace
{
std::string TiltBundle()
{
    for (const std::string& path : BundlesUnderTest())
        if (std::filesystem::path(path).stem() == "RambethV2") return path;
    return {};
}

// The host's UI thread: its run loop serves the editor's timer and descriptor.
void Pump(RunLoop& loop, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) loop.RunOnce(5);
}

// Runs xdotool on the host window while the run loop goes on, then until `done` holds (at most five seconds).
template <typename Done>
bool Xdotool(RunLoop& loop, Window window, std::vector<std::vector<std::string>> steps, Done done)
{
    std::vector<std::string> args{"xdotool"};
    for (auto& step : steps)
    {
        if (step[0] == "mousemove") step.insert(step.begin() + 1, {"--window", std::to_string(window)});
        args.insert(args.end(), step.begin(), step.end());
    }
    auto tool = ChildProcess::Start(args, false);
    if (!tool) return false;
    for (int i = 0; i < 1000 && !tool->Poll(); ++i) Pump(loop, 10);
    EXPECT_EQ(tool->ExitCode(), 0);
    for (int i = 0; i < 500 && !done(); ++i) Pump(loop, 10);
    Pump(loop, 60);
    return done();
}

std::vector<std::string> Move(int x, int y)
{
    return {"mousemove", std::to_string(x), std::to_string(y)};
}

// Whether the host heard a whole gesture on one parameter: begin, at least one value, end.
bool HeardGesture(const std::vector<HostHandler::Edit>& edits, vst::ParamID id)
{
    using E = HostHandler::EEdit;
    bool begun = false, valued = false;
    for (const auto& edit : edits)
    {
        if (edit.id != id) continue;
        if (edit.kind == E::kBegin) begun = true;
        if (edit.kind == E::kPerform && begun) valued = true;
        if (edit.kind == E::kEnd && valued) return true;
    }
    return false;
}
} // namespace

TEST(BundleEditorWindow, APersonDragsAKnobChoosesFromAMenuAndTypesAValue)
{
    const std::string path = TiltBundle();
    if (path.empty()) GTEST_SKIP() << "the tilt equaliser is not built";
    if (ChildProcess::FindProgram("xdotool").empty()) GTEST_SKIP() << "no xdotool";
    VirtualDisplay display;
    if (!display.Get()) GTEST_SKIP() << "no Xvfb";

    std::string error;
    auto bundle = Bundle::Open(path, error);
    ASSERT_TRUE(bundle) << error;
    RunLoop loop;
    auto plug = PluginInstance::Create(*bundle, error, &loop);
    ASSERT_TRUE(plug) << error;
    ASSERT_TRUE(plug->Start(PluginInstance::Setup{}));
    auto view = vst::Ref<vst::IPlugView>::Adopt(plug->Controller()->createView(vst::kEditorViewName));
    ASSERT_TRUE(view);
    vst::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), vst::kResultOk);
    const Window host = display.MakeHostWindow(size.getWidth(), size.getHeight());
    HostFrame frame(&loop);
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(host), // NOLINT(performance-no-int-to-ptr)
                             vst::kPlatformTypeX11EmbedWindowID),
              vst::kResultOk);
    Pump(loop, 300);

    const auto slope = plug->FindParam("Slope");
    const auto quality = plug->FindParam("Quality");
    const auto frequency = plug->FindParam("Center Frequency");
    ASSERT_TRUE(slope && quality && frequency);
    const auto text = [&](vst::ParamID id) { return plug->ParamText(id, plug->Controller()->getParamNormalized(id)); };

    // The slope knob, its centre at (211, 259) at scale 1: up is more.
    const std::string before = text(*slope);
    EXPECT_TRUE(
        Xdotool(loop, host,
                {Move(211, 259), {"mousedown", "1"}, Move(211, 240), Move(211, 220), Move(211, 200), {"mouseup", "1"}},
                [&] { return HeardGesture(plug->Handler().Edits(), *slope); }));
    EXPECT_GT(std::stod(text(*slope)), std::stod(before)) << before << " -> " << text(*slope);

    // The quality selector opens its list below itself; "Max" is its fifth row.
    plug->Handler().Clear();
    EXPECT_TRUE(Xdotool(loop, host, {Move(47, 73), {"click", "1"}}, [] { return true; }));
    EXPECT_TRUE(Xdotool(loop, host, {Move(47, 180), {"click", "1"}},
                        [&] { return HeardGesture(plug->Handler().Edits(), *quality); }));
    EXPECT_EQ(text(*quality), "Max");

    // A double click on the frequency field opens its text entry; typing and Return set the value.
    plug->Handler().Clear();
    EXPECT_TRUE(
        Xdotool(loop, host, {Move(114, 73), {"click", "--repeat", "2", "--delay", "80", "1"}}, [] { return true; }));
    Pump(loop, 300);
    EXPECT_TRUE(Xdotool(loop, host, {{"type", "--delay", "30", "--", "440"}}, [] { return true; }));
    EXPECT_TRUE(
        Xdotool(loop, host, {{"key", "Return"}}, [&] { return HeardGesture(plug->Handler().Edits(), *frequency); }));
    EXPECT_EQ(text(*frequency), "440");

    view->removed();
    view.reset();
    EXPECT_EQ(loop.TimerCount(), 0) << "the editor gave its timer back";
    EXPECT_EQ(loop.EventHandlerCount(), 0);
}
