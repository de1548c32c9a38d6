// The built tilt equaliser bundle, driven as a host drives it: latency in every mode and quality, the slope's
// closed form, minimum phase, mix, bypass, channel and monitor modes, the dry delay, and saved state.
#include "tests/bundles/BundleFixture.h"
#include "tests/tilt/TiltTestSupport.h"

#include <complex>
#include <cstring>
#include <fstream>
#include <numbers>

namespace
{
using Channels = std::vector<std::vector<double>>;
constexpr double kRate = 48000.0;
// The largest entry of kBlockSizes must not exceed this, since Start announces it as the maximum
// block and Run hands over up to 512 frames at once.
constexpr int kMaxBlock = 512;
// Host blocks of changing size, as one export hands them over.
constexpr int kBlockSizes[] = {1, 17, 512, 300, 64, 511, 128, 5};

// What the state of a configured instance says, as a saved project would hold it.
using ParamValues = std::vector<std::pair<int, double>>;

// The inner vectors are value-initialised, so every sample starts at zero; Delayed relies on that
// for the samples it leaves unwritten.
Channels Silence(int channels, int frames)
{
    return Channels(static_cast<std::size_t>(channels), std::vector<double>(static_cast<std::size_t>(frames)));
}

// The result keeps the input's length: the first delay samples stay zero and the last delay input
// samples fall off the end. A delay as long as the signal or longer gives pure silence. There must
// be at least one channel, because the length is read from in[0].
Channels Delayed(const Channels& in, int delay)
{
    Channels out = Silence(static_cast<int>(in.size()), static_cast<int>(in[0].size()));
    for (std::size_t c = 0; c < in.size(); ++c)
        for (std::size_t i = static_cast<std::size_t>(delay); i < in[c].size(); ++i) out[c][i] = in[c][i - delay];
    return out;
}

// |H| in dB at bin k of an n-point DFT of h.
double BinDb(const std::vector<double>& h, int k)
{
    // The transform length is the length of h, so bin k lies at k times the sample rate over
    // h.size(). Callers must pass exactly the N kernel taps, or the bins no longer match the
    // designed ones. A bin whose sum is exactly zero gives minus infinity.
    const auto n = static_cast<int>(h.size());
    std::complex<double> sum = 0.0;
    for (int m = 0; m < n; ++m) sum += h[m] * std::polar(1.0, -2.0 * std::numbers::pi * k * m / n);
    return 20.0 * std::log10(std::abs(sum));
}

// Start loads the bundle, Configure brings it to the wanted settings, and Run streams audio
// through it. The state comes from a second plugin, built by Make inside the test program, so the
// restore path of the bundle is exercised by every test that calls Start.
class TiltBundleTest : public TiltPluginTest
{
protected:
    // A started instance of the bundle, set up by a restored state (the only way "Quality" changes outside the
    // editor), faded in and settled.
    std::unique_ptr<Loaded> Start(const ParamValues& values, int inputs = 2, int outputs = 2, double rate = kRate)
    {
        auto loaded = std::make_unique<Loaded>(std::string(TILT_BUNDLE));
        PluginInstance::Setup setup;
        setup.sampleRate = rate;
        setup.maxBlock = kMaxBlock;
        setup.sampleSize = vst::kSample64;
        setup.inputs = inputs;
        setup.outputs = outputs;
        // EXPECT rather than ASSERT, because a fatal assertion needs a void function and Start
        // returns a value.
        EXPECT_TRUE(loaded->instance->Start(setup));
        Configure(*loaded->instance, values);
        // One second of silence at the instance's own rate, so that what a test feeds next meets
        // settled settings rather than the change made by Configure. The output is dropped.
        Run(*loaded->instance, Silence(inputs, static_cast<int>(rate)), outputs);
        return loaded;
    }

    // Replaces the whole state, not only the listed parameters: whatever values does not name goes
    // over as the fresh source plugin has it. Edits are applied in list order, so the last entry
    // for a parameter wins. A failed assertion leaves only this function; the caller carries on.
    void Configure(PluginInstance& instance, const ParamValues& values)
    {
        auto source = Make();
        for (const auto& [paramIdx, value] : values) Edit(*source, paramIdx, value);
        IByteChunk chunk;
        ASSERT_TRUE(source->SerializeState(chunk));
        ASSERT_TRUE(instance.LoadState(std::vector<uint8_t>(chunk.GetData(), chunk.GetData() + chunk.Size())));
    }

