// A counting allocator shows that stepping and re-configuring a prepared meter allocates nothing.
#include "meter/engine/MeterChannel.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace
{
thread_local long allocations = 0;
} // namespace

void* operator new(std::size_t size)
{
    ++allocations;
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

namespace
{

using Type = MeterChannel::Type;

TEST(MeterChannelAllocation, ModeAndDelayChangesWhileRunningAllocateNothing)
{
    for (const auto variant : {MeterChannel::Variant::Meter, MeterChannel::Variant::Strip})
    {
        MeterChannel channel(variant);
        channel.Setup(0.0, 0.0, 0.1, 0.3, 0.0, 48000.0, Type::Peak, 0.0);
        const long before = allocations;
        struct Setting
        {
            Type type;
            double window, delayMs;
        };
        for (const Setting s : {Setting{Type::Rms, 0.6, 250.0}, Setting{Type::LoudnessShortTerm, 3.0, 1000.0},
                                Setting{Type::LoudnessMomentary, 0.3, 0.0}, Setting{Type::Vu, 0.27, 20.0},
                                Setting{Type::Ppm, 0.0, 999.0}, Setting{Type::Peak, 0.0, 1.0}})
        {
            channel.Setup(s.window, 0.0, 0.0, 0.0, 0.0, 48000.0, s.type, s.delayMs);
            for (int i = 0; i < 10000; ++i)
                channel.Process(0.1 * (i % 7), -0.05 * (i % 5), MeterChannel::Selection::Both);
            channel.Reset();
        }
        EXPECT_EQ(allocations, before);
    }
}

TEST(MeterChannelAllocation, ARatePreparedAheadSwitchesWithoutAllocating)
{
    // As oversampling does: prepared for four times the host rate, then run at one, two and four times.
    MeterChannel channel(MeterChannel::Variant::Strip);
    channel.Prepare(192000.0);
    const long before = allocations;
    for (const double rate : {48000.0, 96000.0, 192000.0})
    {
        channel.Setup(3.0, 0.0, 0.0, 0.0, 0.0, rate, Type::LoudnessShortTerm, 0.0);
        EXPECT_EQ(channel.WindowLength(), static_cast<int>(3.0 * rate));
        for (int i = 0; i < 1000; ++i) channel.Process(0.25, 0.25, MeterChannel::Selection::Both);
    }
    EXPECT_EQ(allocations, before);

    // A delay is at most a second of the current rate, however far ahead the buffers were sized.
    MeterChannel meter;
    meter.Prepare(96000.0);
    meter.Setup(0.0, 0.0, 0.0, 0.0, 0.0, 44100.0, Type::Peak, 5000.0);
    EXPECT_EQ(meter.DelaySamples(), 44100);
}

} // namespace
