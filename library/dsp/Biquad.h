// One second-order filter section: its design by type, a Direct Form I step and its magnitude response.
#pragma once

#include <array>
#include <cstdint>

// Section types known to Biquad::Design.
enum BiquadType : std::int32_t
{
    kBiquadPeaking = 0,
    kBiquadHighPass = 1,
    kBiquadLowPass = 2,
    kBiquadHighShelf = 3,
    kBiquadLowShelf = 4,
    kBiquadBandPassSkirt = 5,
    kBiquadBandPassPeak = 6,
    kBiquadNotch = 7,
    kBiquadAllPass = 8,
    kBiquadNyquistPeaking = 9,
    kBiquadNyquistBandPass = 10,
    kBiquadNyquistBandStop = 11,
    kBiquadLowPassDoubleRate = 12,
    kBiquadFirstOrderHighPass = 13,
    kBiquadFirstOrderLowPass = 14,
    kBiquadFirstOrderLowPassDoubleRate = 15,
    kBiquadUnity = 16,
    kBiquadMatchedPeaking = 17,
    kBiquadMatchedHighPass = 18,
    kBiquadMatchedLowPass = 19,
    kBiquadMatchedBandPass = 20,
    kBiquadGain = 21,
};

// Coefficient order inside raw, snapshot and norm.
enum BiquadCoefficient
{
    kA0 = 0,
    kA1,
    kA2,
    kB0,
    kB1,
    kB2,
    kBiquadCoefficientCount
};

// A plain record without owned memory; every call runs on the caller's thread. The snapshot lets a display thread draw
// one consistent curve while the audio thread redesigns the section.
struct Biquad
{
    using Coefficients = std::array<double, kBiquadCoefficientCount>;

    // Added at the input and at the output of every step to keep the recursion out of subnormal numbers.
    static constexpr double kAntiDenormal = 1e-24;

    double x1 = 0.0; // inputs, stored with the offset already added
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    Coefficients raw{};      // as designed, before normalisation
    Coefficients snapshot{}; // taken by MagnitudeDb with a negative frequency; the only set it evaluates
    Coefficients norm{};     // raw divided by a0; the only set the step reads
    std::int32_t type = 0;

    // Clears history and every coefficient set (a0 too: a reset section outputs only the offset).
    void Reset();

    // Recomputes raw and norm for a type (BiquadType); frequency and sampleRate in Hz, gainDb in dB. History stays.
    void Design(std::int32_t sectionType, double frequency, double gainDb, double q, double sampleRate);

    // One sample through the section, Direct Form I. The terms of the history come first, so that in a cascade a
    // sample waits for the previous section only for one multiply-add.
    double Process(double x)
    {
        const double history = norm[kB1] * x1 + norm[kB2] * x2 - norm[kA1] * y1 - norm[kA2] * y2 + kAntiDenormal +
                               norm[kB0] * kAntiDenormal;
        const double y = norm[kB0] * x + history;
        x2 = x1;
        x1 = x + kAntiDenormal;
        y2 = y1;
        y1 = y;
        return y;
    }

    // The step every owner calls: the double-rate types run the section twice per sample.
    double ProcessStage(double x)
    {
        if (type == kBiquadLowPassDoubleRate || type == kBiquadFirstOrderLowPassDoubleRate) [[unlikely]]
            return ProcessDoubleRate(x);
        return Process(x);
    }

    // Type 12 filters the zero-stuffed input and type 15 the repeated input at twice the rate, keeping one output.
    double ProcessDoubleRate(double x);

    // Copies raw, norm and type; history and snapshot stay.
    void CopyCoefficients(const Biquad& source)
    {
        raw = source.raw;
        norm = source.norm;
        type = source.type;
    }

    // Magnitude in dB of the snapshot at a frequency (Hz). A negative frequency first takes the snapshot from raw, then
    // evaluates at its absolute value. Display thread.
    double MagnitudeDb(double frequency, double sampleRate);

    // Bandwidth factor of the prescribed-Nyquist-gain designs for a normalised frequency f / fs.
    static double BandwidthFactor(double normalisedFrequency);
};
