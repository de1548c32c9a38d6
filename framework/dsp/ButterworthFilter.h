// One channel of a Butterworth design, run as a cascade of direct-form-II sections.
#pragma once

#include "framework/dsp/ButterworthDesign.h"

#include <array>
#include <complex>

class ButterworthFilter
{
public:
    // Designs for new settings (see ButterworthDesign::Design); the state stays. Allocates nothing, so the audio thread
    // may call it between samples.
    void Setup(ButterworthKind kind, double sampleRate, int order, double frequency, double widthHz = 0.0,
               double gainDb = 0.0)
    {
        design_.Design(kind, sampleRate, order, frequency, widthHz, gainDb);
    }

    // Clears the state; the design stays.
    void Reset() { state_ = {}; }

    // One sample through every section. Audio thread. The state terms come first, so that a sample waits for the
    // previous section only for one multiply-add.
    double Process(double x)
    {
        double y = x;
        for (int i = 0; i < design_.sectionCount; ++i)
        {
            const ButterworthSection& s = design_.sections[i];
            State& st = state_[i];
            const double feedback = kAntiDenormal - s.a1 * st.w1 - s.a2 * st.w2;
            const double rest = s.b0 * feedback + s.b1 * st.w1 + s.b2 * st.w2;
            const double w = y + feedback;
            y = s.b0 * y + rest; // b0 w + b1 w1 + b2 w2
            st.w2 = st.w1;
            st.w1 = w;
        }
        return y;
    }

    // Complex response at f / fs of the current design.
    std::complex<double> Response(double normalisedFrequency) const { return design_.Response(normalisedFrequency); }

    const ButterworthDesign& Design() const { return design_; }

private:
    // Keeps the recursion out of subnormal numbers when the input falls silent.
    static constexpr double kAntiDenormal = 1e-24;

    struct State
    {
        double w1 = 0.0;
        double w2 = 0.0;
    };

    ButterworthDesign design_;
    std::array<State, ButterworthDesign::kMaxSections> state_{};
};
