// Host automation of every parameter the host may change, oversampling included, allocates nothing on the audio thread:
// a replaced global allocator counts what process() asks of it.
#include "framework/vst3/PlugVst3.h"
#include "host/HostObjects.h"
#include "strip/core/PellanV2.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace
{
TEST(StripAutomation, AllocatesNothingOnTheAudioThread)
{
    ScratchFolder folder;
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    HostApplication app;
    auto* wrapper = new PlugVst3(MakePlug(InstanceInfo{EAPI::kVST3}));
    vst::IComponent* component = wrapper;
    vst::IAudioProcessor* processor = wrapper;
    ASSERT_EQ(component->initialize(&app), vst::kResultOk);
    vst::ProcessSetup setup{vst::kRealtime, vst::kSample64, 256, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), vst::kResultOk);
    ASSERT_EQ(component->setActive(true), vst::kResultOk);

    std::vector<double> left(256, 0.25), right(256, -0.25), side(256, 0.1);
    double* channels[2] = {left.data(), right.data()};
    double* sideChannels[1] = {side.data()};
    vst::AudioBusBuffers in[2]{};
    in[0].numChannels = 2;
    in[0].channelBuffers64 = channels;
    in[1].numChannels = 1;
    in[1].channelBuffers64 = sideChannels;
    vst::AudioBusBuffers out = in[0];
    vst::ProcessContext context{};
    context.state = vst::ProcessContext::kPlaying;

    std::mt19937 random(9);
    std::uniform_real_distribution<double> position(0.0, 1.0);
    long worst = 0;
    for (int block = 0; block < 400; ++block)
    {
        ParameterChanges changes;
        // Every parameter, those that cannot be automated too: hosts may send them all the same.
        for (int edit = 0; edit < 6; ++edit)
            changes.Add(static_cast<vst::ParamID>(random() % 313), edit * 40, position(random));
        // Hosts that share the work among several threads run an instance's block on any of them: a block on a
        // thread that has not run one before begins with an oversampling change.
        const bool elsewhere = block % 16 == 8;
        if (elsewhere) changes.Add(2, 0, block % 32 == 8 ? 0.0 : 1.0);
        vst::ProcessData data{};
        data.symbolicSampleSize = vst::kSample64;
        data.numSamples = 256;
        data.numInputs = 2;
        data.numOutputs = 1;
        data.inputs = in;
        data.outputs = &out;
        data.inputParameterChanges = &changes;
        data.processContext = &context;
        vst::tresult result = vst::kResultOk;
        long allocations = 0;
        // Only the thread that runs process() counts: the registry's service thread may rebuild meanwhile, as it
        // should.
        const auto run = [&]
        {
            const AllocationProbe probe;
            result = processor->process(data);
            allocations = probe.Count();
        };
        if (elsewhere)
            std::thread(run).join();
        else
            run();
        ASSERT_EQ(result, vst::kResultOk);
        worst = std::max(worst, allocations);
    }
    EXPECT_EQ(worst, 0);
    component->setActive(false);
    component->terminate();
    component->release();
}
} // namespace
