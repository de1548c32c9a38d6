// Every bundle, loaded with dlopen and driven through the interface as a host would.
#include "BundleFixture.h"
#include "framework/vst3/Vst3String.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

namespace
{
// Puts bundles through a host's calls and compares the results. The EveryBundle suite runs once
// for each listed path and can rely only on general rules, so it mostly compares two renders, or a
// value with the same value after a round trip. The TestBundle suite knows the exact transfer of
// the test plug-in and therefore checks single samples, offsets and notices. In both, an instance
// is loaded first, then started with a Setup, then given blocks through Render or Process.
// Instances keep state between blocks, which is why comparisons use separate or fresh ones.
class EveryBundle : public testing::TestWithParam<std::string>
{
};

// Two renders of one signal that should agree differ by less than this (-80 dBFS): room for rounding and for a noise
// source, far below what a wrong path does to noise at -6 dBFS.
constexpr double kSameSignal = 1e-4;

TEST_P(EveryBundle, FactoryIsSharedAndDescribesOneAudioEffect)
{
    Loaded loaded(GetParam());
    ASSERT_TRUE(loaded.instance);
    using FactoryFunc = vst::IPluginFactory* (*)();
    auto get = reinterpret_cast<FactoryFunc>(loaded.bundle->Symbol("GetPluginFactory"));
    ASSERT_NE(get, nullptr);
    // Under the COM counting rule this call hands out a reference of its own, which the release at
    // the end of the test gives back.
    vst::IPluginFactory* again = get();
    EXPECT_EQ(again, loaded.bundle->Factory());
    EXPECT_EQ(again->countClasses(), 1);
    vst::PFactoryInfo factoryInfo{};
    ASSERT_EQ(again->getFactoryInfo(&factoryInfo), vst::kResultOk);
    EXPECT_EQ(factoryInfo.flags, vst::PFactoryInfo::kUnicode);

    const vst::PClassInfo2& info = loaded.bundle->ClassInfo();
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_EQ(std::string(info.name), loaded.bundle->Name());
    // Only the start of the string is tested, so "Fx" followed by further categories passes as
    // well.
    EXPECT_EQ(std::string(info.subCategories).rfind("Fx", 0), 0u) << info.subCategories;
    EXPECT_EQ(info.cardinality, vst::PClassInfo::kManyInstances);
    EXPECT_STRNE(info.version, "");

    auto factory3 = vst::QueryRef<vst::IPluginFactory3>(again);
    ASSERT_TRUE(factory3);
    vst::PClassInfoW wide{};
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), vst::kResultOk);
    EXPECT_EQ(vst::ToUtf8(wide.name, 64), loaded.bundle->Name());
    // The wide and the narrow description must carry the same class identifier, or a host would
    // see two different classes.
    EXPECT_EQ(std::memcmp(wide.cid, info.cid, sizeof wide.cid), 0);

    // A class the factory does not have makes nothing.
    void* object = reinterpret_cast<void*>(1);
    // The pointer above starts out non-null, so the check for null below proves that the factory
    // cleared it and did not merely leave it alone.
    const vst::Uid other(1, 2, 3, 4);
    EXPECT_NE(again->createInstance(other.tuid(), vst::IComponent::iid.tuid(), &object), vst::kResultOk);
    EXPECT_EQ(object, nullptr);
    again->release();
}

TEST_P(EveryBundle, ExportsOnlyItsEntryPoints)
{
    // The command lists the dynamic symbols that the library itself defines, leaving out those it
    // imports. The quotes keep a path with spaces together in the shell.
    const std::string command = "nm -D --defined-only '" + Bundle::SharedObjectPath(GetParam()) + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
    {
        std::istringstream words(line);
        std::string address, type, name;
        // A line of the listing holds address, type and name; lines with fewer words are passed
        // over. Anything from '@' on is a symbol version and is cut off before the comparison.
        if (words >> address >> type >> name) exported.insert(name.substr(0, name.find('@')));
    }
    // If the command failed, the set could be empty and the check for forbidden names would pass
    // with nothing to look at.
    ASSERT_EQ(::pclose(pipe), 0);
    const std::set<std::string> allowed{"GetPluginFactory", "ModuleEntry", "ModuleExit",
                                        "InitDll",          "ExitDll",     "DescribeEffects"};
    for (const std::string& name : exported) EXPECT_TRUE(allowed.count(name)) << "exported: " << name;
    // The other allowed names are optional, since not every bundle offers the AAX way in; these
    // three are required of each.
    for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit"})
        EXPECT_TRUE(exported.count(name)) << name;
}

