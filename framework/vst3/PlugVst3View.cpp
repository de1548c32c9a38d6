// Editor lifetime on the host's window and run loop, and its size rules.
#include "framework/vst3/PlugVst3View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Puts the plug-in's editor into a window of the host and drives it from the host's run loop. The
// view holds a reference to its owner from construction to destruction, so the plug-in stays valid
// for each call made here. attached() opens the editor and registers the timer and the event
// descriptor, and removed() undoes this in reverse. Timer ticks go through the owner, which also
// uses them to deliver pending changes to the host. Sizes derive from the configured size times
// one scale, in both directions.
PlugVst3View::PlugVst3View(PlugVst3& owner) : mOwner(owner)
{
    static_cast<vst::IComponent&>(mOwner).addRef();
}

// Covers a host that drops the view without calling removed(). The owner is released last, because
// the clean-up still uses it and this may be its final reference.
PlugVst3View::~PlugVst3View()
{
    if (mAttached) removed();
    static_cast<vst::IComponent&>(mOwner).release();
}

vst::tresult PlugVst3View::queryInterface(const vst::TUID interfaceId, void** obj)
{
    if (!obj) return vst::kInvalidArgument;
    void* found = nullptr;
    // Each interface is a separate base with its own address, so the cast has to name the right
    // one before the pointer becomes void*. For an unknown interface the caller gets nullptr.
    if (vst::FUnknown::iid == interfaceId || vst::IPlugView::iid == interfaceId)
        found = static_cast<vst::IPlugView*>(this);
    else if (vst::ITimerHandler::iid == interfaceId)
        found = static_cast<vst::ITimerHandler*>(this);
    else if (vst::IEventHandler::iid == interfaceId)
        found = static_cast<vst::IEventHandler*>(this);
    else if (vst::IEditorSnapshot::iid == interfaceId)
        found = static_cast<vst::IEditorSnapshot*>(this);
    *obj = found;
    if (!found) return vst::kNoInterface;
    addRef();
    return vst::kResultOk;
}

vst::uint32 PlugVst3View::addRef()
{
    return ++mRefCount;
}

vst::uint32 PlugVst3View::release()
{
    // The count is kept in a local because the member is gone after the delete.
    const vst::uint32 left = --mRefCount;
    if (left == 0) delete this;
    return left;
}

vst::tresult PlugVst3View::isPlatformTypeSupported(vst::FIDString type)
{
    return type && std::strcmp(type, vst::kPlatformTypeX11EmbedWindowID) == 0 ? vst::kResultTrue : vst::kResultFalse;
}

vst::tresult PlugVst3View::attached(void* parent, vst::FIDString type)
{
    if (isPlatformTypeSupported(type) != vst::kResultTrue) return vst::kResultFalse;
    // One editor per instance: a second view stays empty.
    if (mAttached || mOwner.GetPlugin().GetUI()) return vst::kResultFalse;
    try
    {
        if (!mOwner.GetPlugin().OpenWindow(parent)) return vst::kResultFalse;
        mAttached = true;
        // The frame's run loop, else the host context's (newer hosts give it there too).
        mRunLoop = vst::QueryRef<vst::IRunLoop>(mFrame);
        if (!mRunLoop) mRunLoop = vst::QueryRef<vst::IRunLoop>(mOwner.HostContext());
        if (mRunLoop)
        {
            // The outcome is kept so that Unregister takes back only what was accepted, and so
            // that the owner knows whether ticks will come.
            mTimerRegistered = mRunLoop->registerTimer(this, PlugVst3::kEditorTimerMs) == vst::kResultOk;
            const IEditorView* view = mOwner.GetPlugin().GetUI();
            // -1 means there is no descriptor to watch; the editor then has only the timer.
            const int fd = view ? view->EventFileDescriptor() : -1;
            if (fd >= 0) mEventsRegistered = mRunLoop->registerEventHandler(this, fd) == vst::kResultOk;
        }
        mOwner.ViewAttached(this, mTimerRegistered);
        return vst::kResultOk;
    }
    catch (...)
    {
        // Handlers go first, so that the run loop holds none by the time the window closes.
        Unregister();
        mOwner.GetPlugin().CloseWindow();
        mAttached = false;
        return vst::kInternalError;
    }
}

void PlugVst3View::Unregister()
{
    if (mRunLoop)
    {
        if (mTimerRegistered) mRunLoop->unregisterTimer(this);
        if (mEventsRegistered) mRunLoop->unregisterEventHandler(this);
    }
    // With the flags cleared and the run loop dropped, a second call does nothing.
    mTimerRegistered = mEventsRegistered = false;
    mRunLoop.reset();
}

vst::tresult PlugVst3View::removed()
{
    if (!mAttached) return vst::kResultFalse;
    try
    {
        // Some hosts keep no reference to a handler: nothing may stay registered past this call.
        Unregister();
        // The owner forgets the view before the window closes; from here on ResizeEditor answers
        // false and process() delivers to the host again.
        mOwner.ViewRemoved(this);
        mOwner.GetPlugin().CloseWindow();
    }
    catch (...)
    {
    }
    // Outside the try block, so the view counts as detached even if closing threw, and the
    // destructor does not try again.
    mAttached = false;
    return vst::kResultOk;
}

