// The dual layout's block loop against its meters stepped one sample pair at a time.
#include "MeterFixture.h"
#include "meter/MeterSignalPath.h"

#include <gtest/gtest.h>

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
    bool pairs; // both inputs of each meter carry its side
};
const ModeCase kModes[] = {
    {MeterMode::Vu, MeterChannel::Type::Vu, 0.27, 0, 0, true},
    {MeterMode::Ppm, MeterChannel::Type::Ppm, 0, 0, 0, true},
    {MeterMode::Peak, MeterChannel::Type::Peak, 0, 0.1, 0.3, false},
    {MeterMode::Rms, MeterChannel::Type::Rms, 0.6, 0, 0, true},
    {MeterMode::EbuMomentary, MeterChannel::Type::LoudnessMomentary, 0.3, 0, 0, false},
};

TEST(MeterSignalPath, DualLayoutReadsAsItsMetersSteppedSampleBySample)
{
    const Stereo input = Noise(20000, 0.25, 7);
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
                for (size_t i = start; i < start + kBlock; ++i)
                {
                    double l = left[i], r = right[i];
                    if (midSide)
                    {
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
                for (int m = 0; m < 2; ++m)
                {
                    ASSERT_EQ(path.Channel(m).Current(), oracle[m].Current()) << "meter " << m << " at " << start;
                    ASSERT_EQ(path.Channel(m).Maximum(), oracle[m].Maximum()) << "meter " << m << " at " << start;
                }
            }
        }
}

} // namespace
