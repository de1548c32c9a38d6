// The block loop allocates nothing: a replaced global allocator counts what process() asks of it on this thread.
#include "WrapperFixture.h"

// Sanitizers bring allocators of their own; the count runs in the plain builds.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include "tests/support/AllocationCounter.h"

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

    long allocations = 0;
    vst::tresult result = vst::kResultFalse;
    {
        const AllocationProbe probe;
        result = processor()->process(data);
        data.symbolicSampleSize = vst::kSample32;
        data.numSamples = 0;
        processor()->process(data);
        allocations = probe.Count();
    }
    EXPECT_EQ(result, vst::kResultOk);
    EXPECT_EQ(allocations, 0);
}
} // namespace
#endif
