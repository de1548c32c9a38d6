// The channel strip's bundle entry points: one audio effect, the channel strip with its editor.
#include "art/PellanV2Resources.h"
#include "framework/aax/AaxEntry.h"
#include "framework/vst3/Vst3Entry.h"
#include "library/AaxDescription.h"
#include "strip/core/PellanV2.h"
#include "strip/editor/StripEditor.h"

namespace
{
// The channel strip with its editor, as every way in makes it.
std::unique_ptr<Plugin> MakeWithEditor(const InstanceInfo& info)
{
    std::unique_ptr<Plugin> plugin = MakePlug(info);
    if (plugin) AttachStripEditor(static_cast<PellanV2&>(*plugin), PellanV2Resources());
    return plugin;
}

const Vst3ProductInfo kPellanV2Info{
    .vendor = "Corvanel",
    .url = "",
    .email = "",
    .classId = PluginClassUid("CVNL", "KR66"),
    .name = "PellanV2",
    .subCategories = "Fx|Dynamics|EQ",
    .classVendor = "Corvanel",
    .version = PellanV2::kVersionText,
    .create = MakeWithEditor,
};

constexpr const char* kPluginIds[] = {"IEF1", "IEF2"};
constexpr const char* kAudioSuiteIds[] = {"IEA1", "IEA2"};
const AaxProduct kPellanV2Aax{
    .name = "PellanV2",
    .categoryMask = 3, // EQ and dynamics
    .channelIO = "1.1-1 2.1-2",
    .manufacturerId = "CVNL",
    .productId = "KR66",
    .pluginIds = kPluginIds,
    .audioSuiteIds = kAudioSuiteIds,
    .midiNodeName = "PellanV2 Midi",
    .manufacturerName = "Corvanel",
    .packageVersion = 2 << 16 | 7 << 8 | 15,
    .create = MakeWithEditor,
};

aax::Result DescribePellanV2(aax::ICollection* collection)
{
    return DescribeEffects(collection, kPellanV2Aax);
}
} // namespace

PLUGINS_VST3_ENTRY(kPellanV2Info)
PLUGINS_AAX_ENTRY(DescribePellanV2)
