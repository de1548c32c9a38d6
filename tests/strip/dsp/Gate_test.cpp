// Gate and expander against their closed forms.
#include "strip/dsp/Gate.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Feeds constant levels to a gate until its gain has settled, or for a counted number of time
// constants, and compares the gain with the formula. The main inputs stay at 1.0, so the output
// equals the gain and only the side-chain arguments steer it.
constexpr double kRate = 48000.0;

// The rate goes in before Setup, which takes times in milliseconds. Mode 0 gates and mode 1
// expands.
Gate MakeGate(double thresholdDb, double attackMs, double holdMs, double releaseMs, double rangeDb, double mode)
{
    Gate gate;
    gate.SetRate(kRate);
    gate.Setup(thresholdDb, attackMs, holdMs, releaseMs, rangeDb, mode);
    return gate;
}

double Lin(double db)
{
    return std::pow(10.0, db / 20.0);
}
} // namespace

TEST(Gate, ClosesWithTheReleaseTimeConstantAndMutesAtTheBottomOfTheRange)
{
    Gate gate = MakeGate(-20.0, 1.0, 0.0, 10.0, -72.0, 0.0);
    const double quiet = Lin(-30.0);
    // 10 ms at 48 kHz is 480 samples. The gain starts at 1, so after that many it has fallen to
    // e^-1, about 0.368.
    const int tau = static_cast<int>(0.010 * kRate);
    for (int n = 0; n < tau; ++n) gate.ProcessSample(1.0, 1.0, quiet, quiet);
    EXPECT_NEAR(gate.GainValue(), std::exp(-1.0), 1e-3) << "one time constant of release";
    for (int n = 0; n < 40 * tau; ++n) gate.ProcessSample(1.0, 1.0, quiet, quiet);
    // After 41 time constants e^-41 is about 2e-18. A floor of -72 dB would leave 0.00025 instead,
    // so this tells muting from a very low range.
    EXPECT_LT(gate.GainValue(), 1e-15) << "range \"off\" mutes";

    // Opening from closed follows the attack constant.
    const int attack = static_cast<int>(0.001 * kRate);
    for (int n = 0; n < attack; ++n) gate.ProcessSample(1.0, 1.0, 0.5, 0.5);
    EXPECT_NEAR(gate.GainValue(), 1.0 - std::exp(-1.0), 1e-3);
}

TEST(Gate, ExpanderLowersByTheDistanceBelowThresholdDownToTheRange)
{
    struct Case
    {
        double sidechainDb;
        double expectedDb;
    };
    // One dB down per dB below the threshold: -50 is 30 below -20, giving -30. At -120 the
    // distance of 100 is cut to the range, and here -72 is a real floor, not a mute.
    const Case cases[] = {{-10.0, 0.0}, {-20.0, 0.0}, {-30.0, -10.0}, {-50.0, -30.0}, {-120.0, -72.0}};
    for (const Case& c : cases)
    {
        Gate expander = MakeGate(-20.0, 0.1, 0.0, 0.1, -72.0, 1.0);
        for (int n = 0; n < 2000; ++n) expander.ProcessSample(1.0, 1.0, Lin(c.sidechainDb), 0.0);
        EXPECT_NEAR(20.0 * std::log10(expander.GainValue()), c.expectedDb, 1e-6) << c.sidechainDb;
        EXPECT_NEAR(expander.OutL(), expander.GainValue(), 1e-15);
    }
}

TEST(Gate, HoldKeepsTheEnvelopeAndZeroHoldFollowsEachPeak)
{
    Gate held = MakeGate(-20.0, 0.1, 50.0, 0.1, -40.0, 0.0);
    Gate unheld = MakeGate(-20.0, 0.1, 0.0, 0.1, -40.0, 0.0);
    for (int n = 0; n < 100; ++n)
    {
        held.ProcessSample(1.0, 1.0, 1.0, 1.0);
        unheld.ProcessSample(1.0, 1.0, 1.0, 1.0);
    }
    // 10 ms of silence: the held envelope decays to e^(-0.2) of full scale, still above -20 dB; the other closes.
    for (int n = 0; n < 480; ++n)
    {
        held.ProcessSample(1.0, 1.0, 0.0, 0.0);
        unheld.ProcessSample(1.0, 1.0, 0.0, 0.0);
    }
    EXPECT_NEAR(held.GainValue(), 1.0, 1e-9);
    // The range of -40 dB is a gain of 0.01, reached after 480 samples of a release constant of
    // 4.8 samples.
    EXPECT_NEAR(unheld.GainValue(), Lin(-40.0), 1e-9);
}

TEST(Gate, ASideChainExactlyAtTheThresholdCountsAsBelow)
{
    Gate gate = MakeGate(-6.0, 0.1, 0.0, 0.1, -40.0, 0.0);
    for (int n = 0; n < 2000; ++n) gate.ProcessSample(1.0, 1.0, Lin(-6.0), Lin(-6.0));
    EXPECT_NEAR(gate.GainValue(), Lin(-40.0), 1e-9);
    Gate expander = MakeGate(-6.0, 0.1, 0.0, 0.1, -40.0, 1.0);
    for (int n = 0; n < 2000; ++n) expander.ProcessSample(1.0, 1.0, Lin(-6.0), 0.0);
    // On equality the gate closes, but the expander's distance below the threshold is 0 dB, so its
    // gain stays 1.
    EXPECT_NEAR(expander.GainValue(), 1.0, 1e-9);
}
