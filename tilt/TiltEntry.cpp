// The bundle's entry points: one audio effect, the tilt equaliser with its editor.
#include "art/RambethV2Resources.h"
#include "framework/vst3/Vst3Entry.h"
#include "library/UpdateCheck.h"
#include "tilt/RambethV2.h"
#include "tilt/TiltEditor.h"

namespace
{
const Vst3ProductInfo kRambethV2Info{
    .vendor = "Corvanel",
    .url = BuiltInUpdateServer(),
    .email = "",
    .classId = PluginClassUid("CVNL", "KR50"),
    .name = "RambethV2",
    .subCategories = "Fx|EQ",
    .classVendor = "",
    .version = RambethV2::kVersionText,
    .create = [](const InstanceInfo& info) -> std::unique_ptr<Plugin>
    {
        // The editor is attached while the pointer still has its concrete type, because
        // AttachTiltEditor takes a RambethV2; the return then passes ownership to the caller as a
        // Plugin. Each call of create builds a separate plug-in.
        auto plugin = std::make_unique<RambethV2>(info);
        AttachTiltEditor(*plugin, RambethV2Resources());
        return plugin;
    },
};
} // namespace

PLUGINS_VST3_ENTRY(kRambethV2Info)
