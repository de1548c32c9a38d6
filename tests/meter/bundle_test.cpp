// The built bundle as a host drives it: audio passes bit for bit at 0 dB pre-gain, and the state with its track
// label survives a save and a restore into a fresh instance.
#include "MeterFixture.h"
#include "host/Bundle.h"
#include "host/PluginInstance.h"

#include <gtest/gtest.h>

namespace
{

std::unique_ptr<PluginInstance> Start(const Bundle& bundle, int sampleSize)
{
    std::string error;
    auto instance = PluginInstance::Create(bundle, error);
    PluginInstance::Setup setup;
    setup.sampleSize = sampleSize;
    if (!instance || !instance->Start(setup)) ADD_FAILURE() << error;
    return instance;
}

class MeterBundle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        bundle = Bundle::Open(METER_BUNDLE, error);
        ASSERT_NE(bundle, nullptr) << error;
    }
    ScratchFolder home;
    ScopedDataHome scoped{home.Path()};
    std::unique_ptr<Bundle> bundle;
};

TEST_F(MeterBundle, ZeroDecibelPreGainPassesTheInputBitForBit)
{
    const Stereo noise = Noise(48000, 0.25);
    {
        auto instance = Start(*bundle, vst::kSample32);
        ASSERT_NE(instance, nullptr);
        std::vector<std::vector<float>> in(2);
        for (size_t i = 0; i < noise.Size(); ++i)
        {
            in[0].push_back(static_cast<float>(noise.left[i]));
            in[1].push_back(static_cast<float>(noise.right[i]));
        }
        EXPECT_EQ(instance->Render(in), in);
    }
    {
        auto instance = Start(*bundle, vst::kSample64);
        ASSERT_NE(instance, nullptr);
        const std::vector<std::vector<double>> in{noise.left, noise.right};
        EXPECT_EQ(instance->Render(in), in);
    }
}

TEST_F(MeterBundle, StateWithTheTrackLabelSurvivesSaveAndRestore)
{
    // A state as an earlier session saved it, with a label typed in the editor.
    IByteChunk saved;
    {
        Ostrelnogpu plug(InstanceInfo{});
        plug.SetTrackLabel("Overheads");
        plug.GetParam(meter::kMeterMode)->Set(static_cast<int>(meter::MeterMode::Ppm));
        plug.GetParam(meter::kTheme)->Set(3);
        ASSERT_TRUE(plug.SerializeState(saved));
    }
    const std::vector<uint8_t> bytes(saved.GetData(), saved.GetData() + saved.Size());
    auto first = Start(*bundle, vst::kSample32);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->LoadState(bytes));
    const std::vector<uint8_t> again = first->SaveState();
    EXPECT_EQ(again, bytes);

    auto second = Start(*bundle, vst::kSample32);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->LoadState(again));
    EXPECT_EQ(second->SaveState(), bytes);
    const std::string text(again.begin(), again.end());
    EXPECT_NE(text.find("Overheads"), std::string::npos);
}

} // namespace