void PlugVst3View::CurrentSize(int& width, int& height) const
{
    const Plugin& plugin = mOwner.GetPlugin();
    if (const IEditorView* view = plugin.GetUI())
    {
        width = view->Width();
        height = view->Height();
        return;
    }
    // Hosts may ask for the size before attaching. The answer is then the size the editor would
    // open with: 800 x 500 at scale 1.5 gives 1200 x 750.
    const Config& config = plugin.GetConfig();
    const float scale = plugin.GetEditorScale();
    width = static_cast<int>(std::lround(config.width * scale));
    height = static_cast<int>(std::lround(config.height * scale));
}

vst::tresult PlugVst3View::getSize(vst::ViewRect* size)
{
    if (!size) return vst::kInvalidArgument;
    try
    {
        int width = 0;
        int height = 0;
        CurrentSize(width, height);
        *size = {0, 0, width, height};
        return vst::kResultOk;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

vst::tresult PlugVst3View::onSize(vst::ViewRect* newSize)
{
    if (!newSize) return vst::kInvalidArgument;
    try
    {
        IEditorView* view = mOwner.GetPlugin().GetUI();
        const Config& config = mOwner.GetPlugin().GetConfig();
        // Without an open editor there is nothing to scale, and a width of 0 could not serve as
        // the divisor below. Both are accepted without effect.
        if (!view || config.width <= 0) return vst::kResultOk;
        // Stops a resize that the editor itself started from setting the scale again.
        if (newSize->getWidth() == view->Width() && newSize->getHeight() == view->Height()) return vst::kResultOk;
        // Only the width counts: 1000 on a configured width of 800 gives 1.25, and the height
        // follows from the scale.
        const float scale = static_cast<float>(newSize->getWidth()) / static_cast<float>(config.width);
        return view->SetScale(scale) ? vst::kResultOk : vst::kResultFalse;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

vst::tresult PlugVst3View::setFrame(vst::IPlugFrame* frame)
{
    // Must be set before attached() for the frame's run loop to be found, and RequestSize cannot
    // work without it.
    mFrame = frame;
    return vst::kResultOk;
}

vst::tresult PlugVst3View::canResize()
{
    return mOwner.GetPlugin().GetConfig().hostResize ? vst::kResultTrue : vst::kResultFalse;
}

vst::tresult PlugVst3View::checkSizeConstraint(vst::ViewRect* rect)
{
    if (!rect) return vst::kInvalidArgument;
    const Config& config = mOwner.GetPlugin().GetConfig();
    if (config.width <= 0 || config.height <= 0) return vst::kResultFalse;
    // The editor scales as a whole: one scale, inside both the width and the height limits.
    double low = 0.0;
    // Stands for no upper limit; a configured limit of 0 or less is skipped.
    double high = 1e9;
    if (config.minWidth > 0) low = std::max(low, double(config.minWidth) / config.width);
    if (config.minHeight > 0) low = std::max(low, double(config.minHeight) / config.height);
    if (config.maxWidth > 0) high = std::min(high, double(config.maxWidth) / config.width);
    if (config.maxHeight > 0) high = std::min(high, double(config.maxHeight) / config.height);
    // The smaller ratio wins, so the editor fits inside the rectangle. For 800 x 500 and a wish of
    // 1200 x 600 the ratios are 1.5 and 1.2, which gives 960 x 600.
    const double wanted = std::min(double(rect->getWidth()) / config.width, double(rect->getHeight()) / config.height);
    // std::clamp requires its lower bound not to exceed the upper one. If the limits contradict
    // each other, say low 0.8 and high 0.5, the minimum wins.
    const double scale = std::clamp(wanted, low, std::max(low, high));
    // The top left corner stays where the host put it; only the right and bottom edges move.
    rect->right = rect->left + static_cast<vst::int32>(std::lround(config.width * scale));
    rect->bottom = rect->top + static_cast<vst::int32>(std::lround(config.height * scale));
    return vst::kResultTrue;
}

// The call comes from the host's run loop, so an exception ends here and the next tick tries
// again.
void PlugVst3View::onTimer()
{
    try
    {
        mOwner.OnEditorTimer();
    }
    catch (...)
    {
    }
}

void PlugVst3View::onFDIsSet(vst::FileDescriptor)
{
    try
    {
        // The view is looked up at each event, as the editor may have been closed since the
        // descriptor was registered.
        if (IEditorView* view = mOwner.GetPlugin().GetUI()) view->OnEvents();
    }
    catch (...)
    {
    }
}

vst::tresult PlugVst3View::writeEditorPng(const vst::char8* path)
{
    return mOwner.writeEditorPng(path);
}

bool PlugVst3View::RequestSize(int width, int height)
{
    if (!mFrame) return false;
    vst::ViewRect rect{0, 0, width, height};
    // This only asks: the host decides, and a refusal comes back as false.
    return mFrame->resizeView(this, &rect) == vst::kResultOk;
}
