// Power-of-two FFT plans, complex and real, with the twiddles computed once when the plan is made.
#pragma once

#include <complex>
#include <vector>

// Complex transform of a fixed power-of-two size (radix-4 Stockham passes, natural order in and out).
// Forward: X[k] = sum x[m] e^(-2 pi i k m / N). Inverse: the same with e^(+2 pi i k m / N), unscaled.
// in and out may be the same array. A plan keeps one scratch array, so one plan serves one thread at a time.
class Fft
{
public:
    Fft() = default;
    explicit Fft(int size) { prepare(size); }

    // Set-up (allocates): size is a power of two, at least 1.
    void prepare(int size);
    int size() const { return size_; }

    // No allocation; any thread that owns the plan.
    void forward(const std::complex<double>* in, std::complex<double>* out) const;
    void inverse(const std::complex<double>* in, std::complex<double>* out) const;

    // One pass of the plan.
    struct Pass
    {
        int length;   // sub-transform length n that this pass splits
        int stride;   // s: number of interleaved sub-transforms
        int radix;    // 4, or 2 for the last pass of an odd power of two
        int twiddles; // offset of this pass's table in twiddles_
    };

private:
    friend class RealFft;

    // Arrays of interleaved (re, im) doubles.
    void run(const double* in, double* out, bool inverse) const;

    int size_ = 0;
    std::vector<Pass> passes_;
    // Per radix-4 pass and per p: w^p, w^2p, w^3p, each stored as (re, re, -im, im), the form a product needs.
    std::vector<double> twiddles_;
    mutable std::vector<double> scratch_;
};

// Real transform of a fixed even power-of-two size n through a complex transform of n/2.
// Forward: n reals to the n/2 + 1 bins X[0..n/2]. Inverse: those bins (the rest follows by symmetry)
// to n reals, unscaled (n times the input of the forward transform). Imaginary parts of X[0] and X[n/2]
// are ignored by the inverse. The real and complex arrays may share memory of n + 2 doubles.
class RealFft
{
public:
    RealFft() = default;
    explicit RealFft(int size) { prepare(size); }

    // Set-up (allocates): size is a power of two, at least 2.
    void prepare(int size);
    int size() const { return size_; }

    // No allocation; any thread that owns the plan.
    void forward(const double* in, std::complex<double>* out) const;
    void inverse(const std::complex<double>* in, double* out) const;

    // Filtering in the packed form, for fast convolution. The packed spectrum of n reals is the transform of
    // n/2 complex values (the reals taken in pairs), n/2 values; filtering there skips the twist into bins and
    // back. Doubles a kernel takes in the layout of prepareKernel:
    int kernelDoubles() const { return 2 * (size_ / 2 + 1); }
    // No allocation: n reals to their packed spectrum, and the way back (unscaled: n times the signal).
    void forwardPacked(const double* in, std::complex<double>* packed) const;
    void inversePacked(const std::complex<double>* packed, double* out) const;
    // No allocation: bins X[0..n/2] of a real kernel times scale, laid out for multiplyPacked.
    void prepareKernel(const std::complex<double>* bins, double scale, double* kernel) const;
    // No allocation: the packed spectrum of a signal becomes that of the signal filtered by the kernel (the
    // product of the bins, with the twists on either side), in place.
    void multiplyPacked(std::complex<double>* packed, const double* kernel) const;

private:
    int size_ = 0;
    Fft half_;
    std::vector<double> twist_; // e^(-2 pi i k / n) as (re, re, -im, im), k = 0..n/4
};
