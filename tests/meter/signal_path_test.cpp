// The dual layout's block loop against its meters stepped one sample pair at a time, and against itself cut into other
// blocks.
#include "MeterFixture.h"
#include "meter/MeterSignalPath.h"
#include "tests/framework/dsp/InstructionSets.h"

#include <gtest/gtest.h>
#include <random>

using namespace meter;

namespace
{

constexpr double kRate = 48000.0;

// The ballistics each mode gives its meters, as the meter's modes are defined.
struct ModeCase
{
    MeterMode mode;
    MeterChannel::Type type;
    double window, hold, release;
    // When false, the left meter is fed (l, 0) and the right meter (0, r), so each has its side on
    // one input only.
    bool pairs;     // both inputs of each meter carry its side
    double restsBy; // seconds into SignalThroughSilence by which the needles have come to rest
};
// The figures are written out here rather than read from MeterSignalPath, so a change to a mode's
// ballistics there has to be repeated in this table.
const ModeCase kModes[] = {
    {MeterMode::Vu, MeterChannel::Type::Vu, 0.27, 0, 0, true, 2.2},
    {MeterMode::Ppm, MeterChannel::Type::Ppm, 0, 0, 0, true, 16.0},
    {MeterMode::Peak, MeterChannel::Type::Peak, 0, 0.1, 0.3, false, 2.9},
    {MeterMode::Rms, MeterChannel::Type::Rms, 0.6, 0, 0, true, 2.0},
    {MeterMode::EbuMomentary, MeterChannel::Type::LoudnessMomentary, 0.3, 0, 0, false, 1.7},
};

// The checks sit in a void function because a failed ASSERT returns from the function that holds
// it. Such a failure therefore skips the remaining modes of this run.
void ReadsAsMetersSteppedSampleBySample()
{
    const Stereo input = Noise(20000, 0.25, 7);
    // The two gains differ, +2 dB (about 1.259) and -3 dB (about 0.708), so swapped sides or a
    // gain applied to the wrong meter would change the readings.
    const double gl = std::pow(10.0, 2.0 / 20.0), gr = std::pow(10.0, -3.0 / 20.0);
    for (const ModeCase& c : kModes)
        for (bool midSide : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " mid/side " << midSide);
            MeterSignalPath path;
            path.Prepare(kRate);
            path.SetupTiming(kRate, 120.0, c.mode, 0.0, 2000.0);
            MeterSignalPath::Settings s;
            s.layout = Layout::Dual;
            s.mode = c.mode;
            s.midSide = midSide;
            s.leftGain = gl;
            s.rightGain = gr;

            std::array<MeterChannel, 2> oracle;
            for (MeterChannel& m : oracle) m.Setup(c.window, 0.0, c.hold, c.release, 0.0, kRate, c.type, 0.0);

            std::vector<double> left = input.left, right = input.right;
            // Blocks of a length that the followers' steps do not divide.
            constexpr int kBlock = 100;
            for (size_t start = 0; start + kBlock <= left.size(); start += kBlock)
            {
                // The meters must be stepped before path.Process runs: its input and output
                // pointers are the same, so it overwrites this block with the processed samples.
                for (size_t i = start; i < start + kBlock; ++i)
                {
                    double l = left[i], r = right[i];
                    if (midSide)
                    {
                        // Mid and side are formed before the gains, so the left gain acts on the
                        // mid and the right gain on the side. Both are computed from the old l and
                        // r before either is replaced. The order of operations matters too, since
                        // the readings are compared without tolerance and a different rounding
                        // would show.
                        const double m = (l + r) * 0.5, d = (l - r) * 0.5;
                        l = m;
                        r = d;
                    }
                    l *= gl;
                    r *= gr;
                    oracle[0].Process(l, c.pairs ? l : 0.0, MeterChannel::Selection::Both);
                    oracle[1].Process(c.pairs ? r : 0.0, r, MeterChannel::Selection::Both);
                }
                const double* in[] = {&left[start], &right[start]};
                double* out[] = {&left[start], &right[start]};
                path.Process(in, out, kBlock, 2, 2, s);
                // The path can be read only between blocks, so the comparison is made once every
                // 100 samples. 20000 samples make 200 full blocks with none left over.
                for (int m = 0; m < 2; ++m)
                {
                    ASSERT_EQ(path.Channel(m).Current(), oracle[m].Current()) << "meter " << m << " at " << start;
                    ASSERT_EQ(path.Channel(m).Maximum(), oracle[m].Maximum()) << "meter " << m << " at " << start;
                }
            }
        }
}

TEST(MeterSignalPath, DualLayoutReadsAsItsMetersSteppedSampleBySample)
{
    // The block loop's wide kernels, where the processor has them, against the plain per-sample step.
    forEachInstructionSet([] { ReadsAsMetersSteppedSampleBySample(); });
}

