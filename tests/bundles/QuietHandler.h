// A host's component handler that keeps nothing and never allocates, so that only the plug-in's side is measured;
// it counts the latency notices.
#pragma once

#include "framework/vst3/Vst3Controller.h"

class QuietHandler final : public vst::IComponentHandler
{
public:
    vst::tresult queryInterface(const vst::TUID, void** obj) override
    {
        *obj = nullptr;
        return vst::kNoInterface;
    }
    vst::uint32 addRef() override { return 1; }
    vst::uint32 release() override { return 1; }
    vst::tresult beginEdit(vst::ParamID) override { return vst::kResultOk; }
    vst::tresult performEdit(vst::ParamID, vst::ParamValue) override { return vst::kResultOk; }
    vst::tresult endEdit(vst::ParamID) override { return vst::kResultOk; }
    vst::tresult restartComponent(vst::int32 flags) override
    {
        if (flags & vst::kLatencyChanged) ++latencyNotices;
        return vst::kResultOk;
    }
    int latencyNotices = 0;
};
