// Automating any parameter of the built bundle, at points inside its blocks, allocates nothing on the audio thread.
// The bundle carries its own C++ library, so the count is taken where every allocation ends: the C allocator,
// interposed for this program.
#include "tests/bundles/BundleFixture.h"
#include "tests/bundles/QuietHandler.h"
#include "tests/support/MallocCounter.h"

TEST(TiltBundleAllocation, AutomatingAnyParameterInsideBlocksAllocatesNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer serves malloc itself, so the count below cannot see the bundle";
#endif
    Loaded loaded{std::string(TILT_BUNDLE)};
    ASSERT_NE(loaded.instance, nullptr);
    PluginInstance& p = *loaded.instance;
    PluginInstance::Setup setup;
    setup.sampleRate = 48000.0;
    setup.maxBlock = 512;
    ASSERT_TRUE(p.Start(setup));
    QuietHandler host;
    p.Controller()->setComponentHandler(&host);
    const int count = p.ParamCount();

    // Every parameter (and the host's bypass) at three points of a block, made before counting starts.
    std::vector<std::unique_ptr<ParameterChanges>> blocks;
    for (int index = 0; index < count; ++index)
        for (double value : {1.0, 0.0, 0.37, 0.81})
        {
            auto changes = std::make_unique<ParameterChanges>();
            const vst::ParamID id = p.ParamInfo(index).id;
            changes->Add(id, 0, value);
            changes->Add(id, 100, 1.0 - value);
            changes->Add(id, 511, value);
            blocks.push_back(std::move(changes));
        }
    std::vector<std::vector<float>> audio = Noise<float>(2, 512);
    float* io[2] = {audio[0].data(), audio[1].data()};
    p.Process<float>(io, 2, nullptr, 0, io, 2, 512);

    for (std::size_t b = 0; b < blocks.size(); ++b)
    {
        long allocations = 0;
        {
            const MallocProbe probe;
            p.Process<float>(io, 2, nullptr, 0, io, 2, 512, blocks[b].get());
            allocations = probe.Count();
        }
        EXPECT_EQ(allocations, 0) << p.ParamInfo(static_cast<int>(b / 4)).id << ", value " << b % 4;
    }
    EXPECT_TRUE(AllFinite(audio));
    // The count does see the bundle's own allocations: saving the state makes its text.
    long allocations = 0;
    {
        const MallocProbe probe;
        const std::vector<uint8_t> state = p.SaveState();
        allocations = probe.Count();
    }
    EXPECT_GT(allocations, 0);
    // Filter Mode moved the latency; with no editor open the audio call told the host.
    EXPECT_GT(host.latencyNotices, 0);
    p.Controller()->setComponentHandler(nullptr);
}
