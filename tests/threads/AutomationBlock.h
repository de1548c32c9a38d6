// One block's worth of automation for every automatable parameter, built before the audio thread uses it.
#pragma once

#include "host/HostObjects.h"
#include "host/PluginInstance.h"

#include <random>
#include <vector>

// The parameters a host automates: every one that says it can be, the bypass switch too.
inline std::vector<vst::ParamID> AutomatableParams(const PluginInstance& instance)
{
    std::vector<vst::ParamID> ids;
    for (int i = 0; i < instance.ParamCount(); ++i)
    {
        const auto info = instance.ParamInfo(i);
        if ((info.flags & vst::ParameterInfo::kCanAutomate) && !(info.flags & vst::ParameterInfo::kIsReadOnly))
            ids.push_back(info.id);
    }
    return ids;
}

// Sets of changes that move every parameter in `ids` to random values at the block's start, middle, last frame and
// one past it (hosts send that too).
inline std::vector<ParameterChanges> RandomAutomation(const std::vector<vst::ParamID>& ids, int frames, int sets,
                                                      unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    std::vector<ParameterChanges> out(static_cast<std::size_t>(sets));
    for (auto& changes : out)
        for (vst::ParamID id : ids)
            for (int offset : {0, frames / 2, frames - 1, frames}) changes.Add(id, offset, value(random));
    return out;
}
