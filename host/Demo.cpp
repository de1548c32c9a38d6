// plughost demo: the built-in signal through every bundle, on screen or into files.
#include "framework/vst3/Vst3Private.h"
#include "host/DemoSignal.h"
#include "host/Modes.h"
#include "host/PluginInstance.h"

#include <cstdio>
#include <filesystem>

namespace
{
// Opens the bundles of a folder and first offers them to the windowed demo. When that declines for
// want of a display, each bundle gets a fresh instance that renders the built-in signal into a WAV
// file and, where it can, draws its editor into a PNG. The bundles stay open until RunDemo
// returns, so they outlive the instances made from them.
constexpr double kDemoRate = 48000.0;
constexpr double kDemoSeconds = 4.0;
constexpr int kDemoBlock = 512;

// Renders the demo through one bundle and draws its editor; says what it wrote.
bool WriteDemoFiles(const Bundle& bundle, const std::string& outDir)
{
    std::string error;
    auto instance = PluginInstance::Create(bundle, error);
    PluginInstance::Setup setup;
    setup.sampleRate = kDemoRate;
    setup.maxBlock = kDemoBlock;
    if (!instance || !instance->Start(setup))
    {
        // Create fills the error text, but Start does not receive it, so an empty text means that
        // starting failed.
        std::fprintf(stderr, "plughost: %s\n",
                     error.empty() ? (bundle.Name() + ": cannot start").c_str() : error.c_str());
        return false;
    }
    const Audio signal = MakeDemoSignal(kDemoRate, kDemoSeconds);
    const int latency = instance->Latency();
    // Rendering latency extra frames lets the delayed tail come out; the copy below then drops as
    // many from the front. With a latency of 64, the 192000 signal frames are taken from positions
    // 64 to 192063, in line with the input.
    const auto out = instance->Render(signal.channels, latency);
    Audio rendered;
    rendered.sampleRate = kDemoRate;
    for (const auto& channel : out)
        rendered.channels.emplace_back(channel.begin() + latency, channel.begin() + latency + signal.Frames());
    const std::string wav = (std::filesystem::path(outDir) / (bundle.Name() + ".wav")).string();
    if (!WriteAudio(wav, rendered, error))
    {
        std::fprintf(stderr, "plughost: %s\n", error.c_str());
        return false;
    }
    std::printf("Wrote %s\n", wav.c_str());

    const std::string png = (std::filesystem::path(outDir) / (bundle.Name() + ".png")).string();
    // The snapshot interface is asked of the view, or of the component when the controller gives
    // no view.
    auto view = vst::Ref<vst::IPlugView>::Adopt(instance->Controller()->createView(vst::kEditorViewName));
    auto snapshot = view ? vst::QueryRef<vst::IEditorSnapshot>(view.get())
                         : vst::QueryRef<vst::IEditorSnapshot>(instance->Component());
    // A missing picture is reported but does not make the bundle count as failed.
    if (snapshot && snapshot->writeEditorPng(png.c_str()) == vst::kResultOk)
        std::printf("Wrote %s\n", png.c_str());
    else
        std::printf("%s has no editor to draw\n", bundle.Name().c_str());
    return true;
}
} // namespace

int RunDemo(const std::string& pluginsDir, const std::string& outDir)
{
    std::vector<std::unique_ptr<Bundle>> bundles;
    for (const std::string& path : Bundle::Find(pluginsDir))
    {
        std::string error;
        // A bundle that does not open is reported and left out; the others still play.
        if (auto bundle = Bundle::Open(path, error))
            bundles.push_back(std::move(bundle));
        else
            std::fprintf(stderr, "plughost: %s\n", error.c_str());
    }
    if (bundles.empty())
    {
        std::printf("No plug-in bundles in %s: nothing to play.\n", pluginsDir.c_str());
        return 0;
    }
    int exitCode = 0;
    // False means that no window was opened and exitCode is untouched, so the file output takes
    // over.
    if (RunDemoWindows(bundles, exitCode)) return exitCode;
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    bool allWritten = true;
    // The call stands left of && on purpose: the other way round, the first failure would skip all
    // the bundles after it.
    for (const auto& bundle : bundles) allWritten = WriteDemoFiles(*bundle, outDir) && allWritten;
    return allWritten ? 0 : 1;
}
