// The meter bundle's entry points.
#include "framework/aax/AaxEntry.h"
#include "framework/vst3/Vst3Entry.h"
#include "library/AaxDescription.h"
#include "meter/Ostrelnogpu.h"

namespace
{
const Vst3ProductInfo kOstrelnogpuInfo{
    .vendor = "Corvanel",
    .url = "",
    .email = "",
    .classId = PluginClassUid("CVNL", "KR73"),
    .name = Ostrelnogpu::kName,
    .subCategories = "Fx|Analyzer",
    .classVendor = "",
    .version = Ostrelnogpu::kVersion,
    .create = [](const InstanceInfo& info) -> std::unique_ptr<Plugin> { return std::make_unique<Ostrelnogpu>(info); },
};

constexpr const char* kPluginIds[] = {"IEF1", "IEF2"};
constexpr const char* kAudioSuiteIds[] = {"IEA1", "IEA2"};
const AaxProduct kOstrelnogpuAax{
    .name = Ostrelnogpu::kName,
    .categoryMask = 512, // sound field
    .channelIO = "1-1 2-2",
    .manufacturerId = "CVNL",
    .productId = "KR73",
    .pluginIds = kPluginIds,
    .audioSuiteIds = kAudioSuiteIds,
    .midiNodeName = "Ostrelnogpu Midi",
    .manufacturerName = "Corvanel",
    .packageVersion = Ostrelnogpu::kVendorVersion,
    .create = [](const InstanceInfo& info) -> std::unique_ptr<Plugin> { return std::make_unique<Ostrelnogpu>(info); },
};

aax::Result DescribeOstrelnogpu(aax::ICollection* collection)
{
    return DescribeEffects(collection, kOstrelnogpuAax);
}
} // namespace

PLUGINS_VST3_ENTRY(kOstrelnogpuInfo)
PLUGINS_AAX_ENTRY(DescribeOstrelnogpu)
