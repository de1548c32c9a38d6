// Timers and descriptors served by poll().
#include "host/RunLoop.h"

#include <algorithm>
#include <poll.h>

// Serves timers and file descriptors for plug-in views from a single thread, with poll() as the
// one place it waits. Registration appends an entry, and unregistering only blanks its handler, so
// a callback can remove entries while RunOnce walks the vectors by index. The blanked entries are
// erased at the start of the next round. The frame at the end forwards interface queries it does
// not know to the run loop, which is how a view finds it.
vst::tresult RunLoop::queryInterface(const vst::TUID interfaceId, void** obj)
{
    if (!obj) return vst::kInvalidArgument;
    if (vst::FUnknown::iid == interfaceId || vst::IRunLoop::iid == interfaceId)
    {
        *obj = static_cast<vst::IRunLoop*>(this);
        return vst::kResultOk;
    }
    *obj = nullptr;
    return vst::kNoInterface;
}

vst::tresult RunLoop::registerEventHandler(vst::IEventHandler* handler, vst::FileDescriptor fd)
{
    if (!handler || fd < 0) return vst::kInvalidArgument;
    mWatches.push_back({handler, fd});
    return vst::kResultOk;
}

// Blanks every entry of this handler, so one call drops all its descriptors. A handler that is not
// registered gives kInvalidArgument.
vst::tresult RunLoop::unregisterEventHandler(vst::IEventHandler* handler)
{
    bool found = false;
    for (auto& watch : mWatches)
        if (watch.handler == handler) watch.handler = nullptr, found = true;
    return found ? vst::kResultOk : vst::kInvalidArgument;
}

vst::tresult RunLoop::registerTimer(vst::ITimerHandler* handler, vst::TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0) return vst::kInvalidArgument;
    const auto interval = std::chrono::milliseconds(milliseconds);
    // The first call comes one full interval after registration, not at once.
    mTimers.push_back({handler, interval, Clock::now() + interval});
    return vst::kResultOk;
}

vst::tresult RunLoop::unregisterTimer(vst::ITimerHandler* handler)
{
    bool found = false;
    for (auto& timer : mTimers)
        if (timer.handler == handler) timer.handler = nullptr, found = true;
    return found ? vst::kResultOk : vst::kInvalidArgument;
}

// Moves entries, so it must run only while no loop is indexing the vectors.
void RunLoop::Compact()
{
    std::erase_if(mTimers, [](const Timer& t) { return !t.handler; });
    std::erase_if(mWatches, [](const Watch& w) { return !w.handler; });
}

void RunLoop::RunOnce(int maxWaitMs, const std::vector<int>& extraFds, const std::function<void(int)>& onExtra)
{
    Compact();
    auto now = Clock::now();
    auto wait = std::chrono::milliseconds(std::max(maxWaitMs, 0));
    // The wait shrinks to the nearest timer; an overdue one makes it zero. Whole milliseconds are
    // rounded down, so a timer due in 2.7 ms gives a wait of 2, and a later round serves it.
    for (const auto& timer : mTimers)
        wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::max(Clock::duration::zero(), timer.due - now)));
    std::vector<pollfd> fds;
    // Watches come first and in vector order, so index i means the same entry in both lists; the
    // extra descriptors follow from index mWatches.size().
    for (const auto& watch : mWatches) fds.push_back({watch.fd, POLLIN, 0});
    for (int fd : extraFds) fds.push_back({fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), static_cast<int>(wait.count()));

    // Handlers may unregister anything while they run: entries are cleared, never erased, until the next round.
    const std::size_t watches = mWatches.size();
    // Entries are reached by index because a handler may register another watch and so move the
    // vector's storage. The handler is tested again each time, as an earlier callback may have
    // blanked it.
    for (std::size_t i = 0; i < watches && i < fds.size(); ++i)
        if ((fds[i].revents & POLLIN) && mWatches[i].handler) mWatches[i].handler->onFDIsSet(mWatches[i].fd);
    for (std::size_t i = watches; i < fds.size(); ++i)
        if ((fds[i].revents & POLLIN) && onExtra) onExtra(fds[i].fd);
    now = Clock::now();
    // The count is fixed before the first callback, so a timer registered by a handler waits for
    // the next round.
    const std::size_t timers = mTimers.size();
    for (std::size_t i = 0; i < timers; ++i)
    {
        if (!mTimers[i].handler || mTimers[i].due > now) continue;
        // Rescheduled before the call and from the current time, so missed ticks are not made up:
        // a 16 ms timer served 50 ms late fires once and is next due 16 ms from now.
        mTimers[i].due = now + mTimers[i].interval;
        mTimers[i].handler->onTimer();
    }
}

// The end may pass between the test and the subtraction; RunOnce treats the negative wait as zero.
void RunLoop::RunFor(std::chrono::milliseconds duration)
{
    const auto end = Clock::now() + duration;
    while (Clock::now() < end)
        RunOnce(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()));
}

// Skips blanked entries, so a timer unregistered within a callback drops out of the count at once.
int RunLoop::TimerCount() const
{
    return static_cast<int>(std::count_if(mTimers.begin(), mTimers.end(), [](const Timer& t) { return t.handler; }));
}

int RunLoop::EventHandlerCount() const
{
    return static_cast<int>(std::count_if(mWatches.begin(), mWatches.end(), [](const Watch& w) { return w.handler; }));
}

// The frame answers for its own interfaces first, so a query for FUnknown gives the frame and not
// the run loop.
vst::tresult HostFrame::queryInterface(const vst::TUID interfaceId, void** obj)
{
    if (!obj) return vst::kInvalidArgument;
    if (vst::FUnknown::iid == interfaceId || vst::IPlugFrame::iid == interfaceId)
    {
        *obj = static_cast<vst::IPlugFrame*>(this);
        return vst::kResultOk;
    }
    if (mRunLoop) return mRunLoop->queryInterface(interfaceId, obj);
    *obj = nullptr;
    return vst::kNoInterface;
}

// The window side is told first, so it has its new size by the time the view lays itself out. The
// view's own answer is what the caller gets.
vst::tresult HostFrame::resizeView(vst::IPlugView* view, vst::ViewRect* newSize)
{
    if (!view || !newSize) return vst::kInvalidArgument;
    if (onResize) onResize(newSize->getWidth(), newSize->getHeight());
    return view->onSize(newSize);
}
