// A meter instance in a scratch data folder, set up for 48 kHz stereo, with helpers that play signals through it.
#pragma once

#include "meter/Ostrelnogpu.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

// Counts what the meter tells its host.
struct CountingHost : IPlugHost
{
    // Rises by one per PerformEdit and is never reset, so a test compares it with the total since
    // the fixture was built.
    int performs = 0;
    void BeginEdit(int) override {}
    void PerformEdit(int, double) override { ++performs; }
    void EndEdit(int) override {}
    void LatencyChanged(int) override {}
    void ParametersChanged() override {}
    bool ResizeEditor(int, int) override { return false; }
};

struct Stereo
{
    std::vector<double> left, right;
    explicit Stereo(size_t n = 0) : left(n), right(n) {}
    size_t Size() const { return left.size(); }
};

// Left and right take turns drawing from one generator, so the channels differ, while the same
// seed repeats the same signal within a build.
inline Stereo Noise(size_t n, double amplitude, unsigned seed = 1)
{
    Stereo s(n);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
    for (size_t i = 0; i < n; ++i)
    {
        s.left[i] = uniform(random);
        s.right[i] = uniform(random);
    }
    return s;
}

inline std::vector<double> Sine(size_t n, double peak, double frequency, double rate = 48000.0)
{
    std::vector<double> s(n);
    // The phase comes from the sample index rather than a running sum, so no rounding error builds
    // up. At 48 kHz a 1000 Hz tone takes 48 samples per cycle.
    for (size_t i = 0; i < n; ++i) s[i] = peak * std::sin(2.0 * std::numbers::pi * frequency * double(i) / rate);
    return s;
}

class MeterFixture
{
public:
    static constexpr double kRate = 48000.0;
    static constexpr int kBlock = 512;

    // The data home is set up in the initialiser list, before the body creates the meter. OnReset
    // comes last, once rate, block size and channel connections are known.
    explicit MeterFixture(int inputs = 2, int outputs = 2) : mHome(mScratch.Path())
    {
        plug = std::make_unique<Ostrelnogpu>(InstanceInfo{});
        plug->SetHostCallbacks(&host);
        plug->SetSampleRate(kRate);
        plug->SetBlockSize(kBlock);
        plug->SetChannelConnections(inputs, 0, outputs);
        plug->OnReset();
    }

    // Sets a parameter as the source would and runs the change handler; an open editor's controls follow.
    void Set(int paramIdx, double value, EParamSource source = kUI)
    {
        plug->GetParam(paramIdx)->Set(value);
        plug->OnParamChange(paramIdx, source, -1);
        // The value is read back from the parameter after the handler has run, so the editor gets
        // whatever the handler left there.
        plug->SendParameterValueFromDelegate(paramIdx, plug->GetParam(paramIdx)->GetNormalized(), true);
    }

    // Plays the signal through in blocks; the output replaces `io`. Channels not written keep `untouched`.
    void Play(Stereo& io, double untouched = 0.0)
    {
        std::vector<double> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (size_t start = 0; start < io.Size(); start += kBlock)
        {
            // The last block may be short: 48000 samples make 93 blocks of 512 and one of 384.
            const int n = static_cast<int>(std::min<size_t>(kBlock, io.Size() - start));
            std::copy_n(io.left.begin() + long(start), n, inL.begin());
            std::copy_n(io.right.begin() + long(start), n, inR.begin());
            // Refilled for each block, so a channel the meter does not write shows `untouched` and
            // not the previous block's output.
            std::fill(outL.begin(), outL.end(), untouched);
            std::fill(outR.begin(), outR.end(), untouched);
            double* inputs[] = {inL.data(), inR.data()};
            double* outputs[] = {outL.data(), outR.data()};
            plug->ProcessBlock(inputs, outputs, n);
            std::copy_n(outL.begin(), n, io.left.begin() + long(start));
            std::copy_n(outR.begin(), n, io.right.begin() + long(start));
        }
    }

    // The order of these members matters. mHome is built from mScratch's path, and destruction
    // runs backwards, so the meter goes first while its host and its data folder still exist.
    ScratchFolder mScratch;
    ScopedDataHome mHome;
    CountingHost host;
    std::unique_ptr<Ostrelnogpu> plug;
};
