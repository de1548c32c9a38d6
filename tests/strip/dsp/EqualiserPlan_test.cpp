// Equaliser set-ups designed away from the lock sound exactly as the same set-ups made in place: in a quiet moment,
// when a block glides the bands between the plan's start and its end, and when another set-up overtakes it.
#include "strip/dsp/StripRandom.h"
#include "tests/strip/dsp/StripRig.h"

#include <gtest/gtest.h>

namespace
{
// Runs two identically configured strips over the same noise and demands equal left outputs: one
// makes each equaliser edit in place, the other splits it into begin, prepare and apply. Both
// follow one table of edits, and a variant decides whether audio or a competing set-up falls
// between the planned strip's begin and prepare. Both routes share the StripRandom generator, so
// it is reseeded with this constant before the in-place call and before the prepare step;
// otherwise the two could draw different values.
constexpr unsigned kDrawSeed = 4242;

// One edit of equaliser `eq`: a section and the value its band set-up redraws.
constexpr int BandSection(int band)
{
    // InPlace and Plan subtract kSectionBand again to get the band index. They test for the two
    // filter sections first, so any other value counts as a band.
    return EqualiserDsp::kSectionBand + band;
}

struct Edit
{
    // For bands only; the two filters carry -1 because their set-up calls take no such value.
    int section;
    int changed;
    // Sets values from the round number alone, not from the current setting, so both strips get
    // the same result and round + 1 simply replaces round: the kHmf gain goes -9, -6, -3, 0 over
    // rounds 0 to 3.
    void (*apply)(EqSettings&, int round);
};

const Edit kEdits[] = {
    {BandSection(EqSettings::kHmf), EqualiserDsp::kChangedGain,
     [](EqSettings& e, int r) { e.band[EqSettings::kHmf].gain = -9.0 + 3.0 * r; }},
    {BandSection(EqSettings::kHf), EqualiserDsp::kChangedAll, // a type change clears the history
     [](EqSettings& e, int r) { e.band[EqSettings::kHf].type = r % 2; }},
    {BandSection(EqSettings::kLf), EqualiserDsp::kChangedFreq,
     [](EqSettings& e, int r) { e.band[EqSettings::kLf].freq = 80.0 + 40.0 * r; }},
    {EqualiserDsp::kSectionHp, -1, [](EqSettings& e, int r) { e.hpFreq = 40.0 + 25.0 * r, e.hpSlope = r % 6; }},
    {EqualiserDsp::kSectionLp, -1, [](EqSettings& e, int r) { e.lpFreq = 16000.0 - 1500.0 * r; }},
};

// What comes between a plan's start and its end.
enum class Between
{
    kNothing,
    kBlock,      // audio glides the bands
    kOtherSetup, // a later set-up of the same section, made in place
};

void InPlace(StripProcessor& p, const StripSettings& s, int eq, int section, int changed)
{
    StripRandom::Seed(kDrawSeed);
    if (section == EqualiserDsp::kSectionHp)
        p.UpdateFilterHp(eq, s);
    else if (section == EqualiserDsp::kSectionLp)
        p.UpdateFilterLp(eq, s);
    else
        p.UpdateFilterBand(eq, section - EqualiserDsp::kSectionBand, s, changed);
}

void Plan(StripProcessor& p, StripProcessor::EqPlan& plan, const StripSettings& s, int eq, int section, int changed)
{
    // The settings enter here; the calls that follow name just the section to design.
    p.BeginEqPlan(plan, s);
    if (section == EqualiserDsp::kSectionHp)
        p.PlanFilterHp(plan, eq);
    else if (section == EqualiserDsp::kSectionLp)
        p.PlanFilterLp(plan, eq);
    else
        p.PlanFilterBand(plan, eq, section - EqualiserDsp::kSectionBand, changed);
}

void Prepare(StripProcessor::EqPlan& plan)
{
    StripRandom::Seed(kDrawSeed);
    // Static and handed only the plan, with no strip to read or change, which lets the design work
    // happen away from the lock.
    StripProcessor::PrepareEqPlan(plan);
}

TEST(EqualiserPlan, SoundsAsTheSameSetUpsMadeInPlace)
{
    struct Variant
    {
        int osIndex;
        int tolerances;
        Between between;
    };
    const Variant variants[] = {
        {0, 0, Between::kNothing}, {0, 1, Between::kNothing},    {2, 0, Between::kNothing},    {0, 1, Between::kBlock},
        {2, 1, Between::kBlock},   {0, 0, Between::kOtherSetup}, {0, 1, Between::kOtherSetup},
    };
    // Reused for every edit of every variant, so each begin has to replace what the previous plan
    // left behind.
    auto plan = std::make_unique<StripProcessor::EqPlan>();
    for (const Variant& v : variants)
    {
        StripRig direct, planned;
        for (StripRig* rig : {&direct, &planned})
        {
            rig->settings.osIndex = v.osIndex;
            rig->settings.eqTolerances = v.tolerances;
            EqSettings& e = rig->settings.filter[0];
            e.header.onOff = e.hpOnOff = e.lpOnOff = 1;
            for (auto& band : e.band) band.onOff = 1, band.gain = 4.0;
            // The same seed before each reset, so whatever the reset draws is alike in both
            // strips.
            StripRandom::Seed(1);
            rig->Reset();
        }
        const Stereo input = Noise(48000, 0.5, 3);
        Stereo a(input.size()), b(input.size());
        std::size_t at = 0;
        const auto run = [&](std::size_t frames)
        {
            // Clips to what is left of the input. The edits use 512 + 10 * 64 + 10 * 1024 = 11392
            // frames, or 16512 with the extra 256-frame blocks, so the closing call, which asks
            // for all 48000, gets the remainder.
            const std::size_t n = std::min(frames, input.size() - at);
            Stereo in(n), outA(n), outB(n);
            std::copy_n(input.left.begin() + static_cast<long>(at), n, in.left.begin());
            std::copy_n(input.right.begin() + static_cast<long>(at), n, in.right.begin());
            direct.RunInto(in, outA, {256});
            planned.RunInto(in, outB, {256});
            std::copy(outA.left.begin(), outA.left.end(), a.left.begin() + static_cast<long>(at));
            std::copy(outB.left.begin(), outB.left.end(), b.left.begin() + static_cast<long>(at));
            at += n;
        };
        run(512); // the bands have heard audio: later set-ups glide
        for (int round = 0; round < 4; ++round)
            for (const Edit& edit : kEdits)
            {
                edit.apply(direct.settings.filter[0], round);
                edit.apply(planned.settings.filter[0], round);
                Plan(*planned.dsp, *plan, planned.settings, 0, edit.section, edit.changed);
                // Runs after the plan was begun but before the direct strip makes its set-up, so
                // the plan must match a set-up made from the state at apply time, not at begin.
                if (v.between == Between::kBlock) run(256);
                if (v.between == Between::kOtherSetup)
                {
                    // Both settings move on to round + 1, so the direct strip makes just the newer
                    // set-up. The plan still stands for the older round, and applying it below
                    // must not disturb the newer one.
                    edit.apply(direct.settings.filter[0], round + 1);
                    edit.apply(planned.settings.filter[0], round + 1);
                    InPlace(*planned.dsp, planned.settings, 0, edit.section, edit.changed);
                }
                InPlace(*direct.dsp, direct.settings, 0, edit.section, edit.changed);
                Prepare(*plan);
                planned.dsp->ApplyEqPlan(*plan);
                run(round < 2 ? 64 : 1024);
            }
        run(input.size());
        EXPECT_EQ(a.left, b.left) << v.osIndex << " " << v.tolerances << " " << static_cast<int>(v.between);
        // Two silent outputs would be equal too; this shows that audio came through.
        EXPECT_GT(RmsDb(a.left, 0), -40.0);
    }
}
} // namespace
