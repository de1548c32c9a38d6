// Each bundle keeps processing audio while other threads do what hosts do meanwhile: automate every parameter from
// the controller, save and restore state, open and close the editor (off-screen), and make and drop instances. Built
// with ThreadSanitizer (the tsan preset) any data race fails the run; the plain build checks what survives.
#include "AutomationBlock.h"
#include "framework/vst3/Vst3View.h"
#include "tests/bundles/BundleFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
class Threads : public testing::TestWithParam<std::string>
{
};

constexpr int kBlock = 256;
// How long the other threads keep at it, in rounds rather than seconds; ThreadSanitizer runs the strip's state and
// rebuilds some fifty times slower, so fewer rounds there still overlap thousands of blocks.
#if defined(__SANITIZE_THREAD__)
constexpr int kMainRounds = 3;
constexpr int kInstanceRounds = 2;
#else
constexpr int kMainRounds = 40;
constexpr int kInstanceRounds = 6;
#endif

TEST_P(Threads, AudioRunsOnWhileOtherThreadsAutomateSaveRestoreOpenEditorsAndMakeInstances)
{
    Loaded loaded(GetParam());
    ASSERT_TRUE(loaded.instance);
    PluginInstance& plugin = *loaded.instance;
    PluginInstance::Setup setup;
    setup.maxBlock = kBlock;
    setup.sampleSize = vst::kSample64;
    ASSERT_TRUE(plugin.Start(setup));
    const auto ids = AutomatableParams(plugin);
    ASSERT_FALSE(ids.empty());
    auto automation = RandomAutomation(ids, kBlock, 8, 7);
    const auto saved = plugin.SaveState();
    ASSERT_FALSE(saved.empty());

    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    std::atomic<bool> finite{true};
    std::thread audio(
        [&]
        {
            auto in = Noise<double>(2, kBlock, 3);
            std::vector<std::vector<double>> out(2, std::vector<double>(kBlock));
            double* inputs[2] = {in[0].data(), in[1].data()};
            double* outputs[2] = {out[0].data(), out[1].data()};
            vst::ProcessContext context{};
            context.sampleRate = setup.sampleRate;
            context.state = vst::ProcessContext::kPlaying | vst::ProcessContext::kTempoValid;
            context.tempo = 120.0;
            for (long n = 0; !stop.load() || n < 64; ++n)
            {
                plugin.Process<double>(inputs, 2, nullptr, 0, outputs, 2, kBlock,
                                       &automation[static_cast<std::size_t>(n) % automation.size()], &context);
                context.projectTimeSamples += kBlock;
                for (const auto& channel : out)
                    for (double v : channel)
                        if (!std::isfinite(v)) finite = false;
                blocks.fetch_add(1);
            }
        });
    std::thread instances(
        [&]
        {
            for (int round = 0; round < kInstanceRounds; ++round)
            {
                auto other = loaded.Another();
                if (!other) continue;
                other->Start(setup);
                other->LoadState(saved);
                other->Render(Noise<double>(2, kBlock * 2, 5));
            }
        });

    // The main thread: edits, state and the editor, as a host's user interface drives them.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    for (int round = 0; round < kMainRounds; ++round)
    {
        for (vst::ParamID id : ids) plugin.Controller()->setParamNormalized(id, value(random));
        const auto state = plugin.SaveState();
        EXPECT_FALSE(state.empty());
        EXPECT_TRUE(plugin.LoadState(round % 2 ? state : saved));
        auto view = vst::Ref<vst::IPlugView>::Adopt(plugin.Controller()->createView(vst::kEditorViewName));
        if (view && view->attached(nullptr, vst::kPlatformTypeX11EmbedWindowID) == vst::kResultOk)
        {
            vst::ViewRect size{};
            view->getSize(&size);
            view->removed();
        }
    }
    stop = true;
    audio.join();
    instances.join();
    plugin.Stop();
    EXPECT_TRUE(finite.load());
    // After all that the instance still restores what it saved.
    ASSERT_TRUE(plugin.LoadState(saved));
    EXPECT_EQ(plugin.SaveState(), saved);
}

INSTANTIATE_TEST_SUITE_P(Bundles, Threads, testing::ValuesIn(BundlesUnderTest()), BundleTestName);
} // namespace
