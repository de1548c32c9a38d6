// The editor view: its life on the host's window and run loop, its size rules and the off-screen picture.
#include "WrapperFixture.h"
#include "framework/vst3/PlugVst3View.h"

namespace
{
using ViewTest = Wrapped;

// createView() hands over a reference the caller owns, so Adopt takes it as it is; adding another
// would keep the view alive after reset().
vst::Ref<vst::IPlugView> MakeView(vst::IEditController* controller)
{
    return vst::Ref<vst::IPlugView>::Adopt(controller->createView(vst::kEditorViewName));
}

// Only a recognisable value: the fake editor stores it and does not open it as a window.
void* const kParent = reinterpret_cast<void*>(0x4200007);

TEST_F(ViewTest, CreatedAndReleasedUnattachedItBuildsNoEditorButKnowsItsScaledSize)
{
    EXPECT_EQ(controller()->createView("other"), nullptr);
    auto view = MakeView(controller());
    ASSERT_TRUE(view);
    vst::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), vst::kResultOk);
    // The first size already includes the scale: 300 x 200 at 1.5.
    EXPECT_EQ(size.getWidth(), 450);
    EXPECT_EQ(size.getHeight(), 300);
    EXPECT_EQ(view->isPlatformTypeSupported("HWND"), vst::kResultFalse);
    EXPECT_EQ(view->isPlatformTypeSupported(vst::kPlatformTypeX11EmbedWindowID), vst::kResultTrue);
    // The size was answered without an editor: neither getSize() nor the release may build one.
    view.reset();
    EXPECT_EQ(log.made, 0);
}

TEST_F(ViewTest, AttachedItRunsOnTheFramesRunLoopUntilRemoved)
{
    HostFrame frame(&runLoop);
    auto view = MakeView(controller());
    view->setFrame(&frame);
    EXPECT_EQ(view->attached(kParent, "HWND"), vst::kResultFalse);
    ASSERT_EQ(view->attached(kParent, vst::kPlatformTypeX11EmbedWindowID), vst::kResultOk);
    EXPECT_EQ(log.parent, kParent);
    EXPECT_TRUE(log.alive);
    EXPECT_EQ(runLoop.TimerCount(), 1);
    EXPECT_EQ(runLoop.EventHandlerCount(), 1);

    // Five periods and 10 ms should bring about five ticks. The bounds of 2 and 6 leave room for a
    // late or uneven timer.
    runLoop.RunFor(std::chrono::milliseconds(5 * PlugVst3::kEditorTimerMs + 10));
    EXPECT_GE(log.timers, 2);
    EXPECT_LE(log.timers, 6);
    // The byte makes the editor's descriptor readable, and the run loop then calls OnEvents()
    // through the handler the view registered.
    ASSERT_EQ(::write(log.writeFd, "x", 1), 1);
    runLoop.RunOnce(50);
    EXPECT_EQ(log.events, 1);

    // Hosts keep no reference to the handlers: nothing stays registered after removed().
    ASSERT_EQ(view->removed(), vst::kResultOk);
    EXPECT_EQ(runLoop.TimerCount(), 0);
    EXPECT_EQ(runLoop.EventHandlerCount(), 0);
    EXPECT_FALSE(log.alive);
    EXPECT_EQ(plugin().GetUI(), nullptr);

    // And it opens again; a second view of the same instance stays empty meanwhile.
    ASSERT_EQ(view->attached(kParent, vst::kPlatformTypeX11EmbedWindowID), vst::kResultOk);
    EXPECT_EQ(log.made, 2);
    auto second = MakeView(controller());
    EXPECT_EQ(second->attached(kParent, vst::kPlatformTypeX11EmbedWindowID), vst::kResultFalse);
    // Releasing the refused view must not close the editor that belongs to the first one.
    second.reset();
    EXPECT_TRUE(log.alive);
    view->removed();
}

TEST_F(ViewTest, WithoutARunLoopInTheFrameItTakesTheHostContexts)
{
    HostApplication withLoop(&runLoop);
    // The fixture initialized both halves with a host context made without a run loop, so they are
    // terminated first and the component starts again with one that has it.
    component()->terminate();
    controller()->terminate();
    component()->initialize(&withLoop);
    HostFrame bareFrame(nullptr);
    auto view = MakeView(controller());
    view->setFrame(&bareFrame);
    ASSERT_EQ(view->attached(kParent, vst::kPlatformTypeX11EmbedWindowID), vst::kResultOk);
    EXPECT_EQ(runLoop.TimerCount(), 1);
    // Released while attached, it unregisters all the same.
    view.reset();
    EXPECT_EQ(runLoop.TimerCount(), 0);
    EXPECT_FALSE(log.alive);
    // withLoop dies with this test, so the wrapper goes back to the fixture's context before the
    // destructor terminates it.
    component()->terminate();
    component()->initialize(&app);
    controller()->initialize(&app);
}

