// The strip's chain as a whole: transparency, delay against the reported latency, routing, placement, bypass and
// the independence of the output from the block cuts.
#include "StripRig.h"
#include "framework/dsp/ResamplerDesign.h"
#include "strip/dsp/StereoPlacement.h"
#include "strip/dsp/StripMeterMode.h"
#include "strip/dsp/StripRandom.h"
#include "tests/framework/dsp/InstructionSets.h"

#include <array>
#include <gtest/gtest.h>
#include <set>

namespace
{

constexpr std::size_t kWarmUp = 24000; // 0.5 s at 48 kHz: every fader and limiter delay has settled
constexpr double kPulse = 0.5;

// Delay of a pulse through the strip, in host samples.
int MeasuredDelay(StripRig& rig)
{
    // The caller must have called Reset, because a strip that was never reset returns silence. The
    // zeros before the pulse let the faders settle, and the 8192 frames from it on leave room for
    // the latency.
    Stereo in(kWarmUp + 8192);
    in.left[kWarmUp] = in.right[kWarmUp] = kPulse;
    Stereo out = rig.Run(in);
    // The search starts 10 frames before the pulse, so output that comes too early shows up as a
    // negative delay instead of being missed. With a latency of 133 the peak sits at index 143 and
    // the result is 133.
    std::vector<double> tail(out.left.begin() + static_cast<long>(kWarmUp) - 10, out.left.end());
    return static_cast<int>(ArgMaxAbs(tail)) - 10;
}

TEST(StripChain, DefaultSettingsPassTheSignalUnchanged)
{
    StripRig rig;
    // Reset returns the latency in host samples. With neither oversampling nor a limiter there is
    // nothing to compensate.
    EXPECT_EQ(rig.Reset(), 0);
    const Stereo in = Noise(4096, 0.25);
    const Stereo out = rig.Run(in);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_DOUBLE_EQ(out.left[i], in.left[i]) << i;
        ASSERT_DOUBLE_EQ(out.right[i], in.right[i]) << i;
    }
}

struct DelayCase
{
    // Exponent of the oversampling factor: 0, 1 and 2 stand for 1, 2 and 4.
    int osIndex;
    bool limit0;
    bool limit1;
    bool bypass;
    bool solo; // the first compressor soloed
};

class StripDelay : public ::testing::TestWithParam<DelayCase>
{
};

// The pulse comes out at the reported latency, in processing, in bypass and while another module is soloed.
TEST_P(StripDelay, MatchesTheReportedLatency)
{
    const DelayCase c = GetParam();
    StripRig rig;
    rig.settings.osIndex = c.osIndex;
    rig.settings.limit[0].header.onOff = c.limit0;
    rig.settings.limit[1].header.onOff = c.limit1;
    rig.settings.byPass = c.bypass;
    // A solo takes the other modules out of the sound, but the limiters' delay has to remain,
    // since the reported latency does not change with it.
    if (c.solo)
    {
        rig.settings.comp[0].header.onOff = 1;
        rig.settings.comp[0].header.solo = 1;
    }
    // Reset comes after the settings because it derives the latency from them.
    const int latency = rig.Reset();
    const int factor = 1 << c.osIndex;
    // Each limiter's share is divided on its own: 133, 130 or 129 host samples.
    const int expected = (factor == 1 ? 0 : resampler::RoundTripLatency(factor)) +
                         (int{c.limit0} + int{c.limit1}) * ((128 * factor + 5) / factor);
    // Dividing per limiter matters with two of them: at factor 2 they add 2 * 130 = 260 samples,
    // while one common division would give 522 / 2 = 261.
    EXPECT_EQ(latency, expected);
    // One sample of slack, because the resampling filters spread the pulse and its largest frame
    // may sit beside the nominal position.
    EXPECT_NEAR(MeasuredDelay(rig), latency, 1.0);
}

// The columns follow DelayCase: factor index, first limiter, second limiter, bypass, solo. Each
// factor runs once plain, once with limiters, once bypassed and once with a solo.
INSTANTIATE_TEST_SUITE_P(
    EveryFactor, StripDelay,
    ::testing::Values(DelayCase{0, false, false, false, false}, DelayCase{0, true, true, false, false},
                      DelayCase{0, true, false, true, false}, DelayCase{0, true, true, false, true},
                      DelayCase{1, false, false, false, false}, DelayCase{1, true, false, false, false},
                      DelayCase{1, true, true, true, false}, DelayCase{1, true, false, false, true},
                      DelayCase{2, false, false, false, false}, DelayCase{2, true, true, false, false},
                      DelayCase{2, false, true, true, false}, DelayCase{2, true, true, false, true}));

