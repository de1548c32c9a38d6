// The small host's run loop on poll(): timers and file descriptors for open editors, and the frame that hands it to
// a view. One thread (the host's UI thread) runs it; handlers may unregister themselves from inside their call.
#pragma once

#include "framework/vst3/Vst3View.h"
#include "host/HostObjects.h"

#include <chrono>
#include <functional>
#include <vector>

class RunLoop final : public vst::IRunLoop
{
public:
    using Clock = std::chrono::steady_clock;

    vst::tresult queryInterface(const vst::TUID interfaceId, void** obj) override;
    PLUGHOST_OWNED_REFCOUNT
    vst::tresult registerEventHandler(vst::IEventHandler* handler, vst::FileDescriptor fd) override;
    vst::tresult unregisterEventHandler(vst::IEventHandler* handler) override;
    vst::tresult registerTimer(vst::ITimerHandler* handler, vst::TimerInterval milliseconds) override;
    vst::tresult unregisterTimer(vst::ITimerHandler* handler) override;

    // Waits at most `maxWaitMs` for a descriptor or a due timer, then serves them. Extra descriptors (the host's own
    // window connection) are watched too and reported through `onExtra`.
    void RunOnce(int maxWaitMs, const std::vector<int>& extraFds = {}, const std::function<void(int)>& onExtra = {});
    // Serves the loop for a while.
    void RunFor(std::chrono::milliseconds duration);

    int TimerCount() const;
    int EventHandlerCount() const;

private:
    struct Timer
    {
        vst::ITimerHandler* handler;
        Clock::duration interval;
        Clock::time_point due;
    };
    struct Watch
    {
        vst::IEventHandler* handler;
        int fd;
    };
    void Compact();

    std::vector<Timer> mTimers;
    std::vector<Watch> mWatches;
};

// What a view sees of its window: the run loop, and resizes, which it grants and passes to `onResize`.
class HostFrame final : public vst::IPlugFrame
{
public:
    explicit HostFrame(RunLoop* runLoop) : mRunLoop(runLoop) {}
    vst::tresult queryInterface(const vst::TUID interfaceId, void** obj) override;
    PLUGHOST_OWNED_REFCOUNT
    vst::tresult resizeView(vst::IPlugView* view, vst::ViewRect* newSize) override;

    std::function<void(int width, int height)> onResize;

private:
    RunLoop* mRunLoop;
};
