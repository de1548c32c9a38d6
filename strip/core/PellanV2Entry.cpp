// The channel strip's bundle entry points.
#include "framework/vst3/Vst3Entry.h"
#include "strip/core/PellanV2.h"

namespace
{
// Designated initialisers must keep the member order of Vst3ProductInfo. Hosts find the plug-in by
// its class id, so changing it breaks saved projects.
const Vst3ProductInfo kPellanV2Info{
    .vendor = "Corvanel",
    .url = "",
    .email = "",
    .classId = PluginClassUid("CVNL", "KR66"),
    .name = "PellanV2",
    .subCategories = "Fx|Dynamics",
    .classVendor = "Corvanel",
    .version = PellanV2::kVersionText,
    .create = [](const InstanceInfo& info) { return MakePlug(info); },
};
} // namespace

PLUGINS_VST3_ENTRY(kPellanV2Info)
