// The audio thread processing under host automation while the UI thread edits, ticks and saves: nothing breaks, and
// once both stop, a fresh instance restored from the saved state plays the same.
#include "StripFixture.h"

#include <atomic>
#include <random>
#include <thread>

namespace
{
using namespace strip;

TEST(PellanV2Threads, AudioAndEditorAtOnce)
{
    Strip s;
    std::atomic<bool> stop{false};
    std::thread audio(
        [&]
        {
            std::mt19937 random(21);
            std::uniform_real_distribution<double> position(0.0, 1.0);
            int blocks = 0;
            while (!stop.load() || blocks < 50)
            {
                const int id = static_cast<int>(random() % kNumParams);
                if (id != kAnalog_offon && id != kSat_fluctuation)
                    s.plugin->SetParameterFromHost(id, position(random), 0);
                s.Render(256, static_cast<unsigned>(blocks++));
            }
        });
    std::mt19937 random(22);
    std::uniform_real_distribution<double> position(0.0, 1.0);
    for (int step = 0; step < 400; ++step)
    {
        const int id = static_cast<int>(random() % kNumParams);
        if (id == kAnalog_offon || id == kSat_fluctuation || id == kEQ_Tolerances) continue;
        s.editor.mouseParam = id;
        s.plugin->SendParameterValueFromUI(id, position(random));
        s.plugin->OnUIMouseUp();
        if (step % 10 == 0) s.plugin->OnIdle();
        if (step % 50 == 0)
        {
            IByteChunk chunk;
            EXPECT_TRUE(s.plugin->SerializeState(chunk));
        }
    }
    stop = true;
    audio.join();
    s.Render(256); // the host hears of a delay from the next block

    IByteChunk chunk;
    ASSERT_TRUE(s.plugin->SerializeState(chunk));
    Strip fresh(false);
    ASSERT_GT(fresh.plugin->UnserializeState(chunk, 0), 0);
    EXPECT_EQ(s.plugin->GetLatency(), fresh.plugin->GetLatency());
    // Settings the processing runs on follow the parameters in both.
    const StripSettings a = s.plugin->SettingsSnapshot();
    const StripSettings b = fresh.plugin->SettingsSnapshot();
    // The state keeps six decimals of every value.
    constexpr double kStoredPrecision = 1e-6;
    for (int i = 0; i < kNumParams; ++i)
    {
        EXPECT_NEAR(s.plugin->Cached(i), s.Value(i), 0.0) << i;
        EXPECT_NEAR(s.plugin->Cached(i), fresh.plugin->Cached(i), kStoredPrecision) << i;
    }
    EXPECT_NEAR(a.comp[0].threshold, b.comp[0].threshold, kStoredPrecision);
    EXPECT_EQ(a.osIndex, b.osIndex);
}
} // namespace

namespace
{
TEST(PellanV2Threads, AudioThreadChangesReachControlsOnlyThroughTheIdleTick)
{
    Strip s;
    s.plugin->OnTimer();
    const int sentBefore = s.view->valuesSent;
    std::thread audio(
        [&]
        {
            s.Render(256);
            // With the mouse on its control an editor edit would switch EQ2 on; automation must not.
            s.editor.mouseParam = EqParam(1, kEqHpFreq);
            s.plugin->SetParameterFromHost(EqParam(1, kEqHpFreq), 0.5, 0);
            s.plugin->SetParameterFromHost(EqParam(1, kEqOnOff), 1.0, 0);
            s.plugin->SetParameterFromHost(EqParam(1, kEqOnOff), 0.0, 0);
            s.Render(256);
        });
    audio.join();
    EXPECT_EQ(s.view->valuesSent, sentBefore);
    EXPECT_EQ(s.plugin->UndoHistory().Count(), 0);
    EXPECT_EQ(s.plugin->CachedInt(EqParam(1, kEqOnOff)), 0);
    EXPECT_EQ(s.plugin->CachedInt(EqParam(1, kEqHpOn)), 0);
    s.plugin->OnTimer();
    EXPECT_GT(s.view->valuesSent, sentBefore);
}
} // namespace

namespace
{
TEST(PellanV2Threads, OversamplingAutomatedWithoutAnEditorTakesEffectWithinAServicePeriod)
{
    Strip s(false);
    std::thread audio(
        [&]
        {
            s.Render(256);
            s.plugin->SetParameterFromHost(kOversampling, 1.0, 0);
            s.Render(256);
        });
    audio.join();
    EXPECT_EQ(s.plugin->SettingsSnapshot().osIndex, 2);
    // Nobody else calls: the registry's service thread makes the rebuild, the next block reports the delay.
    EXPECT_EQ(s.plugin->GetLatency(), 0);
    for (int wait = 0; wait < 50 && s.plugin->GetLatency() == 0; ++wait)
    {
        std::this_thread::sleep_for(InstanceRegistry::kServicePeriod);
        s.Render(256);
    }
    EXPECT_GT(s.plugin->GetLatency(), 0);
    IByteChunk chunk;
    ASSERT_TRUE(s.plugin->SerializeState(chunk));
    Strip fresh(false);
    ASSERT_GT(fresh.plugin->UnserializeState(chunk, 0), 0);
    EXPECT_EQ(fresh.plugin->GetLatency(), s.plugin->GetLatency());
}
} // namespace