TEST_P(EveryBundle, InstancesComeAndGoAndRestart)
{
    Loaded loaded(GetParam());
    ASSERT_TRUE(loaded.instance);
    auto second = loaded.Another();
    ASSERT_TRUE(second);
    PluginInstance::Setup setup;
    ASSERT_TRUE(loaded.instance->Start(setup));
    // Both instances run at the same time, so state shared by accident between them has a chance
    // to show.
    ASSERT_TRUE(second->Start(setup));
    const auto in = Noise<float>(2, 2000);
    const auto first = loaded.instance->Render(in);
    // Stopping and starting again (a new rate, a new block size) gives a working instance.
    loaded.instance->Stop();
    // The setup is changed only after Stop and takes effect with the next Start.
    setup.sampleRate = 96000.0;
    setup.maxBlock = 128;
    ASSERT_TRUE(loaded.instance->Start(setup));
    EXPECT_TRUE(AllFinite(loaded.instance->Render(in)));
    EXPECT_TRUE(AllFinite(first));
    // One instance is destroyed while another from the same bundle is still running, and a new one
    // is created afterwards.
    second.reset();
    // The edited value of one instance is no other instance's.
    auto third = loaded.Another();
    ASSERT_TRUE(third);
    // The first parameter the host may change (a host's edit of one it cannot automate is left out).
    int editable = 0;
    while (editable < loaded.instance->ParamCount() &&
           !(loaded.instance->ParamInfo(editable).flags & vst::ParameterInfo::kCanAutomate))
        ++editable;
    ASSERT_LT(editable, loaded.instance->ParamCount());
    const auto id = loaded.instance->ParamInfo(editable).id;
    // The value is mirrored within its range, so 0.2 becomes 0.8. The third instance was created
    // before this edit and must still hold its own value.
    loaded.instance->SetParam(id, 1.0 - loaded.instance->Controller()->getParamNormalized(id));
    EXPECT_NE(third->Controller()->getParamNormalized(id), loaded.instance->Controller()->getParamNormalized(id));
}

// Pairs a sample size constant with the channel count that is used for both input and output.
struct Format
{
    int sampleSize;
    int channels;
};

TEST_P(EveryBundle, ProcessesBothSampleSizesMonoAndStereoInPlaceOrNot)
{
    for (const Format format :
         {Format{vst::kSample32, 1}, Format{vst::kSample32, 2}, Format{vst::kSample64, 1}, Format{vst::kSample64, 2}})
    {
        SCOPED_TRACE(testing::Message() << "sample size " << format.sampleSize << ", channels " << format.channels);
        // Each way of processing gets its own instance, because a second render on the same one
        // would start from the filters and delays left by the first.
        Loaded separate(GetParam());
        Loaded inPlace(GetParam());
        ASSERT_TRUE(separate.instance && inPlace.instance);
        PluginInstance::Setup setup;
        setup.sampleSize = format.sampleSize;
        setup.inputs = setup.outputs = format.channels;
        ASSERT_TRUE(separate.instance->Start(setup));
        ASSERT_TRUE(inPlace.instance->Start(setup));
        constexpr int kFrames = 512;
        // Only the type of the argument matters: 0.0f selects float buffers and 0.0 selects
        // double. An ASSERT inside leaves just the lambda, so the loop still goes on to the
        // remaining formats.
        const auto run = [&](auto zero)
        {
            using T = decltype(zero);
            auto in = Noise<T>(format.channels, kFrames);
            // The copy is kept to show afterwards that processing into separate buffers left the
            // input untouched.
            const auto original = in;
            std::vector<std::vector<T>> out(in.size(), std::vector<T>(kFrames));
            std::vector<T*> inPtrs, outPtrs;
            for (auto& c : in) inPtrs.push_back(c.data());
            for (auto& c : out) outPtrs.push_back(c.data());
            ASSERT_EQ(separate.instance->Process<T>(inPtrs.data(), format.channels, nullptr, 0, outPtrs.data(),
                                                    format.channels, kFrames),
                      vst::kResultOk);
            EXPECT_EQ(in, original) << "the input was written";
            EXPECT_TRUE(AllFinite(out));
            // The same pointers serve as input and output, so the plug-in overwrites its input as
            // it goes. This has to come after the separate run, which needs the input intact.
            ASSERT_EQ(inPlace.instance->Process<T>(inPtrs.data(), format.channels, nullptr, 0, inPtrs.data(),
                                                   format.channels, kFrames),
                      vst::kResultOk);
            // Two instances: a plug-in with a noise source seeded from the clock differs by that noise alone.
            std::vector<std::vector<T>> inPlaceOut(in.begin(), in.end());
            EXPECT_LT(MaxDifference(inPlaceOut, out), kSameSignal) << "in place differs from separate buffers";
        };
        if (format.sampleSize == vst::kSample32)
            run(0.0f);
        else
            run(0.0);
    }
}