// Noise, a gap too short for the needles to fall, a fade into a silence long enough for them to come to rest (by
// `restsBy` seconds), and a tone out of the silence.
Stereo SignalThroughSilence(double restsBy)
{
    // Noise is used only below t = 0.8, which is sample 38400, so 96000 samples are enough for the
    // index never to wrap.
    const Stereo noise = Noise(96000, 0.25, 11);
    Stereo s(static_cast<size_t>(kRate * (restsBy + 0.2)));
    for (size_t i = 0; i < s.Size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        double gain = 0.0;
        // At 48000 Hz the gap from 0.5 to 0.503 s is 144 samples. The fade after it loses 30
        // powers of ten a second, so at 0.8 s the gain has reached 10^-8.91, about -178 dB. From
        // there on the gain is 0.
        if (t < 0.5)
            gain = 1.0;
        else if (t >= 0.503 && t < 0.8)
            gain = std::pow(10.0, -(t - 0.503) * 30.0); // -9 dB every 30 ms, below -140 dB by the end
        // Samples that neither branch writes keep the value Stereo starts with, and they form both
        // the short gap and the long silence. The tone fills the last 0.2 s, with a different
        // frequency and level on each side so that the meters cannot be confused.
        if (gain > 0.0)
        {
            s.left[i] = gain * noise.left[i % noise.Size()];
            s.right[i] = gain * noise.right[i % noise.Size()];
        }
        else if (t >= restsBy)
        {
            s.left[i] = 0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * t);
            s.right[i] = 0.25 * std::sin(2.0 * std::numbers::pi * 300.0 * t);
        }
    }
    return s;
}

// Two paths with equal settings get the same samples, one in blocks of 512, the other in random
// pieces that add up to the same 512. They are compared wherever both have seen equally many
// samples. A tail shorter than 512 is played to neither.
TEST(MeterSignalPath, DualLayoutDoesNotDependOnHowTheBlocksAreCut)
{
    constexpr size_t kBlock = 512;
    for (const ModeCase& c : kModes)
    {
        const Stereo input = SignalThroughSilence(c.restsBy);
        for (bool midSide : {false, true})
            for (OlLedMode lamp : {OlLedMode::MeterZero, OlLedMode::DigitalPeak})
            {
                SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " mid/side " << midSide
                                                << " lamp " << static_cast<int>(lamp));
                MeterSignalPath::Settings s;
                s.layout = Layout::Dual;
                s.mode = c.mode;
                s.midSide = midSide;
                s.leftGain = 1.5;
                s.rightGain = 0.7;
                s.reference = 0.1;
                s.overloadLevel = 0.3;
                s.ledMode = lamp;
                std::array<MeterSignalPath, 2> paths;
                for (MeterSignalPath& path : paths)
                {
                    path.Prepare(kRate);
                    path.SetupTiming(kRate, 120.0, c.mode, 0.0, 50.0);
                }
                std::array<Stereo, 2> outputs{Stereo(input.Size()), Stereo(input.Size())};
                // Seeded anew for each combination, so a failing one repeats with the same cuts.
                // Pieces run from 1 to 300 samples, and the last is shortened to end on the
                // block's edge.
                std::mt19937 random(5);
                std::uniform_int_distribution<int> cut(1, 300);
                // Guards the signal itself: if the first path never reported silence, the
                // comparison would pass without having covered entering and leaving it.
                bool sawSilence = false;
                for (size_t start = 0; start + kBlock <= input.Size(); start += kBlock)
                {
                    const double* in[] = {&input.left[start], &input.right[start]};
                    double* whole[] = {&outputs[0].left[start], &outputs[0].right[start]};
                    paths[0].Process(in, whole, kBlock, 2, 2, s);
                    for (size_t done = 0; done < kBlock;)
                    {
                        const size_t n = std::min(kBlock - done, static_cast<size_t>(cut(random)));
                        const double* part[] = {in[0] + done, in[1] + done};
                        double* out[] = {&outputs[1].left[start + done], &outputs[1].right[start + done]};
                        paths[1].Process(part, out, static_cast<int>(n), 2, 2, s);
                        done += n;
                    }
                    sawSilence = sawSilence || paths[0].Silent();
                    ASSERT_EQ(paths[0].Silent(), paths[1].Silent()) << "at " << start;
                    for (int m = 0; m < 2; ++m)
                    {
                        SCOPED_TRACE(testing::Message() << "meter " << m << " at " << start);
                        // Equality is exact, so any state that restarts or is rounded differently
                        // at a block's edge fails here, even when the difference would be
                        // inaudible.
                        ASSERT_EQ(paths[0].Channel(m).Current(), paths[1].Channel(m).Current());
                        ASSERT_EQ(paths[0].Channel(m).Maximum(), paths[1].Channel(m).Maximum());
                        ASSERT_EQ(paths[0].Needle(m).Output(), paths[1].Needle(m).Output());
                        ASSERT_EQ(paths[0].Needle(m).Maximum(), paths[1].Needle(m).Maximum());
                        ASSERT_EQ(paths[0].Led(m).Output(), paths[1].Led(m).Output());
                    }
                }
                EXPECT_TRUE(sawSilence);
                EXPECT_EQ(outputs[0].left, outputs[1].left);
                EXPECT_EQ(outputs[0].right, outputs[1].right);
            }
    }
}

} // namespace
