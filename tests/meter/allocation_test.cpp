// The counting allocator shows that blocks, and mode, delay and hold changes between or beside them, allocate nothing.
#include "MeterFixture.h"
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace meter;

namespace
{

TEST(MeterAllocation, ModeDelayAndHoldChangesBetweenBlocksAllocateNothing)
{
    MeterFixture f;
    std::vector<double> inL(512, 0.1), inR(512, -0.1), outL(512), outR(512);
    double* inputs[] = {inL.data(), inR.data()};
    double* outputs[] = {outL.data(), outR.data()};
    const AllocationProbe probe;
    for (int mode = 0; mode < kNumMeterModes; ++mode)
        for (EParamSource source : {kUI, kHost})
        {
            f.plug->GetParam(kMeterMode)->Set(mode);
            f.plug->OnParamChange(kMeterMode, source, 0);
            f.plug->GetParam(kDelay)->Set(1000.0 - 150.0 * mode);
            f.plug->OnParamChange(kDelay, source, 0);
            f.plug->GetParam(kNeedleHoldTime)->Set(100.0 * mode);
            f.plug->OnParamChange(kNeedleHoldTime, source, 0);
            f.plug->GetParam(kGuiLayout)->Set(mode % 2);
            f.plug->OnParamChange(kGuiLayout, kUI, 0);
            f.plug->ProcessBlock(inputs, outputs, 512);
        }
    EXPECT_EQ(probe.Count(), 0);
}

// The editor's thread changes the meter mode and the delay while the audio thread runs blocks: the output stays the
// input, bit for bit, and nothing is freed under the running block.
TEST(MeterAllocation, ChangesBesideRunningBlocksLeaveTheAudioAlone)
{
    MeterFixture f;
    const Stereo input = Noise(512, 0.25);
    std::vector<double> inL = input.left, inR = input.right, outL(512), outR(512);
    std::atomic<bool> done{false};
    std::atomic<long> editorAllocations{0};
    std::thread editor(
        [&]
        {
            const AllocationProbe editorProbe;
            for (int i = 0; !done.load(); ++i)
            {
                f.plug->GetParam(kMeterMode)->Set(i % kNumMeterModes);
                f.plug->OnParamChange(kMeterMode, kUI, -1);
                f.plug->GetParam(kDelay)->Set((i * 37) % 1001);
                f.plug->OnParamChange(kDelay, kUI, -1);
            }
            editorAllocations = editorProbe.Count();
        });
    const AllocationProbe probe; // after the thread's own start
    bool exact = true;
    for (int block = 0; block < 2000 && exact; ++block)
    {
        inL = input.left;
        inR = input.right;
        double* inputs[] = {inL.data(), inR.data()};
        double* outputs[] = {outL.data(), outR.data()};
        f.plug->ProcessBlock(inputs, outputs, 512);
        exact = outL == input.left && outR == input.right;
    }
    done = true;
    editor.join();
    EXPECT_TRUE(exact);
    EXPECT_EQ(probe.Count() + editorAllocations.load(), 0);
}

} // namespace