TEST_P(EveryBundle, EmptyAndOverlongBlocksMatchRegularOnes)
{
    Loaded regular(GetParam());
    Loaded odd(GetParam());
    ASSERT_TRUE(regular.instance && odd.instance);
    PluginInstance::Setup setup;
    // Only 256 frames are announced, and the odd instance is then given as many as 1523 at once.
    setup.maxBlock = 256;
    ASSERT_TRUE(regular.instance->Start(setup));
    ASSERT_TRUE(odd.instance->Start(setup));
    const auto in = Noise<float>(2, 4096);
    const auto expected = regular.instance->Render(in);

    // Blocks of 0 frames with no buses at all, then blocks up to four times the announced size.
    ParameterChanges changes;
    // The change carries the value the parameter already has, so it exercises the parameter path
    // without altering the sound that is compared later.
    changes.Add(odd.instance->ParamInfo(0).id, 0, odd.instance->Controller()->getParamNormalized(0));
    EXPECT_EQ(odd.instance->Process<float>(nullptr, 0, nullptr, 0, nullptr, 0, 0, &changes), vst::kResultOk);
    std::vector<std::vector<float>> out(2, std::vector<float>(in[0].size()));
    std::size_t at = 0;
    // The lengths add up to 4096, the whole input. The empty block in the middle must neither move
    // the position nor disturb the state.
    for (int frames : {1024, 0, 37, 1000, 512, 1523})
    {
        // Process takes pointers to non-const samples, hence the casts. The input is not expected
        // to be written, as another test in this suite checks.
        std::array<float*, 2> inPtrs{const_cast<float*>(in[0].data()) + at, const_cast<float*>(in[1].data()) + at};
        std::array<float*, 2> outPtrs{out[0].data() + at, out[1].data() + at};
        ASSERT_EQ(odd.instance->Process<float>(inPtrs.data(), 2, nullptr, 0, outPtrs.data(), 2, frames),
                  vst::kResultOk);
        at += static_cast<std::size_t>(frames);
    }
    ASSERT_EQ(at, in[0].size());
    EXPECT_LT(MaxDifference(expected, out), kSameSignal);
}

TEST_P(EveryBundle, NonFiniteInputCountsAsSilence)
{
    Loaded clean(GetParam());
    Loaded dirty(GetParam());
    ASSERT_TRUE(clean.instance && dirty.instance);
    PluginInstance::Setup setup;
    ASSERT_TRUE(clean.instance->Start(setup));
    ASSERT_TRUE(dirty.instance->Start(setup));
    // Both signals start as the same noise. At the chosen frames one gets zeros and the other
    // non-finite values, so equal outputs mean that those values were treated as silence.
    auto zeros = Noise<float>(2, 2048);
    auto bad = zeros;
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (int i = 0; i < 30; ++i)
    {
        // The last position is 29 * 67 + 5 = 1948, inside the 2048 frames. Channels alternate by
        // two and values by three, so each of the three values reaches both channels within six
        // steps.
        const auto at = static_cast<std::size_t>(i) * 67 + 5;
        zeros[i % 2][at] = 0.0f;
        bad[i % 2][at] = values[i % 3];
    }
    const auto expected = clean.instance->Render(zeros);
    const auto got = dirty.instance->Render(bad);
    EXPECT_TRUE(AllFinite(got));
    EXPECT_LT(MaxDifference(expected, got), kSameSignal);
}

