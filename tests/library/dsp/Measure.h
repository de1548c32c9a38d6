// Measuring tools for filter tests: impulse responses, a direct DFT at one frequency, levels of a settled sine.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace measure
{

// The first `length` samples of a filter's answer to a unit impulse.
template <typename Step> std::vector<double> ImpulseResponse(Step&& step, int length)
{
    std::vector<double> h(length);
    for (int n = 0; n < length; ++n) h[n] = step(n == 0 ? 1.0 : 0.0);
    return h;
}

// Direct DFT of a sequence at one frequency (Hz).
inline std::complex<double> Dft(const std::vector<double>& h, double frequency, double sampleRate)
{
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < h.size(); ++n) sum += h[n] * std::polar(1.0, -w * static_cast<double>(n));
    return sum;
}

inline double Db(double magnitude)
{
    return 20.0 * std::log10(magnitude);
}

inline double DftDb(const std::vector<double>& h, double frequency, double sampleRate)
{
    return Db(std::abs(Dft(h, frequency, sampleRate)));
}

// Gain in dB of a sine through a filter, by the amplitude of its steady state: the run-in is discarded and the rest
// correlated with the input's sine and cosine.
template <typename Step> double SineGainDb(Step&& step, double frequency, double sampleRate, int runIn, int length)
{
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    std::complex<double> sum = 0.0;
    for (int n = 0; n < runIn + length; ++n)
    {
        const double y = step(std::sin(w * n));
        if (n >= runIn) sum += y * std::polar(1.0, -w * n);
    }
    return Db(2.0 * std::abs(sum) / length);
}

} // namespace measure