    // Whole channels in blocks of changing size; in place when asked (a host that shares its buffers).
    static Channels Run(PluginInstance& instance, const Channels& in, int outputs, bool inPlace = false)
    {
        // The input is copied to work because the process call takes non-const pointers and, in
        // place, writes its output over them. The caller's signal stays intact and can serve as
        // the reference afterwards.
        const int nIn = static_cast<int>(in.size());
        const int length = static_cast<int>(in[0].size());
        Channels out = Silence(outputs, length);
        Channels work = in;
        int at = 0;
        for (int b = 0; at < length; ++b)
        {
            // The sizes repeat from the start of the list on every call, and the last block is cut
            // to what is left. For 1000 frames the blocks are 1, 17, 512, 300, 64 and then 106 in
            // place of 511.
            const int frames = std::min(kBlockSizes[b % std::size(kBlockSizes)], length - at);
            std::vector<double*> ins, outs;
            for (int c = 0; c < nIn; ++c) ins.push_back(work[c].data() + at);
            // In place, an output shares its buffer with the input of the same index; outputs
            // beyond the number of inputs still need a buffer of their own in out.
            for (int c = 0; c < outputs; ++c)
                outs.push_back(inPlace && c < nIn ? work[c].data() + at : out[c].data() + at);
            EXPECT_EQ(instance.Process<double>(ins.data(), nIn, nullptr, 0, outs.data(), outputs, frames),
                      vst::kResultOk);
            at += frames;
        }
        // The shared channels were written to work, so they are moved into the result here;
        // without this they would come back as silence.
        if (inPlace)
            for (int c = 0; c < std::min(nIn, outputs); ++c) out[c] = work[c];
        return out;
    }

    static Channels Impulse(int frames)
    {
        // The two channels differ in level and sign, so a swapped, summed or duplicated channel
        // cannot pass for the right one.
        Channels in = Silence(2, frames);
        in[0][0] = 0.5;
        in[1][0] = -0.25;
        return in;
    }
};

// The tests that set a slope build on this, so that their expected signals contain the tilt
// without clip protection.
const ParamValues kNoClipProtection = {{tilt::kCProtection, 0}};

// Takes values by copy, so shared bases such as kNoClipProtection stay as they are. The additions
// go at the end, where Configure applies them last and they override earlier entries for the same
// parameter.
ParamValues With(ParamValues values, const ParamValues& more)
{
    values.insert(values.end(), more.begin(), more.end());
    return values;
}
} // namespace

TEST_F(TiltBundleTest, FlatImpulseComesOutAtExactlyTheReportedLatencyInEveryModeAndQuality)
{
    for (int mode = 0; mode <= 2; ++mode)
        for (int quality = 0; quality <= 4; ++quality)
        {
            auto loaded = Start({{tilt::kDAMode, mode}, {tilt::kQuality, quality}});
            PluginInstance& p = *loaded->instance;
            const int latency = p.Latency();
            const int n = TiltFilterEngine::blockLengthOf(quality);
            // Mode 0 waits one block plus half a kernel, mode 1 one block, and mode 2 nothing. At
            // quality 4, N is 4096, which gives 6144, 4096 and 0.
            EXPECT_EQ(latency, mode == 0 ? n + n / 2 : mode == 1 ? n : 0);
            // The 700 extra frames put the impulse inside the output and leave 699 samples after
            // it, which must be silent too.
            const Channels out = Run(p, Impulse(latency + 700), 2);
            for (int i = 0; i < latency + 700; ++i)
            {
                // The fatal form stops at the first wrong sample instead of reporting thousands of
                // them.
                ASSERT_NEAR(out[0][i], i == latency ? 0.5 : 0.0, 1e-9) << mode << "/" << quality << " at " << i;
                ASSERT_NEAR(out[1][i], i == latency ? -0.25 : 0.0, 1e-9) << mode << "/" << quality << " at " << i;
            }
        }
}

