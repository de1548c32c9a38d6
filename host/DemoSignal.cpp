// Chords of decaying partials over a bass, with noise bursts on the beats, panned a little apart.
#include "host/DemoSignal.h"

#include <cmath>
#include <numbers>
#include <random>

namespace
{
// Synthesises the signal sample by sample from the time t, so the tones need no state between
// samples; the noise generator alone carries some. Tempo sets the grid: at 120 beats per minute a
// beat lasts 0.5 s, a bar 2 s and the four-chord cycle 8 s.
constexpr double kTempo = 120.0; // beats per minute
constexpr double kLevel = 0.2;   // peak of one voice, linear
// One row per bar, one column per voice; the first column also gives the bass.
constexpr double kChordHz[4][3] = {
    {261.63, 329.63, 392.00}, {220.00, 261.63, 329.63}, {174.61, 220.00, 261.63}, {196.00, 246.94, 293.66}};
} // namespace

Audio MakeDemoSignal(double sampleRate, double seconds)
{
    Audio audio;
    audio.sampleRate = sampleRate;
    const int frames = static_cast<int>(seconds * sampleRate);
    audio.channels.assign(2, std::vector<float>(static_cast<std::size_t>(frames)));
    // The fixed seed makes each call produce the same noise.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const double beat = 60.0 / kTempo;
    const double twoPi = 2.0 * std::numbers::pi;
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / sampleRate;
        // At t = 5 s this is 5 / 2 = 2.5, cut to 2, the third row; after 8 s it wraps to 0.
        const int bar = static_cast<int>(t / (4 * beat)) % 4;
        const double inBeat = std::fmod(t, beat);
        const double chordEnvelope = std::exp(-1.5 * std::fmod(t, 4 * beat));
        double left = 0.0;
        double right = 0.0;
        for (int v = 0; v < 3; ++v)
        {
            const double f = kChordHz[bar][v];
            const double tone = std::sin(twoPi * f * t) + 0.3 * std::sin(twoPi * 2 * f * t);
            // The first voice leans left, the last one right, and the middle one is equal on both
            // sides.
            left += tone * (v == 0 ? 0.8 : 0.5);
            right += tone * (v == 2 ? 0.8 : 0.5);
        }
        // The bass sounds two octaves below the first voice and is struck again on each beat.
        const double bass = std::sin(twoPi * kChordHz[bar][0] / 4 * t) * std::exp(-3.0 * inBeat);
        const double hit = noise(random) * std::exp(-40.0 * inBeat);
        audio.channels[0][i] = static_cast<float>(kLevel * (0.5 * chordEnvelope * left + bass + 0.6 * hit));
        audio.channels[1][i] = static_cast<float>(kLevel * (0.5 * chordEnvelope * right + bass + 0.5 * hit));
    }
    return audio;
}
