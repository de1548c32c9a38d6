// The information text. Numbers are written with a decimal point whatever the locale.
#include "library/AboutBox.h"

#include "framework/plugin/Plugin.h"
#include "library/HostId.h"
#include "library/ICMessageBox.h"

#include <charconv>

namespace
{
// Builds the information text from the plug-in's state at the moment of the call and posts it to
// the message box. The text is therefore a snapshot: a rate or latency that changes before the
// message is shown does not alter it. Host names come from the host table, and fractional numbers
// go through one locale-independent formatter.
constexpr const char* kArchitecture = "x64";
constexpr const char* kProcessorFamily = "INTEL";

// Uses to_chars, which ignores the locale and writes no terminator, so the string is cut at the
// returned end pointer. Fixed(44100.0, 2) gives "44100.00".
std::string Fixed(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}
} // namespace

std::string MakeAboutText(const Plugin& plugin, const AboutBuild& build)
{
    std::string version = plugin.GetPluginVersionStr();
    // Drops one leading lower-case v, so "v1.2.0" is shown as "1.2.0".
    if (!version.empty() && version[0] == 'v') version.erase(0, 1);
    std::string host;
    // A host number with no row in the table, such as -1 before the host is identified, gives
    // "Unknown".
    GetHostDisplayName(plugin.GetHost(), host);
    // Side-chain channels count with the inputs.
    const int inputs = plugin.NInChansConnected() + plugin.NSideChainChansConnected();
    const int allInputs = plugin.MaxNChannels(ERoute::kInput) + plugin.MaxNSideChainChannels();
    const int latency = plugin.GetLatency();
    const double rate = plugin.GetSampleRate();
    // A rate of zero, as before any set-up, would divide by zero and shows 0.0 ms instead. 64
    // samples at 48000 Hz are 1.33 ms, shown as 1.3.
    const double latencyMs = rate > 0.0 ? latency * 1000.0 / rate : 0.0;

    std::string text;
    text += "Manufacturer: " + std::string(plugin.GetMfrName()) + "\n";
    text += "Plugin name: " + std::string(plugin.GetPluginName()) + "\n";
    text += "Version: " + version + "\n";
    text += "Build date: " + std::string(build.date) + "\n";
    text += "Build time: " + std::string(build.time) + "\n";
    text += "\n";
    text += "Format: " + std::string(plugin.GetAPIStr()) + " " + kArchitecture + " (" + kProcessorFamily + ", " +
            build.graphics + ", " + build.device + ")\n";
    text += "Host: " + host + "\n";
    // Connected channels come first, the largest possible numbers in brackets: stereo with a
    // connected mono side chain starts with "3-2".
    text += "Channels: " + std::to_string(inputs) + "-" + std::to_string(plugin.NOutChansConnected()) + " (" +
            std::to_string(allInputs) + "-" + std::to_string(plugin.MaxNChannels(ERoute::kOutput)) + ")\n";
    text += "Plugin delay: " + std::to_string(latency) + " smp (" + Fixed(latencyMs, 1) + " ms)\n";
    text += "Sample Rate: " + Fixed(rate, 2) + " Hz\n";
    text += "Block Size: " + std::to_string(plugin.GetBlockSize()) + " smp\n";
    text += "\n";
    text += "Trademarks:\n";
    text += "VST/VST3: Steinberg Media Technologies GmbH\n";
    text += "AAX: Avid Technology Inc.\n";
    text += "AU: Apple Inc.\n";
    return text;
}

// Posting replaces a message that is still waiting.
void ShowAboutBox(const Plugin& plugin, ICMessageBox& messages, const AboutBuild& build)
{
    messages.SetMessage("About", MakeAboutText(plugin, build));
}
