// The factory a bundle exports: its records, and instances of its one audio-effect class.
#pragma once

#include "framework/vst3/Vst3ProductInfo.h"

#include <atomic>

class PluginFactory final : public vst::IPluginFactory3
{
public:
    // The bundle's factory, made on the first call; every call hands the caller a reference. Any thread.
    static vst::IPluginFactory* Get(const Vst3ProductInfo& info);

    vst::tresult queryInterface(const vst::TUID interfaceId, void** obj) override;
    vst::uint32 addRef() override;
    vst::uint32 release() override;

    vst::tresult getFactoryInfo(vst::PFactoryInfo* info) override;
    vst::int32 countClasses() override { return 1; }
    vst::tresult getClassInfo(vst::int32 index, vst::PClassInfo* info) override;
    vst::tresult createInstance(vst::FIDString cid, vst::FIDString interfaceId, void** obj) override;
    vst::tresult getClassInfo2(vst::int32 index, vst::PClassInfo2* info) override;
    vst::tresult getClassInfoUnicode(vst::int32 index, vst::PClassInfoW* info) override;
    vst::tresult setHostContext(vst::FUnknown* context) override;

    // The class category of an audio effect.
    static constexpr const char* kAudioEffectClass = "Audio Module Class";

private:
    explicit PluginFactory(const Vst3ProductInfo& info) : mInfo(info) {}
    virtual ~PluginFactory() = default;

    const Vst3ProductInfo& mInfo;
    std::atomic<vst::uint32> mRefCount{1};
};
