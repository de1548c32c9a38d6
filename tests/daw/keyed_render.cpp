// keyed_render BUNDLE IN.wav KEY.wav KEY_DELAY OUT.wav [title=text ...]: what the small host renders, with the side
// chain active and fed KEY.wav delayed by KEY_DELAY frames; the plug-in's latency is removed from the output.
#include "host/PluginInstance.h"
#include "host/WavFile.h"

#include <cstdio>
#include <string>

namespace
{
// Both the largest block announced to the plug-in and the length of each buffer, so the two cannot
// drift apart.
constexpr int kBlock = 512;

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "keyed_render: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) return Fail("usage: keyed_render BUNDLE IN.wav KEY.wav KEY_DELAY OUT.wav [title=text ...]");
    std::string error;
    Audio input, key;
    if (!ReadAudio(argv[2], input, error) || !ReadAudio(argv[3], key, error)) return Fail(error);
    const int keyDelay = std::stoi(argv[4]);
    auto bundle = Bundle::Open(argv[1], error);
    if (!bundle) return Fail(error);
    auto plugin = PluginInstance::Create(*bundle, error);
    if (!plugin) return Fail(error);
    for (int i = 6; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const auto equals = arg.find('=');
        // The title ends at the first '='. Without one, `id` stays empty and the test below stops
        // before it uses `equals + 1`.
        const auto id = equals == std::string::npos ? std::nullopt : plugin->FindParam(arg.substr(0, equals));
        double normalized = 0.0;
        if (!id || !plugin->ValueFromText(*id, arg.substr(equals + 1), normalized)) return Fail("bad setting " + arg);
        plugin->SetParam(*id, normalized);
    }
    PluginInstance::Setup setup;
    setup.sampleRate = input.sampleRate;
    setup.maxBlock = kBlock;
    setup.sampleSize = vst::kSample32;
    setup.inputs = setup.outputs = static_cast<int>(input.channels.size());
    setup.sideChain = true;
    if (!plugin->Start(setup)) return Fail("the plug-in refused a side chain");
    // A call without audio, made before the latency is read. Keep this order: the length of the
    // run and the trimming both rest on that value.
    plugin->Process<float>(nullptr, 0, nullptr, 0, nullptr, 0, 0);
    const int latency = plugin->Latency();

    const int frames = input.Frames();
    // The run is longer by the latency, so the delayed end of the sound still comes out. With
    // 20000 frames and a latency of 100 it has 20100: 39 full blocks and one of 132.
    const int total = frames + latency;
    const int channels = setup.inputs;
    std::vector<std::vector<float>> in(channels, std::vector<float>(kBlock)), out = in;
    std::vector<float> side(kBlock);
    std::vector<float*> inPtrs, outPtrs;
    // These pointers stay valid because the buffers are never resized after this.
    for (int c = 0; c < channels; ++c)
    {
        inPtrs.push_back(in[c].data());
        outPtrs.push_back(out[c].data());
    }
    float* sidePtr = side.data();
    Audio output;
    output.sampleRate = input.sampleRate;
    output.channels.assign(channels, {});
    for (int at = 0; at < total; at += kBlock)
    {
        const int n = std::min(kBlock, total - at);
        for (int i = 0; i < n; ++i)
        {
            for (int c = 0; c < channels; ++c) in[c][i] = at + i < frames ? input.channels[c][at + i] : 0.0f;
            // With a delay of 100, frame 100 hears the key's frame 0. Outside the key the side
            // chain is silent, and only the key's first channel is used.
            const int k = at + i - keyDelay;
            side[i] = k >= 0 && k < key.Frames() ? key.channels[0][k] : 0.0f;
        }
        plugin->Process<float>(inPtrs.data(), channels, &sidePtr, 1, outPtrs.data(), channels, n);
        // Dropping the first `latency` frames leaves exactly `frames` per channel, in line with
        // the input.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                if (at + i >= latency) output.channels[c].push_back(out[c][i]);
    }
    if (!WriteAudio(argv[5], output, error)) return Fail(error);
    return 0;
}