TEST_P(EveryBundle, TextsAndValuesAreInverses)
{
    Loaded loaded(GetParam());
    ASSERT_TRUE(loaded.instance);
    PluginInstance& plug = *loaded.instance;
    for (int i = 0; i < plug.ParamCount(); ++i)
    {
        const vst::ParameterInfo info = plug.ParamInfo(i);
        // The default is tried along with the fixed points, since it may fall between them and is
        // the value a user meets first.
        for (double normalized : {0.0, 0.1, 0.25, 0.5, 0.77, 1.0, info.defaultNormalizedValue})
        {
            // Some hosts hand values back in single precision.
            for (double sent : {normalized, static_cast<double>(static_cast<float>(normalized))})
            {
                const std::string text = plug.ParamText(info.id, sent);
                double parsed = -1.0;
                ASSERT_TRUE(plug.ValueFromText(info.id, text, parsed))
                    << vst::ToUtf8(info.title, 128) << ": '" << text << "' does not read back";
                // The texts have to agree, not the numbers. A text is rounded, so the parsed value
                // may differ from the one sent, but showing it again must give the same text.
                EXPECT_EQ(plug.ParamText(info.id, parsed), text) << vst::ToUtf8(info.title, 128);
                // The normalised and plain conversions must also undo each other, here from the
                // parsed value and back to within 1e-9.
                EXPECT_NEAR(plug.Controller()->plainParamToNormalized(
                                info.id, plug.Controller()->normalizedParamToPlain(info.id, parsed)),
                            parsed, 1e-9);
            }
        }
    }
}

TEST_P(EveryBundle, StateRoundTripsIntoAFreshInstance)
{
    Loaded loaded(GetParam());
    ASSERT_TRUE(loaded.instance);
    PluginInstance& plug = *loaded.instance;
    // The bypass is skipped in all three loops of this test, so the other parameters are the ones
    // set and compared.
    const auto bypass = plug.BypassParam();
    std::vector<std::string> set;
    for (int i = 0; i < plug.ParamCount(); ++i)
    {
        const vst::ParameterInfo info = plug.ParamInfo(i);
        if (bypass && info.id == *bypass) continue;
        // Even indices get 0.8 and odd ones 0.3, so neighbouring parameters differ and a restore
        // that is shifted by one has a chance to show.
        plug.SetParam(info.id, i % 2 ? 0.3 : 0.8);
    }
    // Read back once all are set: a plug-in's rules may move one parameter when another is set (a routing swap).
    for (int i = 0; i < plug.ParamCount(); ++i)
    {
        const vst::ParameterInfo info = plug.ParamInfo(i);
        if (bypass && info.id == *bypass) continue;
        set.push_back(plug.ParamText(info.id, plug.Controller()->getParamNormalized(info.id)));
    }
    const auto state = plug.SaveState();
    ASSERT_FALSE(state.empty());

    auto fresh = loaded.Another();
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(fresh->LoadState(state));
    // This index counts only compared parameters. It stays in step with the stored texts because
    // the loop skips the same bypass as the one that filled them.
    std::size_t k = 0;
    for (int i = 0; i < plug.ParamCount(); ++i)
    {
        const vst::ParameterInfo info = plug.ParamInfo(i);
        if (bypass && info.id == *bypass) continue;
        // As the user reads them: a state may keep values to fewer digits than a double has.
        EXPECT_EQ(fresh->ParamText(info.id, fresh->Controller()->getParamNormalized(info.id)), set[k++])
            << vst::ToUtf8(info.title, 128);
    }
    // Saving again must give the same bytes, which also covers content of the state that no
    // parameter text shows.
    EXPECT_EQ(fresh->SaveState(), state);

    // A restore that reads nothing, or garbage, is a failure, and the values stay.
    MemoryStream empty;
    EXPECT_NE(fresh->Component()->setState(&empty), vst::kResultOk);
    MemoryStream garbage(std::vector<uint8_t>{1, 2, 3});
    EXPECT_NE(fresh->Component()->setState(&garbage), vst::kResultOk);
    // Both refused restores are followed by one comparison of the full state, so a value that was
    // changed before the refusal would be found.
    EXPECT_EQ(fresh->SaveState(), state);
}

