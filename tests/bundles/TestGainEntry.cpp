// The test bundle's entry points.
#include "TestGain.h"
#include "framework/vst3/Vst3Entry.h"

namespace
{
const Vst3ProductInfo kTestGainInfo{
    .vendor = "Test Bench",
    .url = "",
    .email = "",
    .classId = PluginClassUid("Test", "TGan"),
    .name = "TestGain",
    .subCategories = "Fx",
    .classVendor = "",
    .version = "1.0.0",
    .create = [](const InstanceInfo& info) -> std::unique_ptr<Plugin> { return std::make_unique<TestGain>(info); },
};
} // namespace

PLUGINS_VST3_ENTRY(kTestGainInfo)