TEST_F(TiltBundleTest, SlopeFollowsItsClosedFormAndMinimumPhaseKeepsTheMagnitudeWithItsEnergyFirst)
{
    constexpr int kN = 4096; // "Max"
    constexpr double kSlope = 70.0, kCentreHz = 1000.0;
    // 2 ^ ((log2 k - log2 G) x s / 6), s = -6 + 12 x Slope / 100, G the centre's bin, bin 0 as bin 1.
    const double s = -6.0 + 12.0 * kSlope / 100.0;
    // Truncated, not rounded: a bin is 11.71875 Hz wide, 1000 Hz falls at 85.33, and the centre is
    // therefore bin 85. The expected curve passes 0 dB at that bin and not at exactly 1000 Hz.
    const int centreBin = static_cast<int>(kCentreHz / (kRate / kN));
    // With a slope of 70, s is 2.4. Bin 170 is one octave above the centre, so its gain is 2 to
    // the power 0.4, about 2.41 dB. Clamping k to 1 keeps the logarithm finite at bin 0.
    const auto expectedDb = [&](int k)
    { return 20.0 * std::log10(std::pow(2.0, (std::log2(std::max(k, 1)) - std::log2(centreBin)) * s / 6.0)); };

    std::vector<double> kernels[2];
    for (int mode : {0, 1})
    {
        auto loaded = Start(
            With(kNoClipProtection,
                 {{tilt::kDAMode, mode}, {tilt::kQuality, 4}, {tilt::kSlope, kSlope}, {tilt::kCFrequency, kCentreHz}}));
        const Channels out = Run(*loaded->instance, Impulse(2 * kN + kN / 2), 2);
        // The kernel's N taps start one block after the impulse; the linear-phase one is centred on the latency.
        kernels[mode].assign(out[0].begin() + kN, out[0].begin() + 2 * kN);
        // The left impulse has height 0.5, so dividing by it turns the output into the unit
        // impulse response, whose bins can be compared in absolute dB.
        for (double& tap : kernels[mode]) tap /= 0.5;
        EXPECT_EQ(loaded->instance->Latency(), mode == 0 ? kN + kN / 2 : kN);
    }
    // Bins 0 and 1 share the clamped gain of about -15.4 dB, 85 is the centre, 170 and 340 are one
    // and two octaves above it, and 2048 is the Nyquist bin.
    for (int k : {0, 1, 10, 42, 85, 170, 340, 681, 1024, 2047, 2048})
    {
        EXPECT_NEAR(BinDb(kernels[0], k), expectedDb(k), 1e-6) << "bin " << k;
        EXPECT_NEAR(BinDb(kernels[1], k), expectedDb(k), 1e-6) << "bin " << k;
    }
    // One octave up adds 2.4 x 20 log10(2) / 6 dB.
    EXPECT_NEAR(BinDb(kernels[0], 340) - BinDb(kernels[0], 170), s * 20.0 * std::log10(2.0) / 6.0, 1e-6);

    // Share of the total energy in the taps from "from" up to, but not including, "to". A kernel
    // of zeros gives NaN, which fails the comparisons below.
    const auto energyShare = [](const std::vector<double>& h, int from, int to)
    {
        double part = 0.0, all = 0.0;
        for (std::size_t m = 0; m < h.size(); ++m)
        {
            all += h[m] * h[m];
            if (static_cast<int>(m) >= from && static_cast<int>(m) < to) part += h[m] * h[m];
        }
        return part / all;
    };
    // The magnitudes agree, so only the place of the energy tells the phases apart: within the
    // first 64 of 4096 taps for minimum phase, within 64 taps around tap 2048 for linear phase.
    EXPECT_GT(energyShare(kernels[1], 0, 64), 0.9);
    EXPECT_LT(energyShare(kernels[0], 0, 64), 0.01);
    EXPECT_GT(energyShare(kernels[0], kN / 2 - 32, kN / 2 + 32), 0.9);
}