// Switching a limiter on after the reset gives the dry path its delay too, so bypass stays in time.
TEST(StripChain, BypassFollowsALatencyChange)
{
    StripRig rig;
    // Reset while both limiters are off, so the dry path starts without delay and only
    // UpdateLatency can give it one.
    rig.Reset();
    rig.settings.limit[0].header.onOff = 1;
    rig.settings.byPass = 1;
    const int latency = rig.dsp->UpdateLatency(rig.settings);
    EXPECT_EQ(latency, 133);
    EXPECT_EQ(rig.dsp->DryRing(0).Length(), 133);
    // Bypass is on, so this pulse travels through the dry ring, not through the limiter.
    EXPECT_NEAR(MeasuredDelay(rig), latency, 1.0);
    rig.settings.limit[0].header.onOff = 0;
    EXPECT_EQ(rig.dsp->UpdateLatency(rig.settings), 0);
    EXPECT_EQ(rig.dsp->DryRing(0).Length(), 0);
    // Exact this time: with the ring at length zero the pulse must leave on the frame it came in.
    EXPECT_EQ(MeasuredDelay(rig), 0);
}

TEST(DelayRing, DelaysByItsLengthAndStaysInsideWhenShortened)
{
    DelayRing ring;
    ring.Reset(3);
    std::vector<double> out;
    // The ring starts out filled with zeros, so the first three outputs are silence and input 1
    // returns on the fourth call.
    for (int i = 1; i <= 6; ++i) out.push_back(ring.Process(i));
    EXPECT_EQ(out, (std::vector<double>{0, 0, 0, 1, 2, 3}));
    // Six calls have wrapped a ring of three back to position 0; these two move it on to position
    // 2.
    ring.Process(7.0); // position 1 of 3
    ring.Process(8.0); // position 2 of 3
    // Position 2 would lie outside a ring of length 2, so SetLength must also bring the position
    // back in range, or the next access would miss the valid part.
    ring.SetLength(2);
    EXPECT_LT(ring.Position(), ring.Length());
    // A length beyond the buffer is cut to the capacity and not refused.
    ring.SetLength(5000);
    EXPECT_EQ(ring.Length(), DelayRing::kCapacity);
}

TEST(StripChain, OutputDoesNotDependOnTheBlockCuts)
{
    for (int os : {0, 2})
    {
        StripRig a;
        a.settings.osIndex = os;
        auto& s = a.settings;
        // The stages switched on here carry state from frame to frame: filters, detectors, limiter
        // delay and level match. A block edge that restarted or repeated any of it would show in
        // the output.
        s.filter[0].hpOnOff = 1;
        s.filter[0].hpSlope = 1;
        s.filter[0].band[EqSettings::kMf] = {1, 1, 1000.0, 6.0, 1.0, 0};
        s.gate[0].header.onOff = 1;
        s.gate[0].threshold = -30.0;
        s.comp[0].header.onOff = 1;
        s.comp[0].threshold = -20.0;
        s.comp[0].header.scLowCutOn = 1;
        s.dees[0].header.onOff = 1;
        s.dees[0].threshold = -30.0;
        s.limit[0].header.onOff = 1;
        s.limit[0].gain = 12.0;
        s.qvrnLiteMode = 1;
        s.clipOnOff = 1;
        s.meterMode = kMeterEbuMl;
        StripRig b;
        // Copied once all settings are made and before either Reset, so that both strips are built
        // from the same values.
        b.settings = s;
        a.Reset();
        b.Reset();
        const Stereo in = Noise(20000, 0.3, 7);
        const Stereo x = a.Run(in, {512});
        // The cuts mix single frames, odd sizes and blocks larger than the other strip's 512, so
        // edges fall at different places in the two runs.
        const Stereo y = b.Run(in, {1, 37, 512, 200, 2048, 3});
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            ASSERT_DOUBLE_EQ(x.left[i], y.left[i]) << "factor index " << os << " frame " << i;
            ASSERT_DOUBLE_EQ(x.right[i], y.right[i]) << "factor index " << os << " frame " << i;
        }
    }
}

