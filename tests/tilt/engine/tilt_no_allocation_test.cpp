// Processing and automating every setting allocate nothing, checked with a counting allocator.
#include "tests/support/AllocationCounter.h"
#include "tilt/engine/TiltSignalPath.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// In-place stereo and mono calls alternate over 60 steps on a path prepared just once.
TEST(TiltSignalPath, ProcessingAndAutomatingEverySettingAllocateNothing)
{
    TiltSignalPath path;
    path.prepare(44100.0);
    std::vector<double> left(700, 0.3), right(700, -0.2);
    double* io[2] = {left.data(), right.data()};
    TiltSettings s;
    // Built after prepare and both vectors have done their allocating, so the count covers the
    // loop alone.
    const AllocationProbe probe;
    for (int step = 0; step < 60; ++step)
    {
        // Quality and filter mode repeat after 5 x 3 = 15 steps, so 60 steps run every pair of
        // them four times while the other settings move on.
        s.quality = step % 5;
        s.filterMode = (step / 5) % 3;
        s.slope = (step * 37) % 101;
        s.centreFrequency = 20.0 + step * 300.0;
        s.limitSpectrum = step % 2 == 0;
        s.channelMode = step % 5;
        s.monitorMode = (step / 2) % 5;
        s.mix = (step * 13) % 101;
        s.gain = step % 7 - 3.0;
        s.bypass = step % 11 == 0;
        s.unitGain = step % 3 == 0;
        s.clipProtection = step % 4 != 0;
        path.setSettings(s);
        path.process(io, io, 2, 2, 700);
        path.process(io, io, 1, 1, 300);
    }
    EXPECT_EQ(probe.Count(), 0);
}

} // namespace
