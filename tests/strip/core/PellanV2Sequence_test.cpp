// Seeded random sequences of editor edits, automation, commands, undo, redo and presets: afterwards a fresh instance
// restored from the saved state plays the same once settled and reports the same latency.
#include "StripFixture.h"

#include <random>

namespace
{
using namespace strip;

// Noise, random drift, component tolerances and the loudness matching's slow memory make two histories differ by
// chance, not by fault.
bool Chancy(int index)
{
    return index == kAnalog_offon || index == kSat_fluctuation || index == kEQ_Tolerances || index == kQvrnLiteMode;
}

double Difference(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b)
{
    double most = 0.0;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i) most = std::max(most, std::fabs(a[c][i] - b[c][i]));
    return most;
}

class Sequence : public testing::TestWithParam<unsigned>
{
};

TEST_P(Sequence, AFreshInstanceFromTheStatePlaysTheSame)
{
    Strip s;
    std::mt19937 random(GetParam());
    std::uniform_real_distribution<double> position(0.0, 1.0);
    // Half the edits go to the equalisers and compressors, where a stale value is loudest.
    const auto anyParam = [&]
    { return static_cast<int>(random() % 2 == 0 ? 40 + random() % 113 : random() % kNumParams); };
    constexpr int kCommands[] = {PellanV2::kActionUndo,         PellanV2::kActionRedo,
                                 PellanV2::kActionCopyEq1ToEq2, PellanV2::kActionCopyEq2ToEq1,
                                 PellanV2::kActionFreezeMatch,  PellanV2::kActionMeterReset,
                                 PellanV2::kActionSoloSlot + 3, PellanV2::kActionThresholdFromInput,
                                 PellanV2::kActionClearUndo};
    for (int step = 0; step < 300; ++step)
    {
        const int id = anyParam();
        switch (random() % 6)
        {
        case 0:
        case 1:
            if (!Chancy(id)) s.Edit(id, s.plugin->GetParam(id)->FromNormalized(position(random)), random() % 2 == 0);
            break;
        case 2:
            if (!Chancy(id)) s.Automate(id, s.plugin->GetParam(id)->FromNormalized(position(random)));
            break;
        case 3:
            s.plugin->OnParamChange(kCommands[random() % std::size(kCommands)], kUI, -1);
            break;
        case 4:
            if (random() % 8 == 0)
            {
                const auto& factory = s.plugin->Presets().factory;
                s.plugin->UnserializeState(factory[random() % factory.size()]->chunk, 0);
            }
            break;
        default:
            s.plugin->OnIdle();
            break;
        }
        s.Render(256, static_cast<unsigned>(step));
    }
    IByteChunk chunk;
    ASSERT_TRUE(s.plugin->SerializeState(chunk));
    Strip fresh(false);
    ASSERT_GT(fresh.plugin->UnserializeState(chunk, 0), 0);
    EXPECT_EQ(s.plugin->GetLatency(), fresh.plugin->GetLatency());
    constexpr int kSettle = 48000 * 16;
    s.Render(kSettle, 11);
    fresh.Render(kSettle, 11);
    // Releases of several seconds leave a trace of the past far below hearing, and an equaliser's glide rests
    // within 0.1 Hz, 0.01 dB and 0.01 of Q from where a restored one starts: together below -74 dBFS.
    EXPECT_LT(Difference(s.Render(8192, 3), fresh.Render(8192, 3)), 2e-4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Sequence, testing::Range(11u, 19u));
} // namespace