TEST_F(ViewTest, SizesKeepTheDesignRatioInsideTheLimits)
{
    auto view = MakeView(controller());
    EXPECT_EQ(view->canResize(), vst::kResultFalse);
    struct Case
    {
        // Edges, not a size: {10, 20, 610, 420} asks for 600 x 400 at (10, 20).
        vst::ViewRect asked;
        int width;
        int height;
    };
    // Limits 150..600 x 100..400 for a design of 300 x 200.
    const Case cases[] = {
        {{0, 0, 2000, 300}, 450, 300},  {{0, 0, 10, 10}, 150, 100},   {{0, 0, 5000, 5000}, 600, 400},
        {{10, 20, 610, 420}, 600, 400}, {{0, 0, 300, 200}, 300, 200},
    };
    // Each case is copied because checkSizeConstraint() writes its answer into the rectangle. The
    // tighter side decides: 2000 x 300 is 6.7 times the design width but 1.5 times its height, so
    // it becomes 450 x 300, while 10 x 10 is lifted to the lower limit.
    for (Case c : cases)
    {
        const vst::int32 left = c.asked.left;
        const vst::int32 top = c.asked.top;
        ASSERT_EQ(view->checkSizeConstraint(&c.asked), vst::kResultTrue);
        EXPECT_EQ(c.asked.getWidth(), c.width);
        EXPECT_EQ(c.asked.getHeight(), c.height);
        EXPECT_EQ(c.asked.left, left);
        EXPECT_EQ(c.asked.top, top);
    }
}

TEST_F(ViewTest, TheEditorAsksTheFrameForASizeAndTheViewRescales)
{
    HostFrame frame(&runLoop);
    int hostWidth = 0;
    frame.onResize = [&](int width, int) { hostWidth = width; };
    auto view = MakeView(controller());
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(kParent, vst::kPlatformTypeX11EmbedWindowID), vst::kResultOk);
    // 600 over the design width of 300 is the scale of 2 that the editor must end up with.
    EXPECT_TRUE(plugin().EditorResizeFromUI(600, 400));
    EXPECT_EQ(hostWidth, 600);
    EXPECT_FLOAT_EQ(log.scale, 2.0f);
    vst::ViewRect size{};
    view->getSize(&size);
    EXPECT_EQ(size.getWidth(), 600);
    view->removed();
    EXPECT_FALSE(plugin().EditorResizeFromUI(300, 200)) << "no view, no resize";
}

TEST_F(ViewTest, LatencyGoesToTheHostFromTheTimerWhileTheEditorIsOpen)
{
    Activate();
    HostFrame frame(&runLoop);
    auto view = MakeView(controller());
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(kParent, vst::kPlatformTypeX11EmbedWindowID), vst::kResultOk);
    ParameterChanges changes;
    changes.Add(TestGain::kLatency, 0, 0.5);
    ASSERT_EQ(Process(64, &changes), vst::kResultOk);
    // While the editor is open process() only leaves the notice waiting; the timer sends it, once,
    // though two periods pass.
    EXPECT_EQ(handler.RestartCount(vst::kLatencyChanged), 0);
    runLoop.RunFor(std::chrono::milliseconds(2 * PlugVst3::kEditorTimerMs + 5));
    EXPECT_EQ(handler.RestartCount(vst::kLatencyChanged), 1);
    EXPECT_EQ(processor()->getLatencySamples(), static_cast<vst::uint32>(TestGain::kMaxLatency / 2));

    // Closed again, process() delivers.
    view->removed();
    // Clear() drops the old point, so the block carries only the new value. It must differ from
    // 0.5, or the latency would not change.
    changes.Clear();
    changes.Add(TestGain::kLatency, 0, 0.25);
    ASSERT_EQ(Process(64, &changes), vst::kResultOk);
    EXPECT_EQ(handler.RestartCount(vst::kLatencyChanged), 2);
}

TEST_F(ViewTest, ThePictureOpensTheEditorOffScreenAndClosesIt)
{
    auto view = MakeView(controller());
    auto fromView = vst::QueryRef<vst::IEditorSnapshot>(view.get());
    auto fromComponent = vst::QueryRef<vst::IEditorSnapshot>(component());
    ASSERT_TRUE(fromView && fromComponent);
    // The fake editor notes the path and writes no file.
    ASSERT_EQ(fromView->writeEditorPng("/tmp/a.png"), vst::kResultOk);
    EXPECT_EQ(log.png, "/tmp/a.png");
    EXPECT_EQ(log.parent, nullptr);
    EXPECT_FALSE(log.alive);

    // An editor already open stays open.
    HostFrame frame(&runLoop);
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(kParent, vst::kPlatformTypeX11EmbedWindowID), vst::kResultOk);
    ASSERT_EQ(fromComponent->writeEditorPng("/tmp/b.png"), vst::kResultOk);
    EXPECT_EQ(log.png, "/tmp/b.png");
    EXPECT_TRUE(log.alive);
    // One editor for the first picture and one for attached(); the second picture used the one
    // already open.
    EXPECT_EQ(log.made, 2);
    view->removed();
}
} // namespace