TEST(RoutingTable, StaysAPermutationWhateverItIsAsked)
{
    std::mt19937 random(3);
    // Draws run from -3 to 16 and so include ids below zero and, at times, above the last module,
    // besides duplicates.
    std::uniform_int_distribution<int> value(-3, 16);
    RoutingTable table;
    for (int round = 0; round < 2000; ++round)
    {
        RoutingTable::Slots wanted = table.Get();
        // One to four slots are overwritten per round. Masking with 15 turns a negative draw into
        // a usable index (-3 & 15 is 13), and the remainder keeps it below kModuleCount.
        const int changes = 1 + round % 4;
        for (int c = 0; c < changes; ++c)
            wanted[static_cast<unsigned>(value(random) & 15) % kModuleCount] = value(random);
        // The table is kept between rounds, so each request starts from the result of the one
        // before, and damage would persist.
        table.Apply(wanted);
        // The two iterators come from separate calls, so Get must return a reference to the stored
        // table; a copy per call would make the range invalid.
        std::set<int> ids(table.Get().begin(), table.Get().end());
        // kModuleCount different integers with a minimum of 0 and a maximum of kModuleCount - 1
        // can only be each id exactly once.
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(kModuleCount));
        ASSERT_EQ(*ids.begin(), 0);
        ASSERT_EQ(*ids.rbegin(), kModuleCount - 1);
    }
}

TEST(RoutingTable, OneEditSwapsTwoModules)
{
    RoutingTable table;
    // By default slot k holds module k.
    RoutingTable::Slots wanted = table.Get();
    // This asks for kComp1 twice, in slot 0 and still in its own slot 8. Apply resolves the
    // duplicate by moving the displaced kVuMeter into slot 8, and the other slots keep their
    // modules.
    wanted[0] = kComp1;
    const RoutingTable::Slots& slots = table.Apply(wanted);
    EXPECT_EQ(slots[0], kComp1);
    EXPECT_EQ(slots[8], kVuMeter);
    for (int k = 1; k < kModuleCount; ++k)
    {
        if (k == 8) continue;
        EXPECT_EQ(slots[static_cast<unsigned>(k)], k);
    }
}

TEST(StereoPlacement, DecodeUndoesEncode)
{
    // The encoded pair has the channel a placed module works on first. Left needs no change and
    // right swaps the two. Mid gives (0.3 - 0.2) / 2 = 0.05 and (0.3 + 0.2) / 2 = 0.25, and side
    // is the same pair swapped.
    const std::pair<int, std::pair<double, double>> cases[] = {
        {kPlacementStereo, {0.3, -0.2}}, {kPlacementLeft, {0.3, -0.2}},  {kPlacementRight, {-0.2, 0.3}},
        {kPlacementMid, {0.05, 0.25}},   {kPlacementSide, {0.25, 0.05}},
    };
    for (const auto& [placement, encoded] : cases)
    {
        double a = 0.3;
        double b = -0.2;
        EncodePlacement(a, b, placement);
        EXPECT_DOUBLE_EQ(a, encoded.first) << placement;
        EXPECT_DOUBLE_EQ(b, encoded.second) << placement;
        // Mid and side come back as sum and difference without a further factor: 0.05 + 0.25 = 0.3
        // and 0.05 - 0.25 = -0.2. The halving belongs to the encoder alone.
        DecodePlacement(a, b, placement);
        EXPECT_DOUBLE_EQ(a, 0.3) << placement;
        EXPECT_DOUBLE_EQ(b, -0.2) << placement;
    }
}

// A gate placed on the right channel opens for the right channel's signal, even with a silent left.
TEST(StripChain, AnInternalSideChainFollowsThePlacement)
{
    for (int placement : {kPlacementRight, kPlacementSide})
    {
        StripRig rig;
        rig.settings.gate[0].header.onOff = 1;
        rig.settings.gate[0].header.placement = placement;
        rig.settings.gate[0].threshold = -40.0;
        rig.Reset();
        Stereo in = Sine(24000, 440.0, rig.rate, 0.5);
        // With the left silent, a detector listening there would keep the gate shut. For the side
        // placement the signal is (0 - R) / 2, peaking at 0.25, still far above the -40 dB
        // threshold.
        std::fill(in.left.begin(), in.left.end(), 0.0);
        const Stereo out = rig.Run(in);
        // The first half is skipped to give the gate time to open.
        EXPECT_NEAR(RmsDb(out.right, 12000), RmsDb(in.right, 12000), 0.1) << placement;
    }
}

