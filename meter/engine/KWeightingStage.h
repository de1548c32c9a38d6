// One second-order section of the loudness pre-filter, designed from its analog prototype at any sample rate.
#pragma once

namespace meter
{

class KWeightingStage
{
public:
    // Added to each stage's input and output to keep the recursion out of subnormal numbers.
    static constexpr double kDenormalGuard = 1e-25;

    // Prototype H(s) = (Vh·s² + Vb·s/Q + c) / (s² + s/Q + 1), s normalised to the corner f0 in Hz: gain c at DC and Vh
    // at high frequencies. Mapped by the bilinear transform with the corner prewarped (K = tan(π·f0/fs)); clears the
    // history. Set-up thread.
    void Setup(double f0, double vb, double c, double vh, double q, double sampleRate);
    // Both stages of the BS.1770 pre-filter (a +4 dB shelf near 1.7 kHz, then a high-pass near 38 Hz).
    void SetupShelf(double sampleRate);
    void SetupHighPass(double sampleRate);

    // One sample, direct form I (audio thread).
    double Process(double in)
    {
        const double x = in + kDenormalGuard;
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_ + kDenormalGuard;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

    void Reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }

    double B0() const { return b0_; }
    double B1() const { return b1_; }
    double B2() const { return b2_; }
    double A1() const { return a1_; }
    double A2() const { return a2_; }

private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

} // namespace meter
