// The processing settings of the tilt equaliser, in the units of its parameters.
#pragma once

#include <cstdint>

enum TiltFilterMode : std::int32_t
{
    kFilterLinearPhase = 0,  // "LP": FIR, linear phase
    kFilterMinimumPhase = 1, // "NP": FIR, minimum phase
    kFilterZeroLatency = 2,  // "ZD": four shelves, no latency
};

// Channel Mode (which signal is filtered) and Monitor Mode (which signal is heard) share these values.
enum TiltChannelMode : std::int32_t
{
    kChannelStereo = 0,
    kChannelLeft = 1,
    kChannelRight = 2,
    kChannelMid = 3,
    kChannelSide = 4,
};

struct TiltSettings
{
    std::int32_t quality = 0;                     // "Quality": 0 "Low", 1 "Eco", 2 "Medium", 3 "High", 4 "Max"
    double slope = 50.0;                          // "Slope", %: 0, 50 and 100 tilt by -6, 0 and +6 dB per octave
    double centreFrequency = 1000.0;              // "Center Frequency", Hz
    bool clipProtection = true;                   // "Clip Protection": output held within +-0.99
    bool unitGain = false;                        // "Unit Gain": FIR output divided by the kernel's mean gain
    bool limitSpectrum = false;                   // "Limit Spectrum": no bin gain above 1
    std::int32_t channelMode = kChannelStereo;    // "Channel Mode"
    std::int32_t monitorMode = kChannelStereo;    // "Monitor Mode"
    double mix = 100.0;                           // "Mix", %
    double gain = 0.0;                            // "Gain", dB
    std::int32_t filterMode = kFilterLinearPhase; // "Filter Mode"
    bool bypass = false;                          // "ByPass": fades to the dry signal

    bool operator==(const TiltSettings&) const = default;
};
