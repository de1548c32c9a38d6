// The block loop allocates nothing: a replaced global allocator counts what process() asks of it.
#include "WrapperFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Sanitizers bring allocators of their own; the count runs in the plain builds.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

namespace
{
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
} // namespace

void* operator new(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{
using Allocation = Wrapped;

TEST_F(Allocation, ProcessingWithAutomationSplitsAndBypassAllocatesNothing)
{
    Activate(256);
    std::vector<double> left(1000, 0.25), right(1000, -0.25);
    double* channels[2] = {left.data(), right.data()};
    vst::AudioBusBuffers bus{};
    bus.numChannels = 2;
    bus.channelBuffers64 = channels;
    vst::AudioBusBuffers out = bus;
    ParameterChanges changes;
    for (int offset : {0, 17, 300, 999, 1000}) changes.Add(TestGain::kGain, offset, offset / 1000.0);
    changes.Add(PlugVst3::kBypassParamId, 500, 1.0);
    vst::ProcessContext context{};
    context.state = vst::ProcessContext::kTempoValid | vst::ProcessContext::kPlaying;
    context.tempo = 100.0;
    vst::ProcessData data{};
    data.symbolicSampleSize = vst::kSample64;
    data.numSamples = 1000; // longer than the 256 announced
    data.numInputs = data.numOutputs = 1;
    data.inputs = &bus;
    data.outputs = &out;
    data.inputParameterChanges = &changes;
    data.processContext = &context;

    gAllocations = 0;
    gCounting = true;
    const vst::tresult result = processor()->process(data);
    data.symbolicSampleSize = vst::kSample32;
    data.numSamples = 0;
    processor()->process(data);
    gCounting = false;
    EXPECT_EQ(result, vst::kResultOk);
    EXPECT_EQ(gAllocations.load(), 0);
}
} // namespace
#endif
