// Radix-4 Stockham FFT on pairs of doubles, and the real transform built on a half-size complex one.
#include "framework/dsp/Fft.h"

#include "framework/dsp/CpuFeatures.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <numbers>

// The 256-bit helpers below are always inlined into the passes, so no value of that type crosses a call and
// the compiler's note on its calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{

// One complex value (re, im) in a 128-bit register. The kernels are built twice, for plain x86-64 and for
// processors with AVX2 and FMA (three-operand forms and fused products, about twice as fast); each call takes
// the one the processor can run.
#define FFT_WIDE __attribute__((target("avx2,fma")))
#define FFT_INLINE [[gnu::always_inline]] inline

using V2 = double __attribute__((vector_size(16)));
// Two complex values side by side: neighbouring sub-transforms, or neighbouring butterflies of the first pass.
using V4 = double __attribute__((vector_size(32)));

FFT_INLINE V2 load(const double* p)
{
    V2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

FFT_INLINE void store(double* p, V2 v)
{
    std::memcpy(p, &v, sizeof v);
}

FFT_INLINE V4 load4(const double* p)
{
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

FFT_INLINE void store4(double* p, V4 v)
{
    std::memcpy(p, &v, sizeof v);
}

FFT_INLINE V2 swapped(V2 a)
{
    return __builtin_shufflevector(a, a, 1, 0);
}

FFT_INLINE V4 swapped(V4 a)
{
    return __builtin_shufflevector(a, a, 1, 0, 3, 2);
}

FFT_INLINE V4 twice(V2 a)
{
    return __builtin_shufflevector(a, a, 0, 1, 0, 1);
}

FFT_INLINE V4 join(V2 low, V2 high)
{
    return __builtin_shufflevector(low, high, 0, 1, 2, 3);
}

// The two complex values of a pair in the other order.
FFT_INLINE V4 reversed(V4 a)
{
    return __builtin_shufflevector(a, a, 2, 3, 0, 1);
}

// a x w with w given as (re, re) and (-im, im); the inverse uses the conjugate of w.
template <bool Inverse, typename V> FFT_INLINE V times(V a, V re, V im)
{
    if constexpr (Inverse)
        return a * re - swapped(a) * im;
    else
        return a * re + swapped(a) * im;
}

constexpr int kTwiddleDoubles = 4; // (re, re, -im, im)

void storeTwiddle(double* w, double angle)
{
    const double re = std::cos(angle);
    const double im = std::sin(angle);
    w[0] = re;
    w[1] = re;
    w[2] = -im;
    w[3] = im;
}

// One radix-4 butterfly on V (one or two complex values); w holds the three twiddles, or null for p = 0.
template <bool Inverse, typename V>
FFT_INLINE void butterfly(V a, V b, V c, V d, const V* w, V rotate, double* y, std::ptrdiff_t step)
{
    const V apc = a + c;
    const V amc = a - c;
    const V bpd = b + d;
    const V jbmd = swapped(b - d) * rotate;
    if constexpr (sizeof(V) == 16)
    {
        store(y, apc + bpd);
        store(y + step, w ? times<Inverse>(amc - jbmd, w[0], w[1]) : amc - jbmd);
        store(y + 2 * step, w ? times<Inverse>(apc - bpd, w[2], w[3]) : apc - bpd);
        store(y + 3 * step, w ? times<Inverse>(amc + jbmd, w[4], w[5]) : amc + jbmd);
    }
    else
    {
        store4(y, apc + bpd);
        store4(y + step, w ? times<Inverse>(amc - jbmd, w[0], w[1]) : amc - jbmd);
        store4(y + 2 * step, w ? times<Inverse>(apc - bpd, w[2], w[3]) : apc - bpd);
        store4(y + 3 * step, w ? times<Inverse>(amc + jbmd, w[4], w[5]) : amc + jbmd);
    }
}

// Splits `stride` interleaved transforms of length n into four of length n/4 each (decimation in frequency):
// x[q + s(p + k m)] -> y[q + s(4p + k)], m = n/4.
template <bool Inverse> FFT_INLINE void radix4(const double* x, double* y, int n, int s, const double* tw)
{
    const int m = n / 4;
    const std::ptrdiff_t quarter = 2 * std::ptrdiff_t{s} * m;
    const std::ptrdiff_t step = 2 * std::ptrdiff_t{s};
    if (s == 1)
    {
        // Swapped b - d times this is i (b - d) forward and -i (b - d) inverse.
        const V2 rotate = Inverse ? V2{1.0, -1.0} : V2{-1.0, 1.0};
        // Two neighbouring butterflies share the arithmetic of one 256-bit step; their outputs lie four values
        // apart, so each result goes out in two halves. Their twiddles at p = 0 are exactly 1.
        const V4 rotate4 = twice(rotate);
        int p = 0;
        for (; p + 2 <= m; p += 2)
        {
            const double* t0 = tw + 3 * kTwiddleDoubles * p;
            const double* t1 = t0 + 3 * kTwiddleDoubles;
            V4 w[6];
            for (int j = 0; j < 6; ++j) w[j] = __builtin_shufflevector(load(t0 + 2 * j), load(t1 + 2 * j), 0, 1, 2, 3);
            const double* xp = x + 2 * p;
            const V4 a = load4(xp), b = load4(xp + quarter), c = load4(xp + 2 * quarter), d = load4(xp + 3 * quarter);
            const V4 apc = a + c, amc = a - c, bpd = b + d;
            const V4 jbmd = swapped(b - d) * rotate4;
            const V4 r[4] = {apc + bpd, times<Inverse>(amc - jbmd, w[0], w[1]), times<Inverse>(apc - bpd, w[2], w[3]),
                             times<Inverse>(amc + jbmd, w[4], w[5])};
            double* yp = y + 8 * p;
            for (int k = 0; k < 4; ++k)
            {
                store(yp + 2 * k, __builtin_shufflevector(r[k], r[k], 0, 1));
                store(yp + 8 + 2 * k, __builtin_shufflevector(r[k], r[k], 2, 3));
            }
        }
        for (; p < m; ++p)
        {
            const double* t = tw + 3 * kTwiddleDoubles * p;
            const V2 w[6] = {load(t), load(t + 2), load(t + 4), load(t + 6), load(t + 8), load(t + 10)};
            const double* xp = x + 2 * p;
            butterfly<Inverse, V2>(load(xp), load(xp + quarter), load(xp + 2 * quarter), load(xp + 3 * quarter), w,
                                   rotate, y + 8 * p, step);
        }
        return;
    }
    const V4 rotate = Inverse ? V4{1.0, -1.0, 1.0, -1.0} : V4{-1.0, 1.0, -1.0, 1.0};
    for (int p = 0; p < m; ++p)
    {
        const double* t = tw + 3 * kTwiddleDoubles * p;
        const V4 w[6] = {twice(load(t)),     twice(load(t + 2)), twice(load(t + 4)),
                         twice(load(t + 6)), twice(load(t + 8)), twice(load(t + 10))};
        const double* xp = x + 2 * std::ptrdiff_t{s} * p;
        double* yp = y + 8 * std::ptrdiff_t{s} * p;
        for (std::ptrdiff_t q = 0; q < step; q += 4)
            butterfly<Inverse, V4>(load4(xp + q), load4(xp + q + quarter), load4(xp + q + 2 * quarter),
                                   load4(xp + q + 3 * quarter), p == 0 ? nullptr : w, rotate, yp + q, step);
    }
}

// The last pass of an odd power of two: `stride` transforms of length 2.
FFT_INLINE void radix2(const double* x, double* y, int s)
{
    for (int q = 0; q < 2 * s; q += 2)
    {
        const V2 a = load(x + q);
        const V2 b = load(x + q + 2 * s);
        store(y + q, a + b);
        store(y + q + 2 * s, a - b);
    }
}

// Passes alternate between out and scratch and end in out; an odd count starts in out, so an in-place call
// first moves the input aside.
template <bool Inverse>
FFT_INLINE void runPasses(const Fft::Pass* passes, int count, const double* twiddles, std::size_t doubles,
                          const double* in, double* out, double* scratch)
{
    if (count == 0)
    {
        if (in != out) std::copy_n(in, doubles, out);
        return;
    }
    const double* source = in;
    if (count % 2 == 1 && in == out)
    {
        std::copy_n(in, doubles, scratch);
        source = scratch;
    }
    for (int i = 0; i < count; ++i)
    {
        double* target = (count - 1 - i) % 2 == 0 ? out : scratch;
        const Fft::Pass& pass = passes[i];
        if (pass.radix == 4)
            radix4<Inverse>(source, target, pass.length, pass.stride, twiddles + pass.twiddles);
        else
            radix2(source, target, pass.stride);
        source = target;
    }
}

using PassesFunction = void (*)(const Fft::Pass*, int, const double*, std::size_t, const double*, double*, double*);

template <bool Inverse>
void passesBase(const Fft::Pass* passes, int count, const double* twiddles, std::size_t doubles, const double* in,
                double* out, double* scratch)
{
    runPasses<Inverse>(passes, count, twiddles, doubles, in, out, scratch);
}

template <bool Inverse>
FFT_WIDE void passesWide(const Fft::Pass* passes, int count, const double* twiddles, std::size_t doubles,
                         const double* in, double* out, double* scratch)
{
    runPasses<Inverse>(passes, count, twiddles, doubles, in, out, scratch);
}

// The twist between the half-size complex transform and the real spectrum, one pair of bins (k, h - k) per step;
// w holds W^k as (re, re, -im, im).
template <int> FFT_INLINE void twistForward(double* x, const double* w, int h)
{
    const V2 conj = {1.0, -1.0};
    const V2 half = {0.5, 0.5};
    const V2 rotate = {0.5, -0.5};
    int k = 1;
    // Bins k, k + 1 and their partners h - k, h - k - 1 at once; the partners come reversed.
    for (; 2 * (k + 1) <= h; k += 2)
    {
        const V4 a = load4(x + 2 * k);
        const V4 b = reversed(load4(x + 2 * (h - k - 1))) * twice(conj);
        const V4 e = twice(half) * (a + b);
        const V4 o = swapped(a - b) * twice(rotate);
        const double* t = w + kTwiddleDoubles * k;
        const V4 tw =
            times<false>(o, join(load(t), load(t + kTwiddleDoubles)), join(load(t + 2), load(t + kTwiddleDoubles + 2)));
        store4(x + 2 * k, e + tw);
        store4(x + 2 * (h - k - 1), reversed((e - tw) * twice(conj)));
    }
    for (; 2 * k <= h; ++k)
    {
        const int j = h - k;
        const V2 a = load(x + 2 * k);
        const V2 b = load(x + 2 * j) * conj;
        const V2 e = half * (a + b);
        const V2 o = swapped(a - b) * rotate; // (Z[k] - conj Z[j]) / 2i
        const V2 t = times<false>(o, load(w + kTwiddleDoubles * k), load(w + kTwiddleDoubles * k + 2));
        store(x + 2 * k, e + t);
        store(x + 2 * j, (e - t) * conj);
    }
}

template <int> FFT_INLINE void twistInverse(const double* x, double* out, const double* w, int h)
{
    const V2 conj = {1.0, -1.0};
    const V2 up = {-1.0, 1.0};
    int k = 1;
    for (; 2 * (k + 1) <= h; k += 2)
    {
        const V4 a = load4(x + 2 * k);
        const V4 b = reversed(load4(x + 2 * (h - k - 1))) * twice(conj);
        const V4 sum = a + b;
        const double* t = w + kTwiddleDoubles * k;
        const V4 d = times<true>(a - b, join(load(t), load(t + kTwiddleDoubles)),
                                 join(load(t + 2), load(t + kTwiddleDoubles + 2)));
        store4(out + 2 * k, sum + swapped(d) * twice(up));
        store4(out + 2 * (h - k - 1), reversed(sum * twice(conj) + swapped(d)));
    }
    for (; 2 * k <= h; ++k)
    {
        const int j = h - k;
        const V2 a = load(x + 2 * k);
        const V2 b = load(x + 2 * j) * conj;
        const V2 sum = a + b;
        const V2 d = times<true>(a - b, load(w + kTwiddleDoubles * k), load(w + kTwiddleDoubles * k + 2));
        store(out + 2 * k, sum + swapped(d) * up);   // sum + i d
        store(out + 2 * j, sum * conj + swapped(d)); // conj sum + i conj d
    }
}

void twistForwardBase(double* x, const double* w, int h)
{
    twistForward<0>(x, w, h);
}
FFT_WIDE void twistForwardWide(double* x, const double* w, int h)
{
    twistForward<1>(x, w, h);
}
void twistInverseBase(const double* x, double* out, const double* w, int h)
{
    twistInverse<0>(x, out, w, h);
}
FFT_WIDE void twistInverseWide(const double* x, double* out, const double* w, int h)
{
    twistInverse<1>(x, out, w, h);
}

// Packed filtering, one pair of bins (k, h - k) per step as forward twist, products and inverse twist. The
// kernel holds the bins H[0..h] as (re, im) pairs; the partner bin enters as conj H[h - k].
template <int> FFT_INLINE void filterPacked(double* z, const double* kernel, const double* w, int h)
{
    const V2 conj = {1.0, -1.0};
    const V2 half = {0.5, 0.5};
    const V2 rotate = {0.5, -0.5};
    const V2 up = {-1.0, 1.0};
    {
        // Bins 0 and h are real: X[0] = Re Z[0] + Im Z[0], X[h] = Re Z[0] - Im Z[0].
        const double y0 = (z[0] + z[1]) * kernel[0];
        const double yh = (z[0] - z[1]) * kernel[2 * h];
        z[0] = y0 + yh;
        z[1] = y0 - yh;
    }
    // v x H for H given as (re, im) pairs.
    const auto byBins = [](auto v, auto bins)
    {
        using V = decltype(v);
        if constexpr (sizeof(V) == 16)
            return v * __builtin_shufflevector(bins, bins, 0, 0) +
                   swapped(v) * __builtin_shufflevector(bins, bins, 1, 1) * V{-1.0, 1.0};
        else
            return v * __builtin_shufflevector(bins, bins, 0, 0, 2, 2) +
                   swapped(v) * __builtin_shufflevector(bins, bins, 1, 1, 3, 3) * V{-1.0, 1.0, -1.0, 1.0};
    };
    int k = 1;
    for (; 2 * (k + 1) <= h; k += 2)
    {
        const V4 a = load4(z + 2 * k);
        const V4 b = reversed(load4(z + 2 * (h - k - 1))) * twice(conj);
        const V4 e = twice(half) * (a + b);
        const V4 o = swapped(a - b) * twice(rotate);
        const double* t = w + kTwiddleDoubles * k;
        const V4 wr = join(load(t), load(t + kTwiddleDoubles));
        const V4 wi = join(load(t + 2), load(t + kTwiddleDoubles + 2));
        const V4 tw = times<false>(o, wr, wi);
        const V4 p = byBins(e + tw, load4(kernel + 2 * k));
        const V4 q = byBins(e - tw, reversed(load4(kernel + 2 * (h - k - 1))) * twice(conj));
        const V4 sum = p + q;
        const V4 d = times<true>(p - q, wr, wi);
        store4(z + 2 * k, sum + swapped(d) * twice(up));
        store4(z + 2 * (h - k - 1), reversed(sum * twice(conj) + swapped(d)));
    }
    for (; 2 * k <= h; ++k)
    {
        const int j = h - k;
        const V2 a = load(z + 2 * k);
        const V2 b = load(z + 2 * j) * conj;
        const V2 e = half * (a + b);
        const V2 o = swapped(a - b) * rotate;
        const V2 wr = load(w + kTwiddleDoubles * k), wi = load(w + kTwiddleDoubles * k + 2);
        const V2 tw = times<false>(o, wr, wi);
        const V2 p = byBins(e + tw, load(kernel + 2 * k));
        const V2 q = byBins(e - tw, load(kernel + 2 * j) * conj);
        const V2 sum = p + q;
        const V2 d = times<true>(p - q, wr, wi);
        store(z + 2 * k, sum + swapped(d) * up);
        store(z + 2 * j, sum * conj + swapped(d));
    }
}

void filterPackedBase(double* z, const double* kernel, const double* w, int h)
{
    filterPacked<0>(z, kernel, w, h);
}
FFT_WIDE void filterPackedWide(double* z, const double* kernel, const double* w, int h)
{
    filterPacked<1>(z, kernel, w, h);
}

} // namespace

void Fft::prepare(int size)
{
    assert(size > 0 && std::has_single_bit(static_cast<unsigned>(size)));
    size_ = size;
    passes_.clear();
    twiddles_.clear();
    int n = size;
    int s = 1;
    for (; n >= 4; n /= 4, s *= 4)
    {
        const int offset = static_cast<int>(twiddles_.size());
        passes_.push_back({n, s, 4, offset});
        twiddles_.resize(twiddles_.size() + std::size_t{3} * kTwiddleDoubles * (n / 4));
        for (int p = 0; p < n / 4; ++p)
            for (int k = 1; k <= 3; ++k)
            {
                // Reduce p k modulo n before scaling, which keeps the angle within one turn.
                const double turn = static_cast<double>((p * k) % n) / n;
                storeTwiddle(&twiddles_[offset + (3 * p + k - 1) * kTwiddleDoubles], -2.0 * std::numbers::pi * turn);
            }
    }
    if (n == 2) passes_.push_back({2, s, 2, 0});
    scratch_.assign(std::size_t{2} * size, 0.0);
}

void Fft::run(const double* in, double* out, bool inverse) const
{
    const PassesFunction passes = hasAvx2Fma() ? (inverse ? passesWide<true> : passesWide<false>)
                                               : (inverse ? passesBase<true> : passesBase<false>);
    passes(passes_.data(), static_cast<int>(passes_.size()), twiddles_.data(), std::size_t{2} * size_, in, out,
           scratch_.data());
}

void Fft::forward(const std::complex<double>* in, std::complex<double>* out) const
{
    run(reinterpret_cast<const double*>(in), reinterpret_cast<double*>(out), false);
}

void Fft::inverse(const std::complex<double>* in, std::complex<double>* out) const
{
    run(reinterpret_cast<const double*>(in), reinterpret_cast<double*>(out), true);
}

void RealFft::prepare(int size)
{
    assert(size >= 2 && std::has_single_bit(static_cast<unsigned>(size)));
    size_ = size;
    half_.prepare(size / 2);
    twist_.resize(std::size_t{kTwiddleDoubles} * (size / 4 + 1));
    for (int k = 0; k <= size / 4; ++k) storeTwiddle(&twist_[kTwiddleDoubles * k], -2.0 * std::numbers::pi * k / size);
}

// The even and odd samples form one complex signal z of length h = n/2 with spectrum Z. Then
// E[k] = (Z[k] + conj Z[h-k]) / 2, O[k] = (Z[k] - conj Z[h-k]) / 2i, X[k] = E[k] + W^k O[k] and
// X[h-k] = conj(E[k] - W^k O[k]), W = e^(-2 pi i / n).
void RealFft::forward(const double* in, std::complex<double>* out) const
{
    const int h = size_ / 2;
    double* x = reinterpret_cast<double*>(out);
    half_.run(in, x, false);
    const double z0re = x[0];
    const double z0im = x[1];
    x[0] = z0re + z0im;
    x[1] = 0.0;
    x[2 * h] = z0re - z0im;
    x[2 * h + 1] = 0.0;
    (hasAvx2Fma() ? twistForwardWide : twistForwardBase)(x, twist_.data(), h);
}

// The reverse of forward: Z[k] = A + iB with A = X[k] + conj X[h-k], B = (X[k] - conj X[h-k]) conj W^k,
// and Z[h-k] = conj A + i conj B; the inverse of Z gives n times the even and odd samples.
void RealFft::inverse(const std::complex<double>* in, double* out) const
{
    const int h = size_ / 2;
    const double* x = reinterpret_cast<const double*>(in);
    const double x0 = x[0];
    const double xh = x[2 * h];
    (hasAvx2Fma() ? twistInverseWide : twistInverseBase)(x, out, twist_.data(), h);
    out[0] = x0 + xh;
    out[1] = x0 - xh;
    half_.run(out, out, true);
}

void RealFft::forwardPacked(const double* in, std::complex<double>* packed) const
{
    half_.run(in, reinterpret_cast<double*>(packed), false);
}

void RealFft::inversePacked(const std::complex<double>* packed, double* out) const
{
    half_.run(reinterpret_cast<const double*>(packed), out, true);
}

void RealFft::prepareKernel(const std::complex<double>* bins, double scale, double* kernel) const
{
    for (int k = 0; k <= size_ / 2; ++k)
    {
        kernel[2 * k] = bins[k].real() * scale;
        kernel[2 * k + 1] = bins[k].imag() * scale;
    }
}

void RealFft::multiplyPacked(std::complex<double>* packed, const double* kernel) const
{
    (hasAvx2Fma() ? filterPackedWide : filterPackedBase)(reinterpret_cast<double*>(packed), kernel, twist_.data(),
                                                         size_ / 2);
}
