// Level conversions of the meter engine, with -144 dB standing for silence.
#pragma once

#include <cmath>

// 20 / ln 10 and ln 10 / 20: dB = ln(level) × kDbPerNeper, level = exp(dB × kNeperPerDb).
constexpr double kDbPerNeper = 8.685889638065037;
constexpr double kNeperPerDb = 0.11512925464970228;
constexpr double kSilenceDb = -144.0;

// Linear gain of a level in dB; at or below -144 dB the gain is 0.
inline double DbToGain(double db)
{
    return db > kSilenceDb ? std::exp(db * kNeperPerDb) : 0.0;
}

// The factor by which a reading with a calibration offset in dB is scaled: 10^(-offset/20), 0 when -offset ≤ -144.
inline double OffsetGain(double offsetDb)
{
    return DbToGain(-offsetDb);
}
