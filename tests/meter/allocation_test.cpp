// A counting allocator shows that blocks, and mode, delay and hold changes between or beside them, allocate nothing.
#include "MeterFixture.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <thread>

namespace
{
std::atomic<long> allocations{0};
} // namespace

// The replacements pair malloc with free themselves; seen through inlining, the compiler takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace meter;

namespace
{

TEST(MeterAllocation, ModeDelayAndHoldChangesBetweenBlocksAllocateNothing)
{
    MeterFixture f;
    std::vector<double> inL(512, 0.1), inR(512, -0.1), outL(512), outR(512);
    double* inputs[] = {inL.data(), inR.data()};
    double* outputs[] = {outL.data(), outR.data()};
    const long before = allocations.load();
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
    EXPECT_EQ(allocations.load() - before, 0);
}

// The editor's thread changes the meter mode and the delay while the audio thread runs blocks: the output stays the
// input, bit for bit, and nothing is freed under the running block.
TEST(MeterAllocation, ChangesBesideRunningBlocksLeaveTheAudioAlone)
{
    MeterFixture f;
    const Stereo input = Noise(512, 0.25);
    std::vector<double> inL = input.left, inR = input.right, outL(512), outR(512);
    std::atomic<bool> done{false};
    std::thread editor(
        [&]
        {
            for (int i = 0; !done.load(); ++i)
            {
                f.plug->GetParam(kMeterMode)->Set(i % kNumMeterModes);
                f.plug->OnParamChange(kMeterMode, kUI, -1);
                f.plug->GetParam(kDelay)->Set((i * 37) % 1001);
                f.plug->OnParamChange(kDelay, kUI, -1);
            }
        });
    const long before = allocations.load(); // after the thread's own start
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
    EXPECT_EQ(allocations.load() - before, 0);
}

} // namespace
