// The AAX-shaped way in, through the built test bundle and in process: description, set-up as host "ProTools",
// render with side chain and latency, and state.
#include "TestGain.h"
#include "framework/aax/AaxEffect.h"
#include "host/AaxHost.h"
#include "library/HostId.h"
#include "tests/bundles/BundleFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// Drives plug-ins through the AAX-shaped interface, first the test bundle and then the product
// bundles that export a description. This fixture opens the test bundle and lets it describe
// itself into a collection; the tests then create instances from the effect found there and set
// parameters as a host would, by name and text. One test skips the bundle and wraps a TestGain
// object in an AaxEffect directly, which lets it look inside the plug-in. The parameterised suite
// at the end repeats a broader run for each product bundle, covering audio, editor and preset
// folder.
struct DescribedTestBundle : testing::Test
{
    void SetUp() override
    {
        std::string error;
        bundle = Bundle::Open(TestBundlePath(), error);
        ASSERT_TRUE(bundle) << error;
        ASSERT_TRUE(collection.Describe(*bundle, error)) << error;
    }
    std::unique_ptr<Bundle> bundle;
    AaxCollection collection;
};

// Goes the way a host does: name to index, text to normalised value, then the set call. The
// normalised value is returned so that a caller can compare it after a restore. Failures are
// recorded without stopping the test.
double SetByText(aax::IEffectParameters& effect, const char* name, const char* text)
{
    const int index = effect.FindParameter(name);
    double normalized = -1.0;
    EXPECT_GE(index, 0) << name;
    EXPECT_EQ(effect.ParameterFromText(index, text, &normalized), aax::kSuccess) << text;
    EXPECT_EQ(effect.SetParameterNormalized(index, normalized), aax::kSuccess);
    return normalized;
}
} // namespace

TEST_F(DescribedTestBundle, DescribesItsSideChainConfigurationsWithTheirIdentifiers)
{
    const AaxCollection::Effect* effect = collection.AddedEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->id, "com.corvanel.aax.TestGain");
    EXPECT_EQ(effect->names, std::vector<std::string>{"TestGain"});
    EXPECT_EQ(collection.PackageNames(), std::vector<std::string>{"TestGain"});
    EXPECT_EQ(effect->categoryMask, 3u);
    EXPECT_EQ(collection.ManufacturerName(), "Test Bench");
    // 65536 is the 0x00010000 that the entry table gives as its package version.
    EXPECT_EQ(collection.PackageVersion(), 65536u);
    ASSERT_EQ(effect->configurations.size(), 2u);
    const char* pluginIds[] = {"IEF1", "IEF2"};
    // The configurations must keep the order of the channelIO string "1.1-1 2.1-2": index 0 is
    // mono, index 1 stereo.
    for (int k = 0; k < 2; ++k)
    {
        const aax::SetupInfo& setup = effect->configurations[k];
        EXPECT_EQ(setup.inputStemFormat, k == 0 ? aax::kStemFormatMono : aax::kStemFormatStereo);
        EXPECT_EQ(setup.outputStemFormat, setup.inputStemFormat);
        EXPECT_EQ(setup.manufacturerId, aax::FourCharCode("Test"));
        EXPECT_EQ(setup.productId, aax::FourCharCode("TGan"));
        const char* id = pluginIds[k];
        // Four characters are packed with the first in the highest byte, so "IEF1" becomes
        // 0x49454631. It is spelled out here, which checks the packing without relying on
        // FourCharCode.
        EXPECT_EQ(setup.pluginId, std::uint32_t(id[0]) << 24 | std::uint32_t(id[1]) << 16 | std::uint32_t(id[2]) << 8 |
                                      std::uint32_t(id[3]));
        EXPECT_TRUE(setup.canBypass && setup.needsSideChainInput && setup.needsTransport);
        EXPECT_FALSE(setup.needsInputMidi || setup.needsOutputMidi);
        EXPECT_EQ(effect->midiNodeNames[k], "TestGain Midi");
    }
    EXPECT_NE(effect->createEffect, nullptr);
    EXPECT_NE(effect->createEditor, nullptr);
}