TEST_F(TiltBundleTest, MixBypassAndGainNullAgainstTheDryAndWetSignals)
{
    const Channels noise = Noise<double>(2, 20000, 7);
    const ParamValues tilted = With(kNoClipProtection, {{tilt::kSlope, 70}, {tilt::kQuality, 1}});
    // The wet reference comes from the bundle itself, so this test checks how the signals are
    // combined and not the filter's shape. Dry is the input moved by the reported latency, which
    // mix and bypass have to match to the sample.
    auto wetRun = Start(tilted);
    const int latency = wetRun->instance->Latency();
    const Channels wet = Run(*wetRun->instance, noise, 2);
    const Channels dry = Delayed(noise, latency);

    struct Case
    {
        const char* name;
        ParamValues values;
        double dryShare, wetShare; // expected = dry x dryShare + wet x wetShare
    };
    // With no slope the wet signal is the delayed input, so the flat case at mix 50 adds up to the
    // dry signal only if both halves are aligned to the sample. At mix 40 the shares are 0.6 and
    // 0.4, and -6 dB scales the wet signal by about 0.501.
    const Case cases[] = {
        {"mix 0", With(tilted, {{tilt::kMix, 0}}), 1.0, 0.0},
        {"mix 40", With(tilted, {{tilt::kMix, 40}}), 0.6, 0.4},
        {"bypass", With(tilted, {{tilt::kByPass, 1}}), 1.0, 0.0},
        {"flat at mix 50", With(kNoClipProtection, {{tilt::kMix, 50}, {tilt::kQuality, 1}}), 1.0, 0.0},
        {"gain -6 dB", With(tilted, {{tilt::kGain, -6}}), 0.0, std::pow(10.0, -6.0 / 20.0)},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh instance, so no filter or delay history carries over from the one
        // before.
        auto loaded = Start(c.values);
        const Channels out = Run(*loaded->instance, noise, 2);
        double worst = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (std::size_t i = 0; i < noise[0].size(); ++i)
                worst = std::max(worst, std::abs(out[ch][i] - (dry[ch][i] * c.dryShare + wet[ch][i] * c.wetShare)));
        EXPECT_LT(worst, 1e-9) << c.name;
    }
}

