// The crossfading delay: exact at its first length, and a later length reached through blends of the two taps.
#include "strip/dsp/CrossfadeDelay.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

TEST(CrossfadeDelay, DelaysByItsFirstLengthExactly)
{
    CrossfadeDelay d;
    d.Init(200, 64);
    d.SetTargetLength(37);
    for (int i = 0; i < 1000; ++i)
    {
        const double x = 0.001 * i * i + 1.0;
        const double y = d.Process(x);
        const int j = i - 37;
        ASSERT_EQ(y, j < 0 ? 0.0 : 0.001 * j * j + 1.0) << i;
    }
}

// On a ramp a blend of two taps lies between their values and never jumps by the whole change; the line then holds
// the new length.
TEST(CrossfadeDelay, ALengthChangeBlendsIntoTheNewLength)
{
    for (int to : {5, 150})
    {
        CrossfadeDelay d;
        d.Init(200, 64);
        d.SetTargetLength(40);
        int i = 0;
        for (; i < 500; ++i) d.Process(i);
        d.SetTargetLength(to);
        double last = d.Process(i++);
        EXPECT_EQ(last, 499 - 39);
        for (; i < 4000; ++i)
        {
            const double y = d.Process(i);
            ASSERT_GE(y, i - 200) << to << " " << i;
            ASSERT_LE(y, i - 1) << to << " " << i;
            ASSERT_LE(std::abs(y - last), 1.0 + 0.5 * std::abs(to - 40)) << "a click: " << to << " " << i;
            last = y;
        }
        EXPECT_NEAR(last, 3999 - to, 1e-9) << to; // the blend of two equal taps rounds
    }
}

} // namespace
