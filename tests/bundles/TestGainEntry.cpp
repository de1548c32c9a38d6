// The test bundle's entry points.
#include "TestGain.h"
#include "framework/aax/AaxEntry.h"
#include "framework/vst3/Vst3Entry.h"
#include "library/AaxDescription.h"

namespace
{
// Presents one plug-in class to two plug-in formats. Each table holds the names and identifiers
// its format asks for, plus a create function that makes a TestGain. The VST3 macro takes its
// table directly, while the AAX macro takes a function that passes the table on to
// DescribeEffects.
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

// Identifiers pair by position with the layouts in channelIO, so the first belongs to mono and the
// second to stereo.
constexpr const char* kPluginIds[] = {"IEF1", "IEF2"};
constexpr const char* kAudioSuiteIds[] = {"IEA1", "IEA2"};
const AaxProduct kTestGainAax{
    .name = "TestGain",
    .categoryMask = 3,
    .channelIO = "1.1-1 2.1-2",
    .manufacturerId = "Test",
    .productId = "TGan",
    .pluginIds = kPluginIds,
    .audioSuiteIds = kAudioSuiteIds,
    .midiNodeName = "TestGain Midi",
    .manufacturerName = "Test Bench",
    .packageVersion = 0x00010000,
    .create = [](const InstanceInfo& info) -> std::unique_ptr<Plugin> { return std::make_unique<TestGain>(info); },
};

aax::Result DescribeTestGain(aax::ICollection* collection)
{
    return DescribeEffects(collection, kTestGainAax);
}
} // namespace

PLUGINS_VST3_ENTRY(kTestGainInfo)
PLUGINS_AAX_ENTRY(DescribeTestGain)
