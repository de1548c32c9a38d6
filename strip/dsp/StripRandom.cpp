// The channel strip's process-wide pseudo-random source: integers 0..32767, shared by every instance, lock-free.
#include "strip/dsp/StripRandom.h"

#include <atomic>
#include <ctime>

namespace
{

// 64-bit linear congruential step (Knuth's MMIX constants); its top bits have the longest periods, so the draw is
// taken from there.
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
constexpr int kDrawShift = 64 - 15; // 15 bits: 0..32767
constexpr std::uint64_t kMillisecondsPerSecond = 1000;

std::uint64_t Step(std::uint64_t state)
{
    return state * kMultiplier + kIncrement;
}

// Relaxed loads and stores: no ordering is needed, only untorn values; a plain store instead of a read-modify-write
// keeps the draw free of locked instructions.
std::atomic<std::uint64_t> state{static_cast<std::uint64_t>(std::time(nullptr)) * kMillisecondsPerSecond};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

} // namespace

void StripRandom::Seed(std::uint64_t seed) noexcept
{
    state.store(seed, std::memory_order_relaxed);
}

int StripRandom::Next() noexcept
{
    const std::uint64_t next = Step(state.load(std::memory_order_relaxed));
    state.store(next, std::memory_order_relaxed);
    return static_cast<int>(next >> kDrawShift);
}