// An external side chain keys the gate; without the key the gate closes.
TEST(StripChain, AnExternalSideChainKeysTheGate)
{
    StripRig rig;
    rig.settings.gate[0].header.onOff = 1;
    // Mode 1 takes the key from the side-chain input instead of the module's own signal.
    rig.settings.gate[0].header.scMode = 1;
    rig.settings.gate[0].threshold = -40.0;
    rig.Reset();
    const Stereo in = Sine(72000, 440.0, rig.rate, 0.5);
    const Stereo quiet(in.size());
    const Stereo key = Sine(in.size(), 100.0, rig.rate, 0.5);
    // The input itself is loud enough to open the gate, so 60 dB of attenuation proves that only
    // the silent key counts. The first 48000 frames leave time for the gate to close.
    EXPECT_LT(RmsDb(rig.Run(in, {512}, &quiet).left, 48000), RmsDb(in.left, 48000) - 60.0);
    // The same strip goes on without a reset, so this run also shows the key reopening a gate that
    // was closed.
    EXPECT_NEAR(RmsDb(rig.Run(in, {512}, &key).left, 48000), RmsDb(in.left, 48000), 0.1);
}

TEST(StripChain, VolumesMonitorAndForceMono)
{
    StripRig rig;
    // -144 dB is the bottom of the range and acts as a mute: the test asks for exact zeros,
    // whereas the plain conversion would leave a gain of about 6e-8.
    rig.settings.inVolumeL = -144.0;
    rig.settings.inVolumeR = -6.0;
    rig.Reset();
    const Stereo in = Noise(1024, 0.25);
    Stereo out = rig.Run(in);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_EQ(out.left[i], 0.0);
        ASSERT_NEAR(out.right[i], in.right[i] * std::pow(10.0, -6.0 / 20.0), 1e-15);
    }

    // No Reset between the runs. The strip takes volumes, monitor mode and mono from the settings
    // of each block, and the comparison from frame 0 leaves no room for a glide.
    rig.settings.inVolumeL = rig.settings.inVolumeR = 0.0;
    rig.settings.monitorMode0 = 4; // side, "Mormal"
    out = rig.Run(in);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        // With 0.2 on the left and -0.1 on the right the side is 0.15. The right output carries it
        // with inverted sign, as a side signal on its own would decode.
        const double side = (in.left[i] - in.right[i]) * 0.5;
        ASSERT_DOUBLE_EQ(out.left[i], side);
        ASSERT_DOUBLE_EQ(out.right[i], -side);
    }

    rig.settings.monitorMode0 = 0;
    rig.settings.forceMono = 1;
    out = rig.Run(in);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_DOUBLE_EQ(out.left[i], in.left[i]);
        // Mono copies the left channel to both outputs; it is not the average of the two.
        ASSERT_DOUBLE_EQ(out.right[i], in.left[i]);
    }
}

// 44.1 kHz: a tick every 882 samples, so blocks of 512 raise it after the 2nd, 4th, 6th, 7th and 9th block.
TEST(StripChain, UiRefreshTicksEvery20Ms)
{
    StripRig rig;
    rig.rate = 44100.0;
    rig.Reset();
    // Clears a refresh that may be pending from the start, so that the list below holds only ticks
    // raised by the blocks.
    rig.dsp->TakeUiRefresh();
    std::vector<int> ticks;
    const Stereo block(512);
    for (int b = 1; b <= 9; ++b)
    {
        rig.Run(block);
        // Ticks fall due at 882, 1764, 2646, 3528 and 4410 samples, first reached by the block
        // ends 1024, 2048, 3072, 3584 and 4608. Taking a refresh also clears it; otherwise block 3
        // would report the tick of block 2 again.
        if (rig.dsp->TakeUiRefresh()) ticks.push_back(b);
    }
    EXPECT_EQ(ticks, (std::vector<int>{2, 4, 6, 7, 9}));
}

} // namespace

