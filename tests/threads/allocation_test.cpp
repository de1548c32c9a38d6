// No bundle allocates on the audio thread while every automatable parameter moves, in both sample sizes, with
// blocks of varying length and the bypass switched; malloc itself is counted, so nothing inside a bundle escapes.
#include "AutomationBlock.h"
#include "tests/bundles/BundleFixture.h"
#include "tests/bundles/QuietHandler.h"
#include "tests/support/MallocCounter.h"

namespace
{
class Allocation : public testing::TestWithParam<std::string>
{
};

constexpr int kMaxBlock = 512;

// process() straight on the interface, so that only the plug-in's own work is counted.
template <class T>
long CountedBlock(PluginInstance& plugin, T** channels, int frames, ParameterChanges& changes,
                  vst::ProcessContext& context)
{
    vst::AudioBusBuffers in{};
    in.numChannels = 2;
    vst::AudioBusBuffers out = in;
    if constexpr (sizeof(T) == 4)
        in.channelBuffers32 = out.channelBuffers32 = channels;
    else
        in.channelBuffers64 = out.channelBuffers64 = channels;
    vst::ProcessData data{};
    data.processMode = vst::kRealtime;
    data.symbolicSampleSize = sizeof(T) == 4 ? vst::kSample32 : vst::kSample64;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    data.inputParameterChanges = &changes;
    data.processContext = &context;
    MallocProbe probe;
    plugin.Processor()->process(data);
    context.projectTimeSamples += frames;
    return probe.Count();
}

template <class T> void ExpectNoAllocation(const std::string& path)
{
    QuietHandler handler; // outlives the instance
    Loaded loaded(path);
    ASSERT_TRUE(loaded.instance);
    PluginInstance& plugin = *loaded.instance;
    PluginInstance::Setup setup;
    setup.maxBlock = kMaxBlock;
    setup.sampleSize = sizeof(T) == 4 ? vst::kSample32 : vst::kSample64;
    ASSERT_TRUE(plugin.Start(setup));
    const auto ids = AutomatableParams(plugin);
    plugin.Controller()->setComponentHandler(&handler);
    {
        // The counter sees what the bundle allocates inside itself: saving a state does.
        MallocProbe probe;
        plugin.SaveState();
        ASSERT_GT(probe.Count(), 0);
    }
    auto noise = Noise<T>(2, kMaxBlock);
    T* channels[2] = {noise[0].data(), noise[1].data()};
    vst::ProcessContext context{};
    context.sampleRate = setup.sampleRate;
    context.state = vst::ProcessContext::kPlaying | vst::ProcessContext::kTempoValid;
    context.tempo = 120.0;
    // A first pass lets lazily made state settle as a host's first blocks would; then nothing may allocate.
    for (int pass = 0; pass < 2; ++pass)
    {
        long total = 0;
        int blocks = 0;
        for (int frames : {kMaxBlock, 1, 17, 300, 0, kMaxBlock, 64})
        {
            auto automation = RandomAutomation(ids, frames, 4, static_cast<unsigned>(frames + pass));
            for (auto& changes : automation)
            {
                total += CountedBlock(plugin, channels, frames, changes, context);
                ++blocks;
            }
        }
        if (pass == 1)
        {
            EXPECT_EQ(total, 0) << "allocations in " << blocks << " blocks";
        }
    }
}

TEST_P(Allocation, AudioThreadAllocatesNothingWhileEveryParameterMoves)
{
    ExpectNoAllocation<float>(GetParam());
    ExpectNoAllocation<double>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Bundles, Allocation, testing::ValuesIn(BundlesUnderTest()), BundleTestName);
} // namespace
