// Test signals and a driver that runs a meter channel over them.
#pragma once

#include "meter/engine/MeterChannel.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace test
{

inline std::vector<double> Sine(double hertz, double seconds, double sampleRate, double peak = 1.0)
{
    std::vector<double> out(static_cast<std::size_t>(std::lround(seconds * sampleRate)));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = peak * std::sin(2.0 * std::numbers::pi * hertz * static_cast<double>(i) / sampleRate);
    return out;
}

// Uniform white noise of the given peak.
inline std::vector<double> Noise(double seconds, double sampleRate, double peak, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-peak, peak);
    std::vector<double> out(static_cast<std::size_t>(std::lround(seconds * sampleRate)));
    for (double& s : out) s = uniform(random);
    return out;
}

// a followed by b.
inline std::vector<double> Then(std::vector<double> a, const std::vector<double>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<double> Silence(double seconds, double sampleRate)
{
    return std::vector<double>(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0);
}

// Feeds (x[i], y[i]) and returns the reading (offset × current value) after every sample.
inline std::vector<double> Feed(MeterChannel& channel, const std::vector<double>& x, const std::vector<double>& y,
                                MeterChannel::Selection selection = MeterChannel::Selection::Both)
{
    std::vector<double> readings(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        channel.Process(x[i], y.empty() ? 0.0 : y[i], selection);
        readings[i] = channel.Reading();
    }
    return readings;
}

inline double Db(double level)
{
    return 20.0 * std::log10(level);
}

} // namespace test
