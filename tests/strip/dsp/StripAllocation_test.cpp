// Neither a block nor a set-up that automation can reach allocates: a counting global allocator proves it.
#include "StripRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{

// Every set-up the parameter path calls while audio runs.
void EverySetUp(StripProcessor& dsp, StripSettings& s)
{
    for (int e = 0; e < 2; ++e)
    {
        // Toggling makes each call meet a changed setting, so an update that skips unchanged
        // values still has work to do.
        s.filter[static_cast<unsigned>(e)].band[EqSettings::kHf].type ^= 1;
        s.filter[static_cast<unsigned>(e)].hpSlope = (s.filter[static_cast<unsigned>(e)].hpSlope + 1) % 6;
        dsp.UpdateAllFilters(e, s);
        dsp.UpdateFilterBand(e, EqSettings::kMf, s, EqualiserDsp::kChangedQ);
    }
    for (int i = 0; i < 2; ++i)
    {
        // The type advances on each call and the test calls four times per factor, so each
        // compressor is set up once as each of the four types.
        s.comp[static_cast<unsigned>(i)].type = (s.comp[static_cast<unsigned>(i)].type + 1) % 4;
        dsp.UpdateComp(i, s);
        dsp.UpdateGate(i, s);
        dsp.UpdateDees(i, s);
        dsp.UpdateLimit(i, s);
    }
    // Walks the block ids as a range, so the ids from kBlockComp0 to kBlockDees1 must stay
    // consecutive.
    for (int b = StripProcessor::kBlockComp0; b <= StripProcessor::kBlockDees1; ++b)
    {
        s.comp[0].header.scLowCutSlope = 5;
        dsp.UpdateSideChain(b, s);
    }
    dsp.UpdateSat(s);
    dsp.SetNoiseLevelMode(s);
    dsp.SetClipCeiling(s);
    s.qvrnLiteMode = (s.qvrnLiteMode + 1) % 3;
    dsp.SetLevelMatchMode(s);
    dsp.SetLevelMatchFrozenGain(s);
    s.meterMode = (s.meterMode + 1) % 5;
    dsp.SetMeterMode(s);
    dsp.SetPeakDisplaySpeed(s);
    dsp.ResetMeters();
    RoutingTable::Slots slots = dsp.Routing().Get();
    // A swap keeps the table a permutation, so the request is a valid routing.
    std::swap(slots[1], slots[9]);
    dsp.SetRouting(slots);
    // The limiter changes state before UpdateLatency, which therefore has a different delay to set
    // each time.
    s.limit[0].header.onOff ^= 1;
    dsp.UpdateLatency(s);
    dsp.PublishEqResponse(s);
}

TEST(StripAllocation, BlocksAndSetUpsAllocateNothing)
{
    for (int os : {0, 1, 2})
    {
        StripRig rig;
        auto& s = rig.settings;
        s.osIndex = os;
        for (auto& m : s.comp) m.header.onOff = 1;
        for (auto& m : s.gate) m.header.onOff = 1;
        for (auto& m : s.dees) m.header.onOff = 1;
        for (auto& m : s.limit) m.header.onOff = 1;
        for (auto& f : s.filter)
        {
            f.header.onOff = 1;
            f.hpOnOff = f.lpOnOff = 1;
            for (auto& b : f.band) b.onOff = 1;
        }
        s.saturation.header.onOff = 1;
        s.analogOnOff = 1;
        s.comp[1].header.scMode = 1;
        {
            // Reset does allocate, so a count of zero here would mean that the probe sees nothing
            // and the zero expected below would prove nothing.
            AllocationProbe reset;
            rig.Reset();
            ASSERT_GT(reset.Count(), 0) << "the counting allocator is not installed";
        }
        // Signals, outputs and cut lists are built before the probe exists; an allocation of the
        // test's own would otherwise be counted.
        const Stereo in = Noise(4096, 0.25);
        const Stereo sc = Noise(4096, 0.1, 2);
        const Stereo silence(2048);
        Stereo out(4096);
        Stereo silentOut(2048);
        const std::vector<int> cuts = {512, 100, 1024};
        const std::vector<int> quarter = {256};
        long count = 0;
        for (int display = 0; display < 4; ++display)
        {
            s.displayConfiguration = display;
            // Displays 1 and 3 run with smart silence on, and the silent input below is there to
            // exercise it.
            s.smartSilence = display % 2;
            AllocationProbe probe;
            rig.RunInto(in, out, cuts, &sc);
            rig.RunInto(silence, silentOut, quarter);
            EverySetUp(*rig.dsp, s);
            rig.dsp->EqResponseDb(0, -1.0, 48000.0, true);
            rig.dsp->EqResponseDb(1, 1000.0, 48000.0, false);
            // Read while the probe is still alive, and added up so that a single allocation in any
            // of the passes fails the factor.
            count += probe.Count();
        }
        EXPECT_EQ(count, 0) << "factor index " << os;
    }
}

} // namespace
