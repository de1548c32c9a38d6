// A channel-strip processor with its settings and stereo buffers, for running whole signals through in blocks.
#pragma once

#include "strip/dsp/StripProcessor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

struct Stereo
{
    std::vector<double> left;
    std::vector<double> right;

    explicit Stereo(std::size_t n = 0) : left(n, 0.0), right(n, 0.0) {}
    std::size_t size() const { return left.size(); }
};

inline Stereo Noise(std::size_t n, double amplitude, unsigned seed = 1)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> d(-amplitude, amplitude);
    Stereo s(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        s.left[i] = d(random);
        s.right[i] = d(random);
    }
    return s;
}

inline Stereo Sine(std::size_t n, double frequency, double rate, double amplitude)
{
    Stereo s(n);
    for (std::size_t i = 0; i < n; ++i)
        s.left[i] = s.right[i] =
            amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate);
    return s;
}

// RMS level in dB of samples [from, end).
inline double RmsDb(const std::vector<double>& x, std::size_t from)
{
    double sum = 0.0;
    for (std::size_t i = from; i < x.size(); ++i) sum += x[i] * x[i];
    return 10.0 * std::log10(sum / static_cast<double>(x.size() - from));
}

inline std::size_t ArgMaxAbs(const std::vector<double>& x)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (std::fabs(x[i]) > std::fabs(x[best])) best = i;
    return best;
}

struct StripRig
{
    std::unique_ptr<StripProcessor> dsp = std::make_unique<StripProcessor>();
    StripSettings settings;
    TransportInfo transport;
    double rate = 48000.0;
    int blockSize = 512;

    int Reset() { return dsp->ResetDsp(settings, rate, blockSize); }

    // Runs input through in blocks of `block` frames (a list of lengths is cycled); returns the output.
    Stereo Run(const Stereo& in, const std::vector<int>& blocks = {512}, const Stereo* sideChain = nullptr,
               int outputs = 2)
    {
        Stereo out(in.size());
        RunInto(in, out, blocks, sideChain, outputs);
        return out;
    }

    // The same into a buffer of the caller's, which must be as long as the input.
    void RunInto(const Stereo& in, Stereo& out, const std::vector<int>& blocks, const Stereo* sideChain = nullptr,
                 int outputs = 2)
    {
        std::size_t done = 0;
        std::size_t k = 0;
        while (done < in.size())
        {
            const int n = static_cast<int>(
                std::min<std::size_t>(static_cast<std::size_t>(blocks[k++ % blocks.size()]), in.size() - done));
            const double* ins[2] = {in.left.data() + done, in.right.data() + done};
            double* outs[2] = {out.left.data() + done, out.right.data() + done};
            const double* sc[2] = {};
            if (sideChain) sc[0] = sc[1] = sideChain->left.data() + done;
            dsp->ProcessBlock(settings, ins, outputs, sc, sideChain ? 1 : 0, outs, outputs, n, transport);
            done += static_cast<std::size_t>(n);
        }
    }
};