TEST_F(TiltBundleTest, ChannelAndMonitorModesNullAgainstTheStereoFilterOfTheRightSignals)
{
    const Channels lr = Noise<double>(2, 12000, 3);
    Channels ms = lr;
    for (std::size_t i = 0; i < lr[0].size(); ++i)
    {
        // The factor 0.5 sits in the encoding, so decoding is a plain sum and difference. Left 0.6
        // and right 0.2 give mid 0.4 and side 0.2, and then 0.4 + 0.2 and 0.4 - 0.2 again.
        ms[0][i] = (lr[0][i] + lr[1][i]) * 0.5;
        ms[1][i] = (lr[0][i] - lr[1][i]) * 0.5;
    }
    for (int mode : {0 /* LP */, 2 /* ZD */})
    {
        const ParamValues base = With(kNoClipProtection, {{tilt::kSlope, 80}, {tilt::kDAMode, mode}});
        auto stereo = Start(base);
        const int d = stereo->instance->Latency();
        const Channels fLR = Run(*stereo->instance, lr, 2);
        auto stereoMS = Start(base);
        // Feeding mid and side as if they were left and right yields each of them filtered,
        // without using the channel modes under test.
        const Channels fMS = Run(*stereoMS->instance, ms, 2);
        // In mode 2 the latency is 0 and these are plain copies; in mode 0 the unfiltered part has
        // to be delayed as much as the filtered one.
        const Channels dLR = Delayed(lr, d), dMS = Delayed(ms, d);

        using Expect = std::function<std::pair<double, double>(std::size_t)>;
        struct Case
        {
            const char* name;
            ParamValues values;
            Expect expected;
        };
        // The lambdas hold references to the signals of this pass of the mode loop. The array ends
        // with the same pass, so they never outlive them.
        const Case cases[] = {
            {"channel Left",
             {{tilt::kChanMode, 1}},
             [&](std::size_t i) {
                 // The channel that is not selected is delayed but not filtered.
                 return std::pair{fLR[0][i], dLR[1][i]};
             }},
            {"channel Right",
             {{tilt::kChanMode, 2}},
             [&](std::size_t i) {
                 return std::pair{dLR[0][i], fLR[1][i]};
             }},
            {"channel Mid",
             {{tilt::kChanMode, 3}},
             [&](std::size_t i) {
                 // Filtered mid is decoded together with the unfiltered, equally delayed side; a
                 // mismatch in delay would leave a residue in both outputs.
                 return std::pair{fMS[0][i] + dMS[1][i], fMS[0][i] - dMS[1][i]};
             }},
            {"channel Side",
             {{tilt::kChanMode, 4}},
             [&](std::size_t i) {
                 return std::pair{dMS[0][i] + fMS[1][i], dMS[0][i] - fMS[1][i]};
             }},
            {"monitor Left",
             {{tilt::kChanMonitor, 1}},
             [&](std::size_t i) {
                 // Monitoring filters both channels and then silences the other one, unlike the
                 // channel mode above, which lets it through.
                 return std::pair{fLR[0][i], 0.0};
             }},
            {"monitor Right",
             {{tilt::kChanMonitor, 2}},
             [&](std::size_t i) {
                 return std::pair{0.0, fLR[1][i]};
             }},
            {"monitor Mid",
             {{tilt::kChanMonitor, 3}},
             [&](std::size_t i)
             {
                 const double mid = (fLR[0][i] + fLR[1][i]) * 0.5;
                 return std::pair{mid, mid};
             }},
            {"monitor Side",
             {{tilt::kChanMonitor, 4}},
             [&](std::size_t i)
             {
                 const double side = (fLR[0][i] - fLR[1][i]) * 0.5;
                 // Side alone decodes with a mid of zero, so the right output carries it with
                 // inverted sign.
                 return std::pair{side, -side};
             }},
        };
        for (const Case& c : cases)
            for (bool inPlace : {false, true})
            {
                // The in-place run repeats the case with outputs that overwrite the inputs, which
                // would expose any read of an input sample after its output has been written.
                auto loaded = Start(With(base, c.values));
                const Channels out = Run(*loaded->instance, lr, 2, inPlace);
                double worst = 0.0;
                for (std::size_t i = 0; i < lr[0].size(); ++i)
                {
                    const auto [left, right] = c.expected(i);
                    worst = std::max({worst, std::abs(out[0][i] - left), std::abs(out[1][i] - right)});
                }
                EXPECT_LT(worst, 1e-9) << (mode ? "ZD " : "LP ") << c.name << (inPlace ? ", in place" : "");
            }
    }
}

TEST_F(TiltBundleTest, OnAMonoTrackMidIsTheWholeSignalAndSideIsNothing)
{
    const Channels mono = Noise<double>(1, 8000, 5);
    const ParamValues base = With(kNoClipProtection, {{tilt::kQuality, 1}});
    auto plain = Start(With(base, {{tilt::kSlope, 75}}), 1, 1);
    const int d = plain->instance->Latency();
    const Channels filtered = Run(*plain->instance, mono, 1);
    const Channels delayed = Delayed(mono, d);
    struct Case
    {
        const char* name;
        ParamValues values;
        // A reference, so it must be bound to a named signal that outlives the table, as delayed
        // and filtered do.
        const Channels& expected;
    };
    // On one channel the mid is the signal and the side is zero. Filtering only the side therefore
    // changes nothing, and the tilted side case still expects the plain delayed input.
    const Case cases[] = {
        {"Mid, flat", {{tilt::kChanMode, 3}}, delayed},
        {"Side, flat", {{tilt::kChanMode, 4}}, delayed},
        {"Mid, tilted", {{tilt::kChanMode, 3}, {tilt::kSlope, 75}}, filtered},
        {"Side, tilted", {{tilt::kChanMode, 4}, {tilt::kSlope, 75}}, delayed},
    };
    for (const Case& c : cases)
    {
        auto loaded = Start(With(base, c.values), 1, 1);
        EXPECT_LT(MaxDifference(Run(*loaded->instance, mono, 1), c.expected), 1e-9) << c.name;
    }
}