TEST_P(EveryBundle, BypassIsTheInputDelayedByTheLatency)
{
    Loaded loaded(GetParam());
    ASSERT_TRUE(loaded.instance);
    PluginInstance& plug = *loaded.instance;
    const auto bypass = plug.BypassParam();
    ASSERT_TRUE(bypass);
    PluginInstance::Setup setup;
    ASSERT_TRUE(plug.Start(setup));
    const int latency = plug.Latency();
    // The bypass starts in the middle of the run, so the delay line must already be full.
    const int split = std::max(3000, latency + setup.maxBlock);
    const auto in = Noise<float>(2, 2 * split);
    const auto part = [&](int from, int to)
    {
        std::vector<std::vector<float>> channels;
        channels.reserve(in.size());
        for (const auto& c : in) channels.emplace_back(c.begin() + from, c.begin() + to);
        return channels;
    };
    // The output is dropped; this render is there to load the delay line with real input.
    plug.Render(part(0, split));
    plug.SetParam(*bypass, 1.0);
    const auto after = plug.Render(part(split, 2 * split));
    // The comparison is exact, since a bypass copies samples and does no arithmetic on them. The
    // index cannot go below zero because split is at least the latency, and the first frames after
    // the switch still come from the first half of the input.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < split; ++i)
            ASSERT_EQ(after[c][i], in[c][split + i - latency]) << "channel " << c << ", frame " << i;
    // Switching the bypass on must not change the reported latency, or the host would line up the
    // track differently.
    EXPECT_EQ(plug.Latency(), latency);
}

// Each path becomes a separate run of every test in the suite, named after its bundle.
INSTANTIATE_TEST_SUITE_P(Bundles, EveryBundle, testing::ValuesIn(BundlesUnderTest()), BundleTestName);

// The test bundle's known transfer (out = in * gain, delayed, plus the side chain) checks the paths in detail.
class TestBundle : public testing::Test
{
protected:
    // A fatal failure here keeps googletest from running the test body, so the bodies can use
    // plug() without checking it. The three lookups require that the parameters exist under these
    // names.
    void SetUp() override
    {
        ASSERT_TRUE(loaded.instance);
        gain = *plug().FindParam("Gain");
        latency = *plug().FindParam("Latency");
        fault = *plug().FindParam("Fault");
    }
    PluginInstance& plug() { return *loaded.instance; }
    // Uses the plug-in's own text conversion, so tests can state values in decibels or samples
    // while the interface receives normalised ones.
    double Normalized(vst::ParamID id, const std::string& text)
    {
        double value = 0.0;
        EXPECT_TRUE(plug().ValueFromText(id, text, value)) << text;
        return value;
    }

    Loaded loaded{TestBundlePath()};
    vst::ParamID gain = 0;
    vst::ParamID latency = 0;
    vst::ParamID fault = 0;
};

