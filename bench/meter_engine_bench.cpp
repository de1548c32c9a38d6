// Cost of the meter engine in every meter mode, two channels as the dual meter runs them.
#include "meter/engine/MeterChannel.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{

using Type = MeterChannel::Type;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
// 375 blocks of 512 are 192000 frames, four seconds at kRate, before the noise repeats.
constexpr int kBlocks = 375;

// One row of the table of captures at the end. The four numbers go to MeterChannel::Setup
// unchanged, and the rows fill the fields by position, so reordering the fields would silently
// change what is measured.
struct Mode
{
    Type type;
    double window, hold, release, offset;
    bool pairs; // RMS, VU and PPM measure (s, s); peak and loudness (s, 0)
};

// Built on the first call and shared by the benchmarks after it, so that the modes meet the same
// samples and the generator's cost stays out of the timed loops.
const std::vector<double>& Noise()
{
    static const std::vector<double> noise = []
    {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> uniform(-0.25, 0.25);
        std::vector<double> out(std::size_t{2} * kBlock * kBlocks);
        for (double& s : out) s = uniform(random);
        return out;
    }();
    return noise;
}

// Times one block per iteration. The channels are set up once and keep their state from block to
// block, so the figure is for a running meter and not for one just reset.
void DualMeter(benchmark::State& state, Mode mode)
{
    MeterChannel first, second;
    for (MeterChannel* channel : {&first, &second})
        channel->Setup(mode.window, 0.0, mode.hold, mode.release, mode.offset, kRate, mode.type, 0.0);
    const std::vector<double>& noise = Noise();
    constexpr auto both = MeterChannel::Selection::Both;
    int block = 0;
    for (auto _ : state)
    {
        // A left block is followed at once by its right block. The last pair, block 374, starts at
        // 382976 and ends at 384000, exactly the size of the noise.
        const double* left = &noise[std::size_t{2} * kBlock * static_cast<std::size_t>(block)];
        const double* right = left + kBlock;
        // Tested once per block and not per sample, so that the choice of input adds next to
        // nothing to the time per frame.
        if (mode.pairs)
        {
            for (int i = 0; i < kBlock; ++i)
            {
                first.Process(left[i], left[i], both);
                second.Process(right[i], right[i], both);
            }
        }
        else
        {
            for (int i = 0; i < kBlock; ++i)
            {
                // Each channel keeps its own side: the first gets (left, 0), the second (0,
                // right).
                first.Process(left[i], 0.0, both);
                second.Process(0.0, right[i], both);
            }
        }
        // Using the readings keeps the compiler from dropping the loop's work. They are taken once
        // per block here, but once per frame in DualMeterWithNeedles.
        benchmark::DoNotOptimize(first.Reading() + second.Reading());
        block = (block + 1) % kBlocks;
    }
    // Seconds per stereo frame, printed with an SI prefix ("n" for nanoseconds).
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The dual meter with its two needle followers, fed every reading, as the plug-in steps them.
void DualMeterWithNeedles(benchmark::State& state, Mode mode)
{
    MeterChannel first, second;
    for (MeterChannel* channel : {&first, &second})
        channel->Setup(mode.window, 0.0, mode.hold, mode.release, mode.offset, kRate, mode.type, 0.0);
    PeakHoldFollower needles[2];
    for (PeakHoldFollower& needle : needles) needle.Setup(0.0, 2.0, 0.1, kRate);
    const std::vector<double>& noise = Noise();
    constexpr auto both = MeterChannel::Selection::Both;
    int block = 0;
    for (auto _ : state)
    {
        const double* left = &noise[std::size_t{2} * kBlock * static_cast<std::size_t>(block)];
        const double* right = left + kBlock;
        // Each needle takes the reading that its channel has just made for the same frame. The
        // difference from DualMeter therefore holds two Reading calls per frame as well as the
        // followers themselves.
        for (int i = 0; i < kBlock; ++i)
        {
            first.Process(left[i], mode.pairs ? left[i] : 0.0, both);
            second.Process(mode.pairs ? right[i] : 0.0, right[i], both);
            needles[0].Process(first.Reading());
            needles[1].Process(second.Reading());
        }
        benchmark::DoNotOptimize(needles[0].Output() + needles[1].Output());
        block = (block + 1) % kBlocks;
    }
    // The inverted rate is elapsed time over frames: 1000 iterations in 10 ms are 512000 frames,
    // about 19.5 ns each.
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(DualMeter, Peak, Mode{Type::Peak, 0.0, 0.1, 0.3, 0.0, false});
BENCHMARK_CAPTURE(DualMeter, Rms, Mode{Type::Rms, 0.6, 0.0, 0.0, 0.0, true});
// Differs from the Rms row only in the offset, so the two should cost much the same unless the
// engine treats an offset specially.
BENCHMARK_CAPTURE(DualMeter, RmsPlus3, Mode{Type::Rms, 0.6, 0.0, 0.0, -3.0, true});
BENCHMARK_CAPTURE(DualMeter, EbuMl, Mode{Type::LoudnessMomentary, 0.3, 0.0, 0.0, 0.0, false});
BENCHMARK_CAPTURE(DualMeter, EbuSl, Mode{Type::LoudnessShortTerm, 3.0, 0.0, 0.0, 0.0, false});
BENCHMARK_CAPTURE(DualMeter, Vu, Mode{Type::Vu, 0.27, 0.0, 0.0, 0.0, true});
BENCHMARK_CAPTURE(DualMeter, Ppm, Mode{Type::Ppm, 0.0, 0.0, 0.0, 0.0, true});

// Names and settings match the DualMeter rows, so that each pair can be compared directly.
BENCHMARK_CAPTURE(DualMeterWithNeedles, Rms, Mode{Type::Rms, 0.6, 0.0, 0.0, 0.0, true});
BENCHMARK_CAPTURE(DualMeterWithNeedles, Vu, Mode{Type::Vu, 0.27, 0.0, 0.0, 0.0, true});

} // namespace
