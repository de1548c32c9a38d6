// The channel strip's bundle entry points: one audio effect, the channel strip with its editor.
#include "art/PellanV2Resources.h"
#include "framework/vst3/Vst3Entry.h"
#include "strip/core/PellanV2.h"
#include "strip/editor/StripEditor.h"

namespace
{
const Vst3ProductInfo kPellanV2Info{
    .vendor = "Corvanel",
    .url = "",
    .email = "",
    .classId = PluginClassUid("CVNL", "KR66"),
    .name = "PellanV2",
    .subCategories = "Fx|Dynamics",
    .classVendor = "Corvanel",
    .version = PellanV2::kVersionText,
    .create = [](const InstanceInfo& info) -> std::unique_ptr<Plugin>
    {
        std::unique_ptr<Plugin> plugin = MakePlug(info);
        AttachStripEditor(static_cast<PellanV2&>(*plugin), PellanV2Resources());
        return plugin;
    },
};
} // namespace

PLUGINS_VST3_ENTRY(kPellanV2Info)