TEST_F(TestBundle, AutomationAppliesAtItsSampleOffset)
{
    PluginInstance::Setup setup;
    // Double samples are what make the tolerance of 1e-12 below possible.
    setup.sampleSize = vst::kSample64;
    ASSERT_TRUE(plug().Start(setup));
    constexpr int kFrames = 512;
    auto in = Noise<double>(2, kFrames);
    std::vector<std::vector<double>> out(2, std::vector<double>(kFrames));
    double* inPtrs[2] = {in[0].data(), in[1].data()};
    double* outPtrs[2] = {out[0].data(), out[1].data()};
    ParameterChanges changes;
    // The gain starts at its default of 0 dB, so frames 0 to 99 pass unchanged, 100 to 299 are at
    // -6 dB and 300 to 511 at +6 dB.
    changes.Add(gain, 100, Normalized(gain, "-6.0"));
    changes.Add(gain, 300, Normalized(gain, "6.0"));
    // A point at the block's length is legal: it holds from the next block on.
    changes.Add(gain, kFrames, Normalized(gain, "-20.0"));
    ASSERT_EQ(plug().Process<double>(inPtrs, 2, nullptr, 0, outPtrs, 2, kFrames, &changes), vst::kResultOk);
    const auto gainAt = [](double dB) { return std::pow(10.0, dB / 20.0); };
    for (int i = 0; i < kFrames; ++i)
    {
        const double expected = in[0][i] * (i < 100 ? 1.0 : i < 300 ? gainAt(-6.0) : gainAt(6.0));
        ASSERT_NEAR(out[0][i], expected, 1e-12) << "frame " << i;
    }
    // This block brings no changes of its own. Its first frame is already at -20 dB, a factor of
    // 0.1, only because the point at the end of the last block was kept.
    ASSERT_EQ(plug().Process<double>(inPtrs, 2, nullptr, 0, outPtrs, 2, kFrames), vst::kResultOk);
    EXPECT_NEAR(out[1][0], in[1][0] * gainAt(-20.0), 1e-12);
    EXPECT_EQ(plug().ParamText(gain, plug().Controller()->getParamNormalized(gain)), "-20.0");
}

TEST_F(TestBundle, SideChainCountsOnlyWhileActive)
{
    for (bool active : {false, true})
    {
        Loaded fresh(TestBundlePath());
        PluginInstance::Setup setup;
        setup.sideChain = active;
        ASSERT_TRUE(fresh.instance->Start(setup));
        auto in = Noise<float>(2, 256, 1);
        // A second seed makes the side chain differ from the main input, so one cannot be mistaken
        // for the other.
        auto key = Noise<float>(1, 256, 2);
        std::vector<std::vector<float>> out(2, std::vector<float>(256));
        float* inPtrs[2] = {in[0].data(), in[1].data()};
        float* keyPtrs[1] = {key[0].data()};
        float* outPtrs[2] = {out[0].data(), out[1].data()};
        // The side chain pointer is passed in both rounds; only the setup differs. With gain 1 and
        // no delay, the output is the input plus the side chain where that is active.
        ASSERT_EQ(fresh.instance->Process<float>(inPtrs, 2, keyPtrs, 1, outPtrs, 2, 256), vst::kResultOk);
        EXPECT_FLOAT_EQ(out[0][10], in[0][10] + (active ? key[0][10] : 0.0f));
        // A host may pass the inactive side chain as a null array.
        ASSERT_EQ(fresh.instance->Process<float>(inPtrs, 2, nullptr, 1, outPtrs, 2, 256), vst::kResultOk);
        EXPECT_FLOAT_EQ(out[1][10], in[1][10]);
    }
}

TEST_F(TestBundle, HandWrittenStateRestores)
{
    // The plain state: each parameter's value as a little-endian double, in index order.
    const double values[] = {-12.5, 64.0, 1.0, 0.0};
    // Four doubles make 32 bytes: -12.5 dB, 64 samples, mode 1 and the fault switch off. The plain
    // copy gives the expected byte order on a little-endian machine.
    std::vector<uint8_t> state(sizeof values);
    std::memcpy(state.data(), values, sizeof values);
    ASSERT_TRUE(plug().LoadState(state));
    EXPECT_EQ(plug().ParamText(gain, plug().Controller()->getParamNormalized(gain)), "-12.5");
    EXPECT_EQ(plug().ParamText(latency, plug().Controller()->getParamNormalized(latency)), "64");
    EXPECT_EQ(plug().Latency(), 64);
    // Too short: nothing changes and the host hears of the failure.
    state.resize(sizeof values - 1);
    MemoryStream shortStream(state);
    EXPECT_NE(plug().Component()->setState(&shortStream), vst::kResultOk);
    EXPECT_EQ(plug().Latency(), 64);
}

