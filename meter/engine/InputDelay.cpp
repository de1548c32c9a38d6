// Set-up of the meter input delay.
#include "meter/engine/InputDelay.h"

#include <algorithm>

void InputDelay::Prepare(int capacity)
{
    line_.assign(static_cast<std::size_t>(std::max(0, capacity)), 0.0);
    delay_ = std::min(delay_, Capacity());
    position_ = 0;
}

void InputDelay::Setup(int samples)
{
    delay_ = std::clamp(samples, 0, Capacity());
    // Clearing the first delay_ slots is enough, since both process calls wrap there and read
    // nothing beyond until the next Setup.
    std::fill_n(line_.begin(), delay_, 0.0);
    position_ = 0;
}
