// The built bundle, loaded and driven as a host drives it: after seeded random automation, editing through the
// controller and state round trips, a fresh instance restored from the saved state plays the same once settled and
// reports the same latency; in mono and in stereo, with the side chain.
#include "host/PluginInstance.h"
#include "strip/core/PellanV2.h"
#include "strip/core/StripFactoryPresets.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace
{
using Channels = std::vector<std::vector<double>>;

class PellanBundle : public testing::TestWithParam<int>
{
protected:
    PellanBundle()
    {
        setenv("XDG_DATA_HOME", mFolder.Path().c_str(), 1);
        std::string error;
        mBundle = Bundle::Open(PELLAN_BUNDLE, error);
        EXPECT_TRUE(mBundle) << error;
    }

    std::unique_ptr<PluginInstance> Make(int channels)
    {
        std::string error;
        auto instance = mBundle ? PluginInstance::Create(*mBundle, error) : nullptr;
        EXPECT_TRUE(instance) << error;
        if (!instance) return nullptr;
        PluginInstance::Setup setup;
        setup.sampleRate = 48000.0;
        setup.maxBlock = 256;
        setup.sampleSize = vst::kSample64;
        setup.inputs = setup.outputs = channels;
        setup.sideChain = true;
        EXPECT_TRUE(instance->Start(setup));
        return instance;
    }

    // `frames` of seeded noise through the instance, main inputs and side chain, in blocks of `block`.
    static Channels Play(PluginInstance& p, int channels, int frames, unsigned seed, int block = 256)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> value(-0.4, 0.4);
        Channels out(static_cast<size_t>(channels), std::vector<double>(static_cast<size_t>(frames)));
        std::vector<std::vector<double>> in(static_cast<size_t>(channels), std::vector<double>(256));
        std::vector<double> side(256), result[2] = {std::vector<double>(256), std::vector<double>(256)};
        for (int at = 0; at < frames; at += block)
        {
            const int n = std::min(block, frames - at);
            for (auto& c : in)
                for (int i = 0; i < n; ++i) c[static_cast<size_t>(i)] = value(random);
            for (int i = 0; i < n; ++i) side[static_cast<size_t>(i)] = value(random);
            double* inPtrs[2] = {in[0].data(), channels > 1 ? in[1].data() : nullptr};
            double* sidePtr[1] = {side.data()};
            double* outPtrs[2] = {result[0].data(), result[1].data()};
            p.Process<double>(inPtrs, channels, sidePtr, 1, outPtrs, channels, n);
            for (int c = 0; c < channels; ++c)
                std::copy_n(result[c].begin(), n, out[static_cast<size_t>(c)].begin() + at);
        }
        return out;
    }

    ScratchFolder mFolder;
    std::unique_ptr<Bundle> mBundle;
};

TEST_P(PellanBundle, RestoredStateSoundsTheSameAfterRandomEdits)
{
    const int channels = GetParam();
    auto a = Make(channels);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->ParamCount(), 313 + 1); // and the wrapper's bypass
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u})
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> position(0.0, 1.0);
        for (int step = 0; step < 60; ++step)
        {
            for (int edit = 0; edit < 4; ++edit)
            {
                const int id = static_cast<int>(random() % 313);
                const vst::ParameterInfo info = a->ParamInfo(id);
                // Noise, random drift and the loudness matching's slow memory would make the comparison a matter of
                // chance.
                if (id == 263 || id == 261 || id == 265 || id == 4) continue;
                a->SetParam(info.id, position(random));
            }
            Play(*a, channels, 512, seed * 100 + static_cast<unsigned>(step));
            if (step % 20 == 19)
            {
                ASSERT_TRUE(a->LoadState(a->SaveState()));
            }
        }
        const std::vector<uint8_t> state = a->SaveState();
        ASSERT_FALSE(state.empty());
        auto b = Make(channels);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->LoadState(state));
        // The same signal for longer than the slowest release lets both forget their different pasts.
        constexpr int kSettleFrames = 48000 * 16;
        Play(*a, channels, kSettleFrames, 77);
        Play(*b, channels, kSettleFrames, 77);
        EXPECT_EQ(a->Latency(), b->Latency()) << "seed " << seed;
        const Channels outA = Play(*a, channels, 8192, 78);
        const Channels outB = Play(*b, channels, 8192, 78);
        double most = 0.0;
        for (int c = 0; c < channels; ++c)
            for (size_t i = 0; i < outA[static_cast<size_t>(c)].size(); ++i)
            {
                ASSERT_TRUE(std::isfinite(outA[static_cast<size_t>(c)][i]));
                most = std::max(most, std::fabs(outA[static_cast<size_t>(c)][i] - outB[static_cast<size_t>(c)][i]));
            }
        // Releases of several seconds still leave a trace of the past far below hearing: -80 dBFS.
        constexpr double kAlike = 1e-4;
        EXPECT_LT(most, kAlike) << "seed " << seed;
        EXPECT_EQ(a->SaveState(), b->SaveState()) << "seed " << seed;

        // Whatever the host sent the routing slots, they hold every module once.
        std::vector<int> slots;
        slots.reserve(13);
        for (int k = 0; k < 13; ++k)
            slots.push_back(static_cast<int>(std::lround(
                a->Controller()->getParamNormalized(static_cast<vst::ParamID>(strip::kRoutingPos0 + k)) * 12.0)));
        std::sort(slots.begin(), slots.end());
        for (int k = 0; k < 13; ++k) EXPECT_EQ(slots[static_cast<size_t>(k)], k) << "seed " << seed;
    }
}

TEST_P(PellanBundle, EveryFactoryPresetLoadsAndPlays)
{
    const int channels = GetParam();
    // The factory presets' states, as an instance made in this process holds them.
    PellanV2 maker{InstanceInfo{}};
    auto instance = Make(channels);
    ASSERT_TRUE(instance);
    for (int p = 0; p < strip::kFactoryPresets; ++p)
    {
        const IByteChunk& chunk = maker.Presets().factory[static_cast<size_t>(p)]->chunk;
        ASSERT_TRUE(instance->LoadState(std::vector<uint8_t>(chunk.GetData(), chunk.GetData() + chunk.Size())))
            << strip::kFactoryPresetNames[p];
        for (const NamedValue& v : strip::FactoryPresetValues(p))
        {
            const auto id = static_cast<vst::ParamID>(v.paramIdx);
            const double plain =
                instance->Controller()->normalizedParamToPlain(id, instance->Controller()->getParamNormalized(id));
            EXPECT_NEAR(plain, v.value, 1e-6) << strip::kFactoryPresetNames[p] << " " << v.paramIdx;
        }
        const Channels out = Play(*instance, channels, 48000, static_cast<unsigned>(p));
        double energy = 0.0;
        for (const auto& channel : out)
            for (double x : channel)
            {
                ASSERT_TRUE(std::isfinite(x)) << strip::kFactoryPresetNames[p];
                energy += x * x;
            }
        EXPECT_GT(energy, 0.0) << strip::kFactoryPresetNames[p];
    }
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, PellanBundle, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& p) { return p.param == 1 ? "Mono" : "Stereo"; });
} // namespace
