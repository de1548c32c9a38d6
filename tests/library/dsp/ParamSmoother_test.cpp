// ParamSmoother: the one-pole path in each smoothing domain, and when it reports that it has settled.
#include "library/dsp/ParamSmoother.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

TEST(ParamSmoother, FollowsTheOnePolePathInItsDomain)
{
    // After n steps from s0 toward x the distance in the smoothing domain is (s0 - x) a^n.
    const double a = 0.99;
    const struct
    {
        std::int32_t mode;
        double start;
        double target;
        double (*toDomain)(double);
        double (*fromDomain)(double);
    } rows[] = {
        {ParamSmoother::kLinear, 100.0, 2000.0, [](double v) { return v; }, [](double v) { return v; }},
        {ParamSmoother::kLog, 100.0, 2000.0, [](double v) { return std::log10(v); },
         [](double v) { return std::pow(10.0, v); }},
        {ParamSmoother::kDecibel, -30.0, 6.0, [](double v) { return std::pow(10.0, v / 20.0); },
         [](double v) { return 20.0 * std::log10(v); }},
    };
    for (const auto& row : rows)
    {
        ParamSmoother s;
        s.mode = row.mode;
        s.feedback = a;
        s.feedIn = 1.0 - a;
        s.Jump(row.start);
        double value = 0.0;
        for (int n = 1; n <= 300; ++n)
        {
            value = s.Next(row.target);
            const double d0 = row.toDomain(row.start) - row.toDomain(row.target);
            const double expected = row.fromDomain(row.toDomain(row.target) + d0 * std::pow(a, n));
            ASSERT_NEAR(value, expected, 1e-9 * std::abs(expected)) << "mode " << row.mode << " step " << n;
        }
    }
}

TEST(ParamSmoother, StopsMovingWithinItsThreshold)
{
    ParamSmoother s;
    s.threshold = 0.1;
    s.SetTimeConstant(0.01, 48000.0);
    s.Jump(0.0);
    int steps = 0;
    do
    {
        s.Next(1000.0);
        ++steps;
    } while (s.moving && steps < 100000);
    // 1000 a^n < 0.1 first at n = ceil(ln(1e-4) / ln a), a = exp(-1 / 480).
    EXPECT_EQ(steps, static_cast<int>(std::ceil(std::log(1e-4) * -480.0)));
    EXPECT_LT(std::abs(s.state - 1000.0), 0.1);
    // An instant smoother lands at once.
    ParamSmoother instant;
    instant.threshold = 1e-9;
    instant.SetTimeConstant(0.0, 48000.0);
    EXPECT_EQ(instant.Next(42.0), 42.0);
    EXPECT_FALSE(instant.moving);
}

} // namespace