TEST_F(DescribedTestBundle, RendersWithItsSideChainAndReportsItsLatency)
{
    std::string error;
    auto instance = AaxInstance::Create(*collection.AddedEffect(), 2, 48000.0, 256, error);
    ASSERT_TRUE(instance) << error;
    SetByText(instance->Effect(), "Gain", "-6");
    SetByText(instance->Effect(), "Latency", "100");
    EXPECT_EQ(instance->Effect().GetLatency(), 100);

    // With both signals within 0.25 and the gain near 0.5, the sum stays below 0.38, well inside
    // full scale.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-0.25f, 0.25f);
    std::vector<std::vector<float>> input(2, std::vector<float>(3000));
    std::vector<float> side(3000);
    for (auto& channel : input)
        for (float& x : channel) x = noise(random);
    for (float& x : side) x = noise(random);
    const auto out = instance->Render(input, side, 100);
    const double gain = std::pow(10.0, -6.0 / 20.0);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 3000; ++i)
        {
            // Only the main input passes through the delay. Frame 100 holds input frame 0 times
            // the gain plus side chain frame 100, and the first 100 frames hold the side chain
            // alone.
            const double expected = (i >= 100 ? input[c][i - 100] * gain : 0.0) + side[i];
            ASSERT_NEAR(out[c][i], expected, 1e-6) << c << " " << i;
        }
}

TEST_F(DescribedTestBundle, StateMovesIntoAFreshInstanceAndGarbageIsRefused)
{
    std::string error;
    auto first = AaxInstance::Create(*collection.AddedEffect(), 1, 44100.0, 64, error);
    ASSERT_TRUE(first) << error;
    const double gain = SetByText(first->Effect(), "Gain", "-12.5");
    // The host owns the buffer, so the size has to be asked for before the chunk is fetched.
    std::vector<std::uint8_t> chunk(static_cast<size_t>(first->Effect().GetChunkSize()));
    ASSERT_FALSE(chunk.empty());
    ASSERT_EQ(first->Effect().GetChunk(chunk.data(), static_cast<int>(chunk.size())), aax::kSuccess);

    auto second = AaxInstance::Create(*collection.AddedEffect(), 1, 44100.0, 64, error);
    ASSERT_TRUE(second) << error;
    const std::uint8_t garbage[] = {1, 2, 3, 4, 5};
    // The garbage goes in first, on the same instance, so the good chunk after it also shows that
    // a refusal does not block a later restore.
    EXPECT_NE(second->Effect().SetChunk(garbage, sizeof garbage), aax::kSuccess);
    EXPECT_EQ(second->Effect().SetChunk(chunk.data(), static_cast<int>(chunk.size())), aax::kSuccess);
    EXPECT_NEAR(second->Effect().GetParameterNormalized(second->Effect().FindParameter("Gain")), gain, 1e-12);
}

TEST(AaxEffect, AnInstanceOfTheFormatIsMadeAsSuchAndItsHostIsTheFormatsOwn)
{
    auto plugin = std::make_unique<TestGain>(InstanceInfo{EAPI::kAAX});
    plugin->SetHostIdentifier(IdentifyHost);
    // Ownership moves into the effect on the next line. This reference is the way to reach the
    // plug-in afterwards and is valid only as long as the effect lives.
    TestGain& gain = *plugin;
    AaxEffect effect(std::move(plugin));
    aax::SetupInfo stereo;
    stereo.inputStemFormat = stereo.outputStemFormat = aax::kStemFormatStereo;
    ASSERT_EQ(effect.Initialize(nullptr, 48000.0, 128, stereo), aax::kSuccess);
    EXPECT_EQ(gain.GetHost(), 2);
    EXPECT_STREQ(gain.GetAPIStr(), "AAX");
    EXPECT_EQ(gain.NOutChansConnected(), 2);
    // A sample rate of 0 has to be refused even though the same effect was initialised
    // successfully just before.
    EXPECT_EQ(effect.Initialize(nullptr, 0.0, 128, stereo), aax::kErrorInvalidArgument);
}

namespace
{
// The product bundles that describe themselves to the AAX-shaped layer.
std::vector<std::string> AaxBundles()
{
    std::vector<std::string> found;
    for (const std::string& path : BundlesUnderTest())
    {
        std::string error;
        auto bundle = Bundle::Open(path, error);
        // A bundle that does not open, or that lacks the symbol, is left out without a message.
        // The test bundle is left out too, since its manufacturer name would not match what the
        // suite expects.
        if (bundle && bundle->Symbol("DescribeEffects") && path != TestBundlePath()) found.push_back(path);
    }
    return found;
}

// The type adds nothing to its base; it gives the suite a name of its own, and GetParam hands each
// test a bundle path.
struct EveryAaxBundle : testing::TestWithParam<std::string>
{
};
} // namespace

