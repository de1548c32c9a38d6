// plughost render: one file through one plug-in, settings by display name and display value.
#include "framework/vst3/Vst3Private.h"
#include "host/Modes.h"
#include "host/PluginInstance.h"
#include "host/WavFile.h"

#include <cstdio>
#include <filesystem>

namespace
{
// The block size of a render, in frames.
constexpr int kRenderBlock = 512;

// Returns the exit code, so that a caller can report and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "plughost: %s\n", message.c_str());
    return 1;
}
} // namespace

// Input and plug-in are opened before the settings are read, because names and values can only be
// resolved by the live instance. Settings wait in the instance until it is started, and the output
// file is written last, so an earlier failure leaves outPath untouched.
int RunRender(const std::string& pluginsDir, const std::string& name, const std::string& inPath,
              const std::string& outPath, const std::vector<std::string>& args)
{
    const std::string bundlePath = (std::filesystem::path(pluginsDir) / (name + ".vst3")).string();
    if (!std::filesystem::exists(bundlePath)) return Fail("no plug-in named '" + name + "' in " + pluginsDir);
    std::string error;
    Audio input;
    if (!ReadAudio(inPath, input, error)) return Fail(error);
    const int channels = static_cast<int>(input.channels.size());
    if (channels > 2) return Fail(inPath + " has " + std::to_string(channels) + " channels; the plug-ins take 1 or 2");

    auto bundle = Bundle::Open(bundlePath, error);
    if (!bundle) return Fail(error);
    auto instance = PluginInstance::Create(*bundle, error);
    if (!instance) return Fail(error);

    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // The first equals sign splits the argument, so a value may contain more of them: "a=b=c"
        // sets "a" to "b=c". An argument without one counts as a preset, and only in first place.
        const auto equals = arg.find('=');
        if (equals == std::string::npos)
        {
            if (i != 0) return Fail("'" + arg + "' is no setting: write name=value");
            // The preset first; the settings after it change what it set.
            auto loader = vst::QueryRef<vst::IPresetFileLoader>(instance->Component());
            // A plug-in without the loader interface gets the same result code as one whose loader
            // reports that it is not implemented, so both end in the same message.
            const vst::tresult loaded = loader ? loader->loadPresetFile(arg.c_str()) : vst::kNotImplemented;
            if (loaded == vst::kNotImplemented) return Fail(name + " does not load preset files yet (" + arg + ")");
            if (loaded != vst::kResultOk) return Fail("cannot load preset " + arg + " into " + name);
            continue;
        }
        const std::string param = arg.substr(0, equals);
        const std::string value = arg.substr(equals + 1);
        const auto id = instance->FindParam(param);
        if (!id) return Fail(name + " has no parameter '" + std::string(param) + "'");
        double normalized = 0.0;
        // The plug-in parses the text itself, so a value is written the way its own display would
        // show it.
        if (!instance->ValueFromText(*id, value, normalized))
            return Fail(std::string("'").append(value).append("' is no value for ").append(param));
        instance->SetParam(*id, normalized);
    }

    PluginInstance::Setup setup;
    setup.sampleRate = input.sampleRate;
    setup.maxBlock = kRenderBlock;
    setup.sampleSize = vst::kSample64;
    // Input and output get the same width. A file without channels still runs as one channel,
    // which stays silent.
    setup.inputs = setup.outputs = std::max(channels, 1);
    if (!instance->Start(setup)) return Fail(name + " refused " + std::to_string(setup.inputs) + " channels");
    // A block of no frames carries the settings; the latency they bring is known after it.
    instance->Process<double>(nullptr, 0, nullptr, 0, nullptr, 0, 0);
    // Has to be read after the empty block, since a setting may change the latency, and before the
    // render, which needs it as its number of extra frames.
    const int latency = instance->Latency();

    std::vector<std::vector<double>> in(static_cast<std::size_t>(setup.inputs),
                                        std::vector<double>(static_cast<std::size_t>(input.Frames())));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < input.Frames(); ++i) in[c][i] = input.channels[c][i];
    // The extra frames make room for the delay: without them the last frames of the sound would
    // still be inside the plug-in when the input ends.
    const auto out = instance->Render(in, latency);

    Audio output;
    output.sampleRate = input.sampleRate;
    // Dropping the first frames lines the output up with the input. With 1000 frames and a latency
    // of 64, the render returns 1064 and frames 64 to 1063 are kept, so the length is unchanged.
    for (const auto& channel : out)
        output.channels.emplace_back(channel.begin() + latency, channel.begin() + latency + input.Frames());
    if (!WriteAudio(outPath, output, error)) return Fail(error);
    return 0;
}
