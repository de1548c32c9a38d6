// The channel strip's process-wide pseudo-random source: integers 0..32767, shared by every instance, lock-free.
#pragma once

#include <cstdint>

// One generator for the whole process: the saturation's fluctuation, the analog noise and the equalisers' component
// tolerances of every channel-strip instance draw from it. It is the plug-in's own, so the host's std::rand sequence
// is never disturbed, and it takes no lock: instances on different audio threads may draw at once. Two draws that
// race may then return the same value, which costs nothing for noise and tolerances, but the state never tears.
class StripRandom
{
public:
    static constexpr int kMax = 32767;

    // Any thread: restarts the sequence. Loading the library seeds it with the calendar time in seconds times 1000;
    // each channel-strip construction seeds it again with the processor clock.
    static void Seed(std::uint64_t seed) noexcept;
    // Audio thread (or any): the next integer, uniform over 0..kMax.
    static int Next() noexcept;
    // Audio thread (or any): the next draw divided by kMax, uniform over 0..1.
    static double Unit() noexcept { return Next() * (1.0 / kMax); }
};