TEST_P(EveryAaxBundle, RunsAsTheFormatsHostWithItsOwnPresetFolder)
{
    std::string error;
    auto bundle = Bundle::Open(GetParam(), error);
    ASSERT_TRUE(bundle) << error;
    AaxCollection collection;
    ASSERT_TRUE(collection.Describe(*bundle, error)) << error;
    const AaxCollection::Effect& effect = *collection.AddedEffect();
    EXPECT_EQ(effect.id, "com.corvanel.aax." + bundle->Name());
    EXPECT_EQ(collection.ManufacturerName(), "Corvanel");
    ASSERT_EQ(effect.configurations.size(), 2u);
    for (int channels : {1, 2})
    {
        auto instance = AaxInstance::Create(effect, channels, 48000.0, 512, error);
        ASSERT_TRUE(instance) << error;
        // The channel count seeds the generator, so the mono and stereo runs get different noise
        // that is the same on each run.
        std::mt19937 random(channels);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        std::vector<std::vector<float>> input(static_cast<size_t>(channels), std::vector<float>(4800));
        for (auto& channel : input)
            for (float& x : channel) x = noise(random);
        const auto out = instance->Render(input, std::vector<float>(4800, 0.1f), instance->Effect().GetLatency());
        // Finite samples alone would also be true of silence, so the summed squares must come out
        // above zero as well.
        double energy = 0.0;
        for (const auto& channel : out)
            for (float x : channel)
            {
                ASSERT_TRUE(std::isfinite(x));
                energy += double(x) * x;
            }
        EXPECT_GT(energy, 0.0) << "audio passes";
    }
    // In this format's host the strip tells a new latency from its audio call: a limiter switched on adds its
    // look-ahead (128 + 5 samples) by the next block.
    if (bundle->Name() == "PellanV2")
    {
        auto instance = AaxInstance::Create(effect, 2, 48000.0, 512, error);
        ASSERT_TRUE(instance) << error;
        aax::IEffectParameters& strip = instance->Effect();
        // The later check is relative to this figure, so latency the strip already reports before
        // the limiter is switched on does not matter.
        const int before = strip.GetLatency();
        const int limiter = strip.FindParameter("Limit0 Off/On");
        ASSERT_GE(limiter, 0);
        ASSERT_EQ(strip.SetParameterNormalized(limiter, 1.0), aax::kSuccess);
        instance->Render(std::vector<std::vector<float>>(2, std::vector<float>(512)), {}, 0);
        EXPECT_EQ(strip.GetLatency(), before + 133);
    }

    // The editor procedure opens the instance's editor (off-screen here) and draws it.
    {
        // The editor works on this instance's effect, so the instance has to outlive it. The
        // editor is a raw pointer that is given back through Release, which happens before the
        // scope ends.
        auto instance = AaxInstance::Create(effect, 2, 48000.0, 512, error);
        ASSERT_TRUE(instance) << error;
        aax::IEditor* editor = effect.createEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->Open(&instance->Effect(), nullptr), aax::kSuccess);
        editor->Idle();
        // Putting the bundle's name in the file name keeps the pictures of different bundles apart
        // in the shared temporary directory.
        const std::string picture = (std::filesystem::temp_directory_path() / (bundle->Name() + "-aax.png")).string();
        EXPECT_EQ(editor->WritePng(picture.c_str()), aax::kSuccess);
        // The size floor catches a file that was created but hardly written to.
        EXPECT_GT(std::filesystem::file_size(picture), 1000u);
        std::filesystem::remove(picture);
        editor->Release();
    }

    // An instance made through this way in keeps its presets in the format's own folder.
    const char* data = std::getenv("XDG_DATA_HOME");
    // An unset or empty XDG_DATA_HOME falls back to .local/share under the home directory, so HOME
    // must be set in that case.
    const std::string home = data && *data ? data : std::string(std::getenv("HOME")) + "/.local/share";
    EXPECT_TRUE(std::filesystem::is_directory(home + "/" + bundle->Name() + "/AAX")) << home;
}

INSTANTIATE_TEST_SUITE_P(Bundles, EveryAaxBundle, testing::ValuesIn(AaxBundles()), BundleTestName);
// With no matching bundle the list is empty, which googletest would otherwise report as a failure
// of the suite.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryAaxBundle);