TEST_F(TestBundle, LatencyChangeReachesTheHostFromProcessWithTheEditorClosed)
{
    PluginInstance::Setup setup;
    ASSERT_TRUE(plug().Start(setup));
    EXPECT_EQ(plug().Latency(), 0);
    // Restored inside setState: the host hears nothing until the next block, since calling it back from a restore
    // can dead-lock it.
    const double values[] = {0.0, 300.0, 0.0, 0.0};
    std::vector<uint8_t> state(sizeof values);
    std::memcpy(state.data(), values, sizeof values);
    ASSERT_TRUE(plug().LoadState(state));
    EXPECT_EQ(plug().Handler().RestartCount(vst::kLatencyChanged), 0);
    // A block without frames or buses is enough to deliver the pending notice, so a host that is
    // not playing can still learn of it.
    ASSERT_EQ(plug().Process<float>(nullptr, 0, nullptr, 0, nullptr, 0, 0), vst::kResultOk);
    EXPECT_EQ(plug().Handler().RestartCount(vst::kLatencyChanged), 1);
    EXPECT_EQ(plug().Latency(), 300);

    // Automation changes it inside a block; it is reported once, after that block.
    ParameterChanges changes;
    changes.Add(latency, 10, Normalized(latency, "123"));
    const auto in = Noise<float>(2, 256);
    std::vector<std::vector<float>> out(2, std::vector<float>(256));
    float* inPtrs[2] = {const_cast<float*>(in[0].data()), const_cast<float*>(in[1].data())};
    float* outPtrs[2] = {out[0].data(), out[1].data()};
    ASSERT_EQ(plug().Process<float>(inPtrs, 2, nullptr, 0, outPtrs, 2, 256, &changes), vst::kResultOk);
    // The second block has no changes and must add no notice. The total of 2 is one for the
    // restore and one for the automation.
    ASSERT_EQ(plug().Process<float>(inPtrs, 2, nullptr, 0, outPtrs, 2, 256), vst::kResultOk);
    EXPECT_EQ(plug().Handler().RestartCount(vst::kLatencyChanged), 2);
    EXPECT_EQ(plug().Latency(), 123);
}

TEST_F(TestBundle, BypassFollowsTheReportedLatency)
{
    // The latency is set before Start, so the bypass delay must follow a value that differs from
    // the default of 0.
    plug().SetParam(latency, Normalized(latency, "37"));
    PluginInstance::Setup setup;
    ASSERT_TRUE(plug().Start(setup));
    plug().SetParam(*plug().BypassParam(), 1.0);
    const auto in = Noise<float>(2, 1000);
    const auto out = plug().Render(in);
    ASSERT_EQ(plug().Latency(), 37);
    // The bypass is on from the first block, with nothing yet in the delay line, so 37 frames of
    // silence come before input frame 0.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(out[0][i], i < 37 ? 0.0f : in[0][i - 37]) << i;
}

TEST_F(TestBundle, NoExceptionReachesTheHost)
{
    PluginInstance::Setup setup;
    ASSERT_TRUE(plug().Start(setup));
    // The host cannot automate the fault switch: a restored state throws it.
    const double values[] = {0.0, 0.0, 0.0, 1.0};
    std::vector<uint8_t> state(sizeof values);
    std::memcpy(state.data(), values, sizeof values);
    ASSERT_TRUE(plug().LoadState(state));
    auto in = Noise<float>(2, 256);
    // The output is filled with ones beforehand, so finding zeros later proves that the wrapper
    // cleared it after the throw.
    std::vector<std::vector<float>> out(2, std::vector<float>(256, 1.0f));
    float* inPtrs[2] = {in[0].data(), in[1].data()};
    float* outPtrs[2] = {out[0].data(), out[1].data()};
    EXPECT_NE(plug().Process<float>(inPtrs, 2, nullptr, 0, outPtrs, 2, 256), vst::kResultOk);
    EXPECT_EQ(out[0][100], 0.0f) << "a failed block leaves silence";
    MemoryStream stream;
    // Saving throws as well while the switch is on, and this too must reach the host as a failing
    // result and not as an exception.
    EXPECT_NE(plug().Component()->getState(&stream), vst::kResultOk);
}
} // namespace