namespace
{

// One channel in and out: the chain works on the left channel alone and the right meters are never fed.
TEST(StripChain, MonoRunsTheChainOnOneChannel)
{
    StripRig mono;
    mono.settings.comp[0].header.onOff = 1;
    mono.settings.comp[0].threshold = -30.0;
    mono.settings.meterMode = kMeterPeak;
    mono.Reset();
    const Stereo in = Noise(8192, 0.25, 11);
    const Stereo out = mono.Run(in, {512}, nullptr, 1);
    StripRig stereo;
    stereo.settings = mono.settings;
    stereo.Reset();
    Stereo both = in;
    // Both channels of the reference carry the left signal, so a detector linked across the
    // channels sees the same level as in the mono run.
    both.right = both.left;
    const Stereo reference = stereo.Run(both);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_DOUBLE_EQ(out.left[i], reference.left[i]) << i;
    // The right input is noise too, so any use of it by the one-channel run would show here.
    EXPECT_EQ(out.right, std::vector<double>(in.size(), 0.0));
    EXPECT_GT(mono.dsp->Meter(0).Current(), 0.0);
    // Odd meter indices belong to the right channel; a reading above zero would mean they were
    // fed.
    EXPECT_EQ(mono.dsp->Meter(1).Current(), 0.0);
    EXPECT_EQ(mono.dsp->Meter(3).Current(), 0.0);
}

TEST(StripChain, BlockBeforeTheFirstResetIsSilence)
{
    StripRig rig;
    // The input is noise, so zeros at the output show that a strip without a Reset mutes and does
    // not pass the signal.
    const Stereo in = Noise(256, 0.25, 13);
    const Stereo out = rig.Run(in);
    EXPECT_EQ(out.left, std::vector<double>(in.size(), 0.0));
    EXPECT_EQ(out.right, std::vector<double>(in.size(), 0.0));
}

// A stereo output fed by a mono input without a side chain reads only the channel there is.
TEST(StripChain, MissingInputChannelsAreNotRead)
{
    StripRig rig;
    rig.Reset();
    const Stereo in = Noise(1024, 0.25, 12);
    Stereo out(in.size());
    // The array has a single entry, so reading a second input would go past its end. The channel
    // count handed to ProcessBlock is what must prevent that.
    const double* ins[1] = {in.left.data()};
    double* outs[2] = {out.left.data(), out.right.data()};
    rig.dsp->ProcessBlock(rig.settings, ins, 1, nullptr, 0, outs, 2, 1024, rig.transport);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_DOUBLE_EQ(out.left[i], in.left[i]);
        // The only input feeds both outputs, so the right one equals the left input.
        ASSERT_DOUBLE_EQ(out.right[i], in.left[i]);
    }
}

} // namespace

// Blocks of 512 and of single frames give the same samples to the last bit, and the same meter and gain-reduction
// readings, with placed modules, a monitored side chain and several modules in the total gain reduction.
TEST(StripChain, ReadingsAndPlacedModulesDoNotDependOnTheBlockCuts)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*apply)(StripSettings&);
    };
    const Case cases[] = {
        {"typical",
         [](StripSettings& s)
         {
             s.filter[0].hpOnOff = 1;
             for (auto& band : s.filter[0].band) band.onOff = 1, band.gain = 3.0;
             s.gate[0].header.onOff = 1;
             s.gate[0].threshold = -50.0;
             s.comp[0].header.onOff = 1;
             s.comp[0].threshold = -20.0;
             s.limit[0].header.onOff = 1;
             s.limit[0].gain = 6.0;
         }},
        {"placed",
         [](StripSettings& s)
         {
             s.filter[1].header.onOff = 1;
             s.filter[1].header.placement = 3;
             s.filter[1].band[2].onOff = 1;
             s.filter[1].band[2].gain = -6.0;
             s.dees[0].header.onOff = 1;
             s.dees[0].threshold = -30.0;
             s.comp[1].header.onOff = 1;
             s.comp[1].header.placement = 2;
             s.comp[1].threshold = -25.0;
             s.limit[1].header.onOff = 1;
             s.limit[1].header.placement = 4;
             s.saturation.header.onOff = 1;
             s.saturation.evenHarmonics = 30.0;
         }},
        {"monitored side chain",
         [](StripSettings& s)
         {
             s.gate[1].header.onOff = 1;
             // Monitoring puts the gate's filtered side chain on the output, so the comparison
             // covers the key path itself.
             s.gate[1].header.scMonitor = 1;
             s.gate[1].header.scLowCutOn = 1;
             s.comp[0].header.onOff = 1;
             s.comp[0].threshold = -30.0;
             s.meterMode = 0;
         }},
    };
    const Stereo input = Noise(6000, 0.3, 5);
    for (const Case& c : cases)
    {
        StripRig blocks;
        StripRig frames;
        for (StripRig* rig : {&blocks, &frames})
        {
            c.apply(rig->settings);
            // Reset follows the edits, so both strips start from a state built for the case's
            // settings.
            rig->Reset();
        }
        const Stereo a = blocks.Run(input, {512});
        const Stereo b = frames.Run(input, {1});
        // Bit-exact comparison: a sum formed in a different order in one of the two runs would
        // already fail.
        for (std::size_t i = 0; i < input.size(); ++i)
        {
            ASSERT_EQ(a.left[i], b.left[i]) << c.name << " frame " << i;
            ASSERT_EQ(a.right[i], b.right[i]) << c.name << " frame " << i;
        }
        // The readings are state left after the last frame, so these checks also catch a follower
        // or meter that advances per block instead of per frame.
        for (int f = 0; f < StripProcessor::kFollowerCount; ++f)
            EXPECT_EQ(blocks.dsp->GrFollower(f).Output(), frames.dsp->GrFollower(f).Output()) << c.name << " " << f;
        for (int m = 0; m < StripProcessor::kMeterCount; ++m)
            EXPECT_EQ(blocks.dsp->Meter(m).Current(), frames.dsp->Meter(m).Current()) << c.name << " " << m;
    }
}

