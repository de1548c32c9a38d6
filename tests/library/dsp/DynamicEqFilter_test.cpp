// DynamicEqFilter: a sine through each section type measures as the cookbook section of the same gain.
#include "library/dsp/Biquad.h"
#include "library/dsp/DynamicEqFilter.h"
#include "tests/library/dsp/Measure.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace
{

// Compares the gain of a sine run through DynamicEqFilter with the response of a Biquad designed
// for the same type, frequency, gain and Q. A second test checks that history and coefficients can
// move separately.
constexpr double kFs = 48000.0;

DynamicEqFilter Prepared(double sectionType, double f0, double q)
{
    // The angle is in radians per sample: 3000 Hz at 48 kHz gives 2 pi / 16, about 0.393.
    const double w0 = 2.0 * std::numbers::pi * f0 / kFs;
    DynamicEqFilter f;
    f.sampleRate = kFs;
    f.alpha = std::sin(w0) / (2.0 * q);
    f.cosW0 = std::cos(w0);
    f.sectionType = sectionType;
    return f;
}

TEST(DynamicEqFilter, MeasuresAsTheCookbookSectionOfItsGain)
{
    const struct
    {
        double sectionType;
        std::int32_t biquadType;
    } rows[] = {{DynamicEqFilter::kLowShelf, kBiquadLowShelf},
                {DynamicEqFilter::kBell, kBiquadPeaking},
                {DynamicEqFilter::kHighShelf, kBiquadHighShelf}};
    for (const auto& row : rows)
        for (double gainDb : {-12.0, 0.0, 7.0})
        {
            // A new filter for each gain keeps history from the previous case out of the
            // measurement.
            DynamicEqFilter f = Prepared(row.sectionType, 3000, 1.2);
            // The filter takes a linear gain, the Biquad takes dB: 7 dB is about 2.24.
            const double g = std::pow(10.0, gainDb / 20.0);
            Biquad reference;
            reference.Reset();
            reference.Design(row.biquadType, 3000, gainDb, 1.2, kFs);
            for (double hz : {100.0, 1500.0, 3000.0, 8000.0, 16000.0})
            {
                const double measured =
                    measure::SineGainDb([&](double x) { return f.UpdateAndProcess(x, g, true); }, hz, kFs, 4800, 48000);
                // The negative frequency makes the Biquad take a snapshot of its design before
                // reading it at hz.
                EXPECT_NEAR(measured, reference.MagnitudeDb(-hz, kFs), 0.01)
                    << "type " << row.sectionType << " " << gainDb << " dB at " << hz << " Hz";
            }
        }
}

TEST(DynamicEqFilter, WithoutTheProcessFlagOnlyTheCoefficientsMove)
{
    DynamicEqFilter f = Prepared(DynamicEqFilter::kBell, 1000, 1.0);
    f.UpdateAndProcess(0.5, 2.0, true);
    const double x1 = f.x1;
    const double y1 = f.y1;
    const double b0 = f.coef[0];
    // The gain goes from 2 to 4 so that the coefficients have a reason to change, while the input
    // 0.7 must not enter the history.
    EXPECT_EQ(f.UpdateAndProcess(0.7, 4.0, false), 0.0);
    EXPECT_EQ(f.x1, x1);
    EXPECT_EQ(f.y1, y1);
    EXPECT_NE(f.coef[0], b0);
}

} // namespace
