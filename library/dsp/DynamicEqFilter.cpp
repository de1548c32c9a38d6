// Dynamic equaliser section: the audio-EQ cookbook shelves and bell (R. Bristow-Johnson) from a linear gain.
#include "library/dsp/DynamicEqFilter.h"

#include <cmath>

double DynamicEqFilter::UpdateAndProcess(double x, double g, bool process)
{
    const double a = std::sqrt(g); // 10^(dB / 40)
    const double twoSqrtAAlpha = 2.0 * std::sqrt(a) * alpha;
    const double c = cosW0;
    enum
    {
        kB0,
        kB1,
        kB2,
        kA0,
        kA1,
        kA2
    };
    if (sectionType == kLowShelf)
    {
        coef[kB0] = a * ((a + 1.0) - (a - 1.0) * c + twoSqrtAAlpha);
        coef[kB1] = 2.0 * a * ((a - 1.0) - (a + 1.0) * c);
        coef[kB2] = a * ((a + 1.0) - (a - 1.0) * c - twoSqrtAAlpha);
        coef[kA0] = (a + 1.0) + (a - 1.0) * c + twoSqrtAAlpha;
        coef[kA1] = -2.0 * ((a - 1.0) + (a + 1.0) * c);
        coef[kA2] = (a + 1.0) + (a - 1.0) * c - twoSqrtAAlpha;
    }
    else if (sectionType == kBell)
    {
        coef[kB0] = 1.0 + alpha * a;
        coef[kB1] = -2.0 * c;
        coef[kB2] = 1.0 - alpha * a;
        coef[kA0] = 1.0 + alpha / a;
        coef[kA1] = -2.0 * c;
        coef[kA2] = 1.0 - alpha / a;
    }
    else if (sectionType == kHighShelf)
    {
        coef[kB0] = a * ((a + 1.0) + (a - 1.0) * c + twoSqrtAAlpha);
        coef[kB1] = -2.0 * a * ((a - 1.0) + (a + 1.0) * c);
        coef[kB2] = a * ((a + 1.0) + (a - 1.0) * c - twoSqrtAAlpha);
        coef[kA0] = (a + 1.0) - (a - 1.0) * c + twoSqrtAAlpha;
        coef[kA1] = 2.0 * ((a - 1.0) - (a + 1.0) * c);
        coef[kA2] = (a + 1.0) - (a - 1.0) * c - twoSqrtAAlpha;
    }
    return process ? Process(x) : 0.0;
}
