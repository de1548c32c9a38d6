// Each bundle through the host at every common rate from 8 to 192 kHz, with every parameter at its ends and at random,
// under hard input: the output stays finite.
#include "tests/bundles/BundleFixture.h"

namespace
{
class Settings : public testing::TestWithParam<std::string>
{
};

constexpr double kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000};
constexpr int kRandomSets = 6;

// Noise, then a full-scale square, then a single click in silence (where denormals would start): 0.25 s at `rate`.
std::vector<std::vector<double>> HardInput(double rate)
{
    const int part = static_cast<int>(rate / 12);
    auto in = Noise<double>(2, part * 3, 9);
    for (auto& channel : in)
    {
        for (int i = part; i < 2 * part; ++i) channel[i] = (i / 37) % 2 ? 1.0 : -1.0;
        for (int i = 2 * part; i < 3 * part; ++i) channel[i] = i == 2 * part + 5 ? 1.0 : 0.0;
    }
    return in;
}

// Normalised values for every parameter but the bypass: all 0, all 1, alternating, then random sets.
std::vector<std::vector<double>> SettingSets(int count)
{
    std::vector<std::vector<double>> sets{std::vector<double>(count, 0.0), std::vector<double>(count, 1.0)};
    std::vector<double> alternating(count);
    for (int i = 0; i < count; ++i) alternating[i] = i % 2;
    sets.push_back(alternating);
    std::mt19937 random(21);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    for (int s = 0; s < kRandomSets; ++s)
    {
        std::vector<double> set(count);
        for (double& v : set) v = value(random);
        sets.push_back(set);
    }
    return sets;
}

TEST_P(Settings, ExtremeAndRandomSettingsAtEveryRateGiveFiniteOutput)
{
    Loaded loaded(GetParam());
    ASSERT_TRUE(loaded.instance);
    PluginInstance& plugin = *loaded.instance;
    const auto bypass = plugin.BypassParam();
    for (double rate : kRates)
    {
        const auto in = HardInput(rate);
        for (const auto& set : SettingSets(plugin.ParamCount()))
        {
            for (int i = 0; i < plugin.ParamCount(); ++i)
            {
                const auto id = plugin.ParamInfo(i).id;
                if (!(bypass && id == *bypass)) plugin.SetParam(id, set[i]);
            }
            PluginInstance::Setup setup;
            setup.sampleRate = rate;
            setup.maxBlock = 512;
            setup.sampleSize = vst::kSample64;
            ASSERT_TRUE(plugin.Start(setup)) << rate;
            const auto out = plugin.Render(in, plugin.Latency());
            plugin.Stop();
            ASSERT_TRUE(AllFinite(out)) << "at " << rate << " Hz, setting " << set[0] << ", " << set.back();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bundles, Settings, testing::ValuesIn(BundlesUnderTest()), BundleTestName);
} // namespace
