// The meter bundle's entry points.
#include "framework/vst3/Vst3Entry.h"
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
} // namespace

PLUGINS_VST3_ENTRY(kOstrelnogpuInfo)
