// The information text, line by line.
#include "library/AboutBox.h"
#include "library/HostId.h"
#include "tests/library/TestPlugin.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Gives a test plug-in a host, rate, block size, channels and latency, then checks the text that
// MakeAboutText builds from them, once as a whole and once by single lines. The build stamps are
// fixed here, so the expected text does not change from build to build. ShowAboutBox leaves the
// same text as a pending message, which TakeMessage fetches.
const AboutBuild kBuild{"Dec 18 2023", "15:13:19", "CAIRO", "CPU"};
}

TEST(AboutBox, StereoTrackInAProtoolsHostReadsAsWritten)
{
    TestPlugin plugin(EAPI::kAAX);
    // IdentifyHost maps "ProTools" to a host whose display name is "Protools", hence the other
    // spelling in the expected text.
    plugin.SetHostIdentifier(IdentifyHost);
    plugin.SetHost("ProTools");
    plugin.SetSampleRate(48000.0);
    plugin.SetBlockSize(512);
    EXPECT_EQ(MakeAboutText(plugin, kBuild), "Manufacturer: Corvanel\n"
                                             "Plugin name: TestPlug\n"
                                             "Version: 2.7.15\n"
                                             "Build date: Dec 18 2023\n"
                                             "Build time: 15:13:19\n"
                                             "\n"
                                             "Format: AAX x64 (INTEL, CAIRO, CPU)\n"
                                             "Host: Protools\n"
                                             "Channels: 2-2 (2-2)\n"
                                             "Plugin delay: 0 smp (0.0 ms)\n"
                                             "Sample Rate: 48000.00 Hz\n"
                                             "Block Size: 512 smp\n"
                                             "\n"
                                             "Trademarks:\n"
                                             "VST/VST3: Steinberg Media Technologies GmbH\n"
                                             "AAX: Avid Technology Inc.\n"
                                             "AU: Apple Inc.\n");
    ShowAboutBox(plugin, plugin, kBuild);
    std::string title, text;
    ASSERT_TRUE(plugin.TakeMessage(title, text));
    EXPECT_EQ(title, "About");
    EXPECT_EQ(text, MakeAboutText(plugin, kBuild));
}

TEST(AboutBox, MonoTrackDelayAndUnknownHost)
{
    DecimalCommaLocale locale; // the text keeps its decimal point in every locale
    TestPlugin plugin;
    // Changes the first channel pair to 1-1, while the pair in brackets stays 2-2.
    plugin.SetChannelConnections(1, 0, 1);
    plugin.SetSampleRate(44100.0);
    // 64 samples at 44100 Hz are 1.451 ms, shown with one decimal as 1.5.
    plugin.SetLatency(64);
    const std::string text = MakeAboutText(plugin, kBuild);
    // The leading line break ties each match to the start of a line. No host was set, so the host
    // line must read "Unknown".
    for (const char* line : {"\nChannels: 1-1 (2-2)\n", "\nPlugin delay: 64 smp (1.5 ms)\n",
                             "\nSample Rate: 44100.00 Hz\n", "\nHost: Unknown\n", "\nFormat: VST3 x64 ("})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}