TEST_F(TiltBundleTest, ShorterDryDelayReadsTheTruePastAtOnce)
{
    // Only the dry signal is heard; "Max" to "Low" shortens its delay from 6144 to 384 samples mid-stream.
    auto loaded = Start({{tilt::kMix, 0}, {tilt::kQuality, 4}});
    PluginInstance& p = *loaded->instance;
    const Channels noise = Noise<double>(2, 16000, 11);
    Channels before(2), after(2);
    for (int c = 0; c < 2; ++c)
    {
        before[c].assign(noise[c].begin(), noise[c].begin() + 8000);
        after[c].assign(noise[c].begin() + 8000, noise[c].end());
    }
    // Fills the delay history with the first 8000 samples; only what is remembered from here
    // matters, so the output is dropped.
    Run(p, before, 2);
    // The state is restored on the running instance, with no stop and no settling silence, because
    // silence would push the noise out of the history.
    Configure(p, {{tilt::kMix, 0}, {tilt::kQuality, 0}});
    ASSERT_EQ(p.Latency(), 384);
    // Quality 0 has N = 256 and a latency of 256 + 128 = 384. The first output sample must thus be
    // noise sample 7616, which was fed before the change.
    const Channels out = Run(p, after, 2);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 8000; ++i) ASSERT_NEAR(out[c][i], noise[c][8000 + i - 384], 1e-12) << c << " at " << i;
}

TEST_F(TiltBundleTest, StateSurvivesASaveAndRestoreAndOneThatReadsNothingFails)
{
    const ParamValues values = With(kNoClipProtection, {{tilt::kSlope, 64},
                                                        {tilt::kCFrequency, 440},
                                                        {tilt::kQuality, 2},
                                                        {tilt::kDAMode, 1},
                                                        {tilt::kChanMode, 3},
                                                        {tilt::kMix, 80},
                                                        {tilt::kGain, -1.5}});
    auto source = Start(values);
    // Saved before the noise is played, so the restored instance can be compared with the source
    // playing the same noise from a settled start.
    const std::vector<uint8_t> saved = source->instance->SaveState();
    const Channels noise = Noise<double>(2, 6000, 13);
    const Channels expected = Run(*source->instance, noise, 2);

    // Starts with default settings, so a match further down can only come from the saved state.
    auto restored = Start({});
    ASSERT_TRUE(restored->instance->LoadState(saved));
    // Quality 2 means N = 1024, and in mode 1 the latency is a single block.
    EXPECT_EQ(restored->instance->Latency(), 1024);
    // LoadState was called directly here, so the settling second that Start normally provides has
    // to be run by hand.
    Run(*restored->instance, Silence(2, static_cast<int>(kRate)), 2);
    EXPECT_LT(MaxDifference(Run(*restored->instance, noise, 2), expected), 1e-12);

    // Cut short or not ours: the restore fails and the instance keeps what it had.
    const std::vector<uint8_t> cut(saved.begin(), saved.begin() + static_cast<long>(saved.size() / 2));
    EXPECT_FALSE(restored->instance->LoadState(cut));
    EXPECT_FALSE(restored->instance->LoadState(std::vector<uint8_t>(64, 0x2a)));
    EXPECT_EQ(restored->instance->Latency(), 1024);
}

TEST_F(TiltBundleTest, FactoryDescribesTheEqualiserClass)
{
    std::string error;
    auto bundle = Bundle::Open(TILT_BUNDLE, error);
    ASSERT_NE(bundle, nullptr) << error;
    vst::PFactoryInfo factory{};
    ASSERT_EQ(bundle->Factory()->getFactoryInfo(&factory), vst::kResultOk);
    EXPECT_STREQ(factory.vendor, "Corvanel");
    EXPECT_EQ(factory.flags, vst::PFactoryInfo::kUnicode);
    const vst::PClassInfo2& info = bundle->ClassInfo();
    // The words 0xF2AEE70D and 0x00DE4F4E, then "CVNL" and "KR50", each word first byte highest, as hosts on this
    // platform lay a class identifier out.
    const unsigned char classId[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                       'C',  'V',  'N',  'L',  'K',  'R',  '5',  '0'};
    // Compared as raw bytes, because the identifier contains a zero byte at which a string
    // comparison would stop.
    EXPECT_EQ(std::memcmp(info.cid, classId, 16), 0);
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_STREQ(info.name, "RambethV2");
    EXPECT_EQ(info.classFlags, 2u);
    EXPECT_STREQ(info.subCategories, "Fx|EQ");
    EXPECT_STREQ(info.vendor, "");
    EXPECT_STREQ(info.version, "2.3.7");
    EXPECT_STREQ(info.sdkVersion, "VST 3.6.13");
}

