// Processing and every set-up that automation reaches allocate nothing: the counting global allocator proves it.
#include "library/dsp/ChannelBuffers.h"
#include "library/dsp/DynamicEqFilter.h"
#include "library/dsp/FilterBand.h"
#include "library/dsp/FilterPair.h"
#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

TEST(NoAllocation, SetUpAndProcessOfEveryFilter)
{
    // Both filters, like the channel buffers below, are made before the probe starts, so their own
    // heap memory stays out of the count.
    auto band = std::make_unique<FilterBand>();
    auto pair = std::make_unique<FilterPair>();
    ChannelBuffers buffers = AllocChannelBuffers(64, 2);
    DynamicEqFilter dynamic;
    dynamic.alpha = 0.1;
    dynamic.cosW0 = 0.9;

    const AllocationProbe probe;
    double sink = 0.0;
    for (std::int32_t type = -1; type <= 23; ++type)
        for (std::int32_t slope : {0, 3})
        {
            // The frequency runs from 1999 to 2023 Hz with the type. The impulse is played before
            // the second set-up, so that one lands on a filter that has already run.
            band->Setup(type, 2000.0 + type, 3.0, 1.0, slope, 48000.0, false, true);
            for (int n = 0; n < 64; ++n) sink += band->Process(n == 0 ? 1.0 : 0.0);
            band->Setup(type, 5000.0, -3.0, 2.0, slope, 48000.0, false, true); // glides from here
            for (int n = 0; n < 64; ++n) sink += band->Process(0.0);
            sink += band->ResponseDb(-1000.0, 48000.0);
        }
    for (std::int32_t kind : {FilterPair::kLowCut, FilterPair::kHighCut})
        for (std::int32_t slope = 0; slope < FilterPair::kSlopeCount; ++slope)
        {
            pair->Setup(kind, 300.0 * (slope + 1), 0.0, 0.7, slope, 96000.0, true, true);
            for (int n = 0; n < 64; ++n) sink += pair->Process(n == 0 ? 1.0 : 0.0);
            sink += pair->ResponseDb(-100.0, 96000.0);
        }
    for (int n = 0; n < 64; ++n) sink += dynamic.UpdateAndProcess(0.5, 1.0 + n * 0.01, true);
    ClearChannelBuffers(buffers, 64, 2);
    CopyChannel(buffers[0], buffers[1], 32, 16);
    // The count is read before the expectations, because the test framework may allocate on its
    // own.
    const long during = probe.Count();

    EXPECT_EQ(during, 0);
    // An infinity or NaN in any summed value survives the later additions, so one check at the end
    // covers them all.
    EXPECT_TRUE(std::isfinite(sink));
}

} // namespace
