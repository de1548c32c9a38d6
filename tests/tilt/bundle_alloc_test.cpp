// Automating any parameter of the built bundle, at points inside its blocks, allocates nothing on the audio thread.
// The bundle carries its own C++ library, so the count is taken where every allocation ends: the C allocator,
// interposed for this program.
#include "tests/bundles/BundleFixture.h"

#include <cstdlib>
#include <malloc.h>

extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* p, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
    void __libc_free(void* p);
}

namespace
{
thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void Count()
{
    if (tCounting) ++tAllocations;
}
} // namespace

extern "C"
{
    void* malloc(std::size_t size)
    {
        Count();
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size)
    {
        Count();
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, std::size_t size)
    {
        Count();
        return __libc_realloc(p, size);
    }
    void* aligned_alloc(std::size_t alignment, std::size_t size)
    {
        Count();
        return __libc_memalign(alignment, size);
    }
    void* memalign(std::size_t alignment, std::size_t size)
    {
        Count();
        return __libc_memalign(alignment, size);
    }
    int posix_memalign(void** out, std::size_t alignment, std::size_t size)
    {
        Count();
        *out = __libc_memalign(alignment, size);
        return *out ? 0 : ENOMEM;
    }
    void free(void* p)
    {
        __libc_free(p);
    }
}

namespace
{
// A host that keeps nothing, so that only the plug-in's side is counted; it counts the latency notices.
class QuietHandler final : public vst::IComponentHandler
{
public:
    vst::tresult queryInterface(const vst::TUID, void** obj) override
    {
        *obj = nullptr;
        return vst::kNoInterface;
    }
    vst::uint32 addRef() override { return 1; }
    vst::uint32 release() override { return 1; }
    vst::tresult beginEdit(vst::ParamID) override { return vst::kResultOk; }
    vst::tresult performEdit(vst::ParamID, vst::ParamValue) override { return vst::kResultOk; }
    vst::tresult endEdit(vst::ParamID) override { return vst::kResultOk; }
    vst::tresult restartComponent(vst::int32 flags) override
    {
        if (flags & vst::kLatencyChanged) ++latencyNotices;
        return vst::kResultOk;
    }
    int latencyNotices = 0;
};
} // namespace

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
        tAllocations = 0;
        tCounting = true;
        p.Process<float>(io, 2, nullptr, 0, io, 2, 512, blocks[b].get());
        tCounting = false;
        EXPECT_EQ(tAllocations, 0) << p.ParamInfo(static_cast<int>(b / 4)).id << ", value " << b % 4;
    }
    EXPECT_TRUE(AllFinite(audio));
    // The count does see the bundle's own allocations: saving the state makes its text.
    tAllocations = 0;
    tCounting = true;
    const std::vector<uint8_t> state = p.SaveState();
    tCounting = false;
    EXPECT_GT(tAllocations, 0);
    // Filter Mode moved the latency; with no editor open the audio call told the host.
    EXPECT_GT(host.latencyNotices, 0);
    p.Controller()->setComponentHandler(nullptr);
}