TEST_F(TiltBundleTest, HasUIZeroLeavesNoEditorButTheSoundAsItWas)
{
    std::filesystem::create_directories(DataFolder());
    // The temporary stream closes at the end of this statement, so the setting is on disk before
    // Start loads the bundle.
    std::ofstream(DataFolder() + "/plugin.ini") << "HasUI=0\n";
    auto loaded = Start({});
    EXPECT_EQ(loaded->instance->Controller()->createView(vst::kEditorViewName), nullptr);
    const Channels noise = Noise<double>(2, 4000, 17);
    // The default settings are flat, so the output has to be the input moved by the latency.
    EXPECT_LT(MaxDifference(Run(*loaded->instance, noise, 2), Delayed(noise, loaded->instance->Latency())), 1e-9);
}

TEST_F(TiltBundleTest, ReactivationAtTheSameRateAndBlockSizeLeavesNoGap)
{
    const ParamValues values = With(kNoClipProtection, {{tilt::kSlope, 30}, {tilt::kQuality, 2}});
    const Channels noise = Noise<double>(2, 9000, 19);
    Channels first(2), second(2);
    for (int c = 0; c < 2; ++c)
    {
        first[c].assign(noise[c].begin(), noise[c].begin() + 4000);
        second[c].assign(noise[c].begin() + 4000, noise[c].end());
    }
    // The reference plays both halves without a break; the other instance is stopped and started
    // between them.
    auto straight = Start(values);
    Run(*straight->instance, first, 2);
    const Channels expected = Run(*straight->instance, second, 2);

    auto restarted = Start(values);
    Run(*restarted->instance, first, 2);
    // Taken before the stop, so the second start uses exactly the same rate, block size and
    // channel counts.
    const PluginInstance::Setup setup = restarted->instance->CurrentSetup();
    restarted->instance->Stop();
    ASSERT_TRUE(restarted->instance->Start(setup));
    // No silence is run after the restart. If the history were cleared, the second half would
    // begin with zeros in place of the delayed end of the first half.
    EXPECT_LT(MaxDifference(Run(*restarted->instance, second, 2), expected), 1e-12);
}

TEST_F(TiltBundleTest, ZeroLatencyShelvesStayStableAtLowRates)
{
    // At 16 kHz the 10.5 kHz shelf and a 22 kHz centre lie above the Nyquist frequency.
    for (double slope : {0.0, 100.0})
    {
        // The two slopes are the extremes of the mapping used above, s = -6 and s = +6 dB per
        // octave, so the shelves are tried in both directions.
        auto loaded =
            Start(With(kNoClipProtection, {{tilt::kDAMode, 2}, {tilt::kSlope, slope}, {tilt::kCFrequency, 22000}}), 2,
                  2, 16000.0);
        const Channels out = Run(*loaded->instance, Noise<double>(2, 32000, 23), 2);
        double peak = 0.0, tail = 0.0;
        for (const auto& channel : out)
            for (std::size_t i = 0; i < channel.size(); ++i)
            {
                // Checked sample by sample because std::max keeps the old peak when the new value
                // is NaN, so the peak alone would not show it.
                ASSERT_TRUE(std::isfinite(channel[i])) << slope << " at " << i;
                peak = std::max(peak, std::abs(channel[i]));
            }
        const Channels quiet = Run(*loaded->instance, Silence(2, 32000), 2);
        // Skips the first second of silence, in which the filter may still ring, and requires the
        // left channel to have died away in the second.
        for (std::size_t i = 16000; i < 32000; ++i) tail = std::max(tail, std::abs(quiet[0][i]));
        EXPECT_LT(peak, 100.0) << slope;
        EXPECT_LT(tail, 1e-9) << slope;
    }
}