// The block path (modules over whole blocks, equaliser sections as channel pairs, random draws taken ahead) gives
// the bits of the frame-by-frame chain, with every module, factor and tolerance mode, both random modules, odd
// block cuts and edits between blocks that start fades and glides.
TEST(StripChain, TheBlockPathComputesWhatTheFramePathDoes)
{
    using Edit = void (*)(int, StripSettings&, StripProcessor&);
    struct Case
    {
        const char* name;
        void (*apply)(StripSettings&);
        Edit edit; // at the start of each of the signal's six parts
    };
    auto everything = [](StripSettings& s)
    {
        auto& eq = s.filter[0];
        eq.hpOnOff = eq.lpOnOff = 1;
        eq.hpSlope = 3;
        eq.lpSlope = 2;
        eq.lpFreq = 15000.0;
        for (auto& band : eq.band) band.onOff = 1, band.gain = 3.0;
        // The second equaliser copies the first completely, so its own placement and band type
        // must be set after this line or they would be overwritten.
        s.filter[1] = eq;
        s.filter[1].header.placement = kPlacementMid;
        s.filter[1].band[EqSettings::kHf].type = 1;
        s.gate[0].header.onOff = s.gate[1].header.onOff = 1;
        s.gate[0].threshold = s.gate[1].threshold = -40.0;
        s.gate[1].rangeMode = 1;
        s.comp[0].header.onOff = s.comp[1].header.onOff = 1;
        s.comp[0].threshold = s.comp[1].threshold = -20.0;
        s.comp[1].type = Compressor::kFet;
        s.comp[1].header.placement = kPlacementSide;
        s.limit[0].header.onOff = s.limit[1].header.onOff = 1;
        s.limit[0].gain = 8.0;
        s.limit[0].autoRelease = 0;
        s.limit[1].header.placement = kPlacementRight;
        for (auto& d : s.dees) d.header.onOff = 1, d.threshold = -30.0;
        s.saturation.header.onOff = 1;
        s.saturation.evenHarmonics = s.saturation.oddHarmonics = 60.0;
        // Fluctuation makes the saturation draw random numbers, and the analog noise below draws
        // from the same generator, so the order of their draws becomes part of the result.
        s.saturation.fluctuation = 20.0;
        s.analogOnOff = 1;
        s.clipOnOff = 1;
        s.qvrnLiteMode = 1;
    };
    // For cases that leave the settings alone; the loop calls edit for every part without testing
    // for null.
    const Edit none = [](int, StripSettings&, StripProcessor&) {};
    const Case cases[] = {
        {"every module", everything, none},
        {"random modules placed",
         [](StripSettings& s)
         {
             s.analogOnOff = 1;
             s.saturation.header.onOff = 1;
             s.saturation.header.placement = kPlacementMid;
             s.saturation.evenHarmonics = 60.0;
             s.saturation.fluctuation = 20.0;
         },
         none},
        {"equaliser edits",
         [](StripSettings& s)
         {
             s.filter[0].hpOnOff = 1;
             for (auto& band : s.filter[0].band) band.onOff = 1, band.gain = 3.0;
         },
         [](int part, StripSettings& s, StripProcessor& dsp)
         {
             auto& eq = s.filter[0];
             // A changed gain or slope goes with its update call. The on, off and solo flags in
             // the other parts are only written to the settings, and the next block has to notice
             // them itself.
             if (part == 1) eq.band[EqSettings::kMf].gain = -10.0, dsp.UpdateFilterBand(0, EqSettings::kMf, s, 1);
             if (part == 2) eq.band[EqSettings::kHmf].onOff = 0, eq.lpOnOff = 1;
             if (part == 3) eq.hpSlope = 4, dsp.UpdateFilterHp(0, s);
             if (part == 4) eq.band[EqSettings::kLmf].solo = 1;
             if (part == 5) eq.band[EqSettings::kLmf].solo = 0, eq.header.onOff = 0;
         }},
        {"output stage",
         [](StripSettings& s)
         {
             s.comp[0].header.onOff = 1;
             s.comp[0].threshold = -25.0;
             s.limit[0].header.onOff = 1;
             s.limit[0].header.placement = kPlacementLeft;
             s.clipOnOff = 1;
             s.outVolumeL = 9.0;
             s.outVolumeR = -3.0;
             s.qvrnLiteGain = 2.0;
         },
         [](int part, StripSettings& s, StripProcessor& dsp)
         {
             // Monitor modes, clipper places and on or off, the frozen match at each end, phases and mono.
             if (part == 1) s.monitorMode0 = 1, s.clipPosition = 1, s.qvrnEndPosition = 1, s.phase0Invert = 1;
             if (part == 2) s.monitorMode0 = 4, s.qvrnEndPosition = 2, s.clipOnOff = 0;
             if (part == 3) s.monitorMode0 = 3, s.forceMono = 1, s.clipOnOff = 1, s.outVolumeL = 0.0;
             if (part == 4) s.monitorMode0 = 2, s.monitorMode1 = 1, s.forceMono = 0, s.phase1Invert = 1;
             if (part == 4) s.qvrnLiteGain = -4.0;
             if (part == 5) s.monitorMode0 = 4, s.clipPosition = 0, s.qvrnEndPosition = 0, s.outVolumeL = 12.0;
             // Called at the start of each part, also where the gain stayed the same, so a
             // repeated update must not make the two paths differ.
             dsp.SetLevelMatchFrozenGain(s);
         }},
        {"running match",
         [](StripSettings& s)
         {
             s.comp[0].header.onOff = 1;
             s.comp[0].threshold = -25.0;
             s.limit[0].header.onOff = 1;
             s.limit[0].header.placement = kPlacementLeft;
             s.clipOnOff = 1;
             s.inVolumeR = 4.0;
             s.outVolumeL = 6.0;
             s.qvrnLiteMode = 1;
         },
         [](int part, StripSettings& s, StripProcessor&)
         {
             // The match at each end, from either start, beside the clipper's places, the monitor modes, mono and a
             // solo.
             if (part == 1) s.qvrnEndPosition = 1, s.clipPosition = 1;
             if (part == 2) s.qvrnEndPosition = 2, s.qvrnStartPosition = 1, s.monitorMode0 = 4;
             if (part == 3) s.qvrnEndPosition = 0, s.clipPosition = 0, s.forceMono = 1;
             if (part == 4) s.qvrnEndPosition = 2, s.clipPosition = 1, s.qvrnStartPosition = 0, s.forceMono = 0;
             if (part == 4) s.monitorMode0 = 1, s.monitorMode1 = 1;
             if (part == 5) s.qvrnEndPosition = 1, s.clipPosition = 0, s.comp[0].header.solo = 1;
         }},
        {"module switches", everything,
         [](int part, StripSettings& s, StripProcessor& dsp)
         {
             // The switches change who draws random numbers: noise and saturation in part 0,
             // saturation alone in part 1, neither in part 2, noise alone in part 3. Draws taken
             // ahead for a block must still reach the modules in frame order.
             if (part == 1) s.analogOnOff = 0, s.comp[0].header.onOff = 0;
             if (part == 2) s.saturation.header.onOff = 0, s.gate[0].header.onOff = 0;
             // Switching this limiter off shortens the latency in mid-signal, so both paths have
             // to change their delays on the same frame.
             if (part == 3) s.analogOnOff = 1, s.limit[1].header.onOff = 0, dsp.UpdateLatency(s);
             if (part == 4) s.saturation.header.onOff = 1, s.comp[1].header.solo = 1;
             if (part == 5) s.comp[1].header.solo = 0, s.dees[0].header.onOff = 0;
         }},
    };
    constexpr int kParts = 6;
    constexpr std::size_t kPart = 2000;
    const Stereo input = Noise(kParts * kPart, 0.3, 9);
    // The list is used in rotation. Lengths of 1 and 3 give blocks with hardly anything to work on
    // in bulk, and 700 is larger than the usual 512.
    const std::vector<int> cuts = {512, 37, 1, 700, 3};
    // The equalisers' block path has an AVX kernel and a plain one; both must match the frame path.
    forEachInstructionSet(
        [&]
        {
            for (const Case& c : cases)
                for (int os : {0, 1, 2})
                    for (int tolerances : {0, 1})
                    {
                        std::array<StripRig, 2> rigs; // block path, frame path
                        std::array<Stereo, 2> out{Stereo(input.size()), Stereo(input.size())};
                        // Each strip runs the whole signal before the other starts. Both draw from
                        // one generator, so alternating between them would mix up their sequences.
                        for (int r = 0; r < 2; ++r)
                        {
                            StripRig& rig = rigs[static_cast<unsigned>(r)];
                            c.apply(rig.settings);
                            rig.settings.osIndex = os;
                            rig.settings.eqTolerances = tolerances;
                            // Only the second strip takes the frame path, the reference for the
                            // comparison.
                            rig.dsp->RunFrameByFrame(r == 1);
                            // Reseeded for each strip before its Reset, so both take the same
                            // sequence from the set-up on.
                            StripRandom::Seed(77);
                            rig.Reset();
                            std::size_t done = 0;
                            for (int part = 0, k = 0; part < kParts; ++part)
                            {
                                // Part 0 is edited too, after Reset but before the first block.
                                c.edit(part, rig.settings, *rig.dsp);
                                // The cut counter k runs on across the parts, so each part meets
                                // other block edges. Part 0 takes nine blocks, the last trimmed
                                // from 700 to 197 frames, and part 1 starts with a cut of 3.
                                for (const std::size_t end = done + kPart; done < end; ++k)
                                {
                                    // Trimming at the end of the part makes the edits fall on the
                                    // same frame in both strips. The frame path takes the part as
                                    // one call of 2000 frames.
                                    const std::size_t n = std::min<std::size_t>(
                                        r == 1 ? kPart
                                               : static_cast<std::size_t>(cuts[static_cast<unsigned>(k) % cuts.size()]),
                                        end - done);
                                    const double* in[2] = {input.left.data() + done, input.right.data() + done};
                                    Stereo& o = out[static_cast<unsigned>(r)];
                                    double* outs[2] = {o.left.data() + done, o.right.data() + done};
                                    rig.dsp->ProcessBlock(rig.settings, in, 2, nullptr, 0, outs, 2, static_cast<int>(n),
                                                          rig.transport);
                                    done += n;
                                }
                            }
                        }
                        // Compared only after both strips have finished, and to the last bit:
                        // rounding that differs between the two paths counts as a failure.
                        for (std::size_t i = 0; i < input.size(); ++i)
                        {
                            ASSERT_EQ(out[0].left[i], out[1].left[i]) << c.name << " os " << os << " frame " << i;
                            ASSERT_EQ(out[0].right[i], out[1].right[i]) << c.name << " os " << os << " frame " << i;
                        }
                        for (int f = 0; f < StripProcessor::kFollowerCount; ++f)
                        {
                            EXPECT_EQ(rigs[0].dsp->GrFollower(f).Output(), rigs[1].dsp->GrFollower(f).Output())
                                << c.name << " os " << os << " follower " << f;
                            // The maximum remembers a peak from anywhere in the run, so it exposes
                            // a short deviation that the final output value no longer shows.
                            EXPECT_EQ(rigs[0].dsp->GrFollower(f).Maximum(), rigs[1].dsp->GrFollower(f).Maximum())
                                << c.name << " os " << os << " follower " << f;
                        }
                        for (int m = 0; m < StripProcessor::kMeterCount; ++m)
                        {
                            const MeterChannel& a = rigs[0].dsp->Meter(m);
                            const MeterChannel& b = rigs[1].dsp->Meter(m);
                            EXPECT_EQ(a.Current(), b.Current()) << c.name << " os " << os << " meter " << m;
                            EXPECT_EQ(a.Maximum(), b.Maximum()) << c.name << " os " << os << " meter " << m;
                            // The follower inside the meter is compared as well, since it has
                            // state of its own behind the current reading.
                            EXPECT_EQ(a.Follower().Output(), b.Follower().Output())
                                << c.name << " os " << os << " meter " << m;
                        }
                    }
        });
}
