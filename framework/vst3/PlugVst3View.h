// The editor as a VST3 view: embeds the plug-in's editor in the host's X11 window and runs it on the host's run loop
// (a 20 ms timer and the window system's descriptor). UI thread.
#pragma once

#include "framework/vst3/PlugVst3.h"
#include "framework/vst3/Vst3Private.h"
#include "framework/vst3/Vst3View.h"

class PlugVst3View final : public vst::IPlugView,
                           public vst::ITimerHandler,
                           public vst::IEventHandler,
                           public vst::IEditorSnapshot
{
public:
    // Keeps the wrapper alive for as long as the view lives. Starts with one reference, the caller's.
    explicit PlugVst3View(PlugVst3& owner);

    vst::tresult queryInterface(const vst::TUID interfaceId, void** obj) override;
    vst::uint32 addRef() override;
    vst::uint32 release() override;

    vst::tresult isPlatformTypeSupported(vst::FIDString type) override;
    vst::tresult attached(void* parent, vst::FIDString type) override;
    vst::tresult removed() override;
    vst::tresult onWheel(float) override { return vst::kResultFalse; }
    vst::tresult onKeyDown(vst::char16, vst::int16, vst::int16) override { return vst::kResultFalse; }
    vst::tresult onKeyUp(vst::char16, vst::int16, vst::int16) override { return vst::kResultFalse; }
    vst::tresult getSize(vst::ViewRect* size) override;
    vst::tresult onSize(vst::ViewRect* newSize) override;
    vst::tresult onFocus(vst::TBool) override { return vst::kResultOk; }
    vst::tresult setFrame(vst::IPlugFrame* frame) override;
    vst::tresult canResize() override;
    vst::tresult checkSizeConstraint(vst::ViewRect* rect) override;

    void onTimer() override;
    void onFDIsSet(vst::FileDescriptor fd) override;

    vst::tresult writeEditorPng(const vst::char8* path) override;

    // The editor asks for a new size in host pixels; the frame answers through onSize.
    bool RequestSize(int width, int height);

private:
    virtual ~PlugVst3View();
    // The size the editor opens at, or has: the design size times the plug-in's scale.
    void CurrentSize(int& width, int& height) const;
    void Unregister();

    PlugVst3& mOwner;
    std::atomic<vst::uint32> mRefCount{1};
    vst::IPlugFrame* mFrame = nullptr;
    vst::Ref<vst::IRunLoop> mRunLoop;
    bool mAttached = false;
    bool mTimerRegistered = false;
    bool mEventsRegistered = false;
};
