// Tilt kernel design on FFT bins (linear phase, or minimum phase by the real cepstrum).
#include "tilt/engine/TiltKernelDesigner.h"

#include "framework/dsp/BlockConvolver.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

namespace
{

constexpr double kSlopeUnitOctaves = 6.0; // 2 ^ (octaves x slope / 6): slope 6 doubles the gain per octave

} // namespace

void TiltKernels::allocate(int maxBlockLength, bool withTransforms)
{
    for (int c = 0; c < 2; ++c)
    {
        taps[c].assign(maxBlockLength, 0.0);
        if (withTransforms)
            transforms[c].assign(BlockConvolver::transformDoubles(maxBlockLength), 0.0);
        else
            transforms[c].clear();
    }
    valid = false;
    transformed = false;
}

void TiltKernelDesigner::prepare(bool withTransforms)
{
    transforms_ = withTransforms;
    const int largest = withTransforms ? 2 * kMaxBlockLength : kMaxBlockLength;
    plans_.clear();
    for (int size = kMinBlockLength; size <= largest; size *= 2) plans_.emplace_back(size);
    for (std::vector<double>& g : gains_) g.assign(kMaxBlockLength / 2 + 1, 1.0);
    work_.assign(largest, 0.0);
    // Bin 0 takes the gain of bin 1.
    octaves_.resize(kMaxBlockLength / 2 + 1);
    for (int i = 0; i <= kMaxBlockLength / 2; ++i) octaves_[i] = i >= 1 ? std::log2(static_cast<double>(i)) : 0.0;
    spectrum_.assign(largest / 2 + 1, 0.0);
}

const RealFft& TiltKernelDesigner::plan(int size) const
{
    assert(size >= kMinBlockLength && std::has_single_bit(static_cast<unsigned>(size)));
    const auto index = static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(size / kMinBlockLength)));
    assert(index < plans_.size());
    return plans_[index];
}

void TiltKernelDesigner::design(const TiltKernelRequest& request, TiltKernels& kernels)
{
    const int n = request.blockLength;
    const int half = n / 2;
    const double binWidth = request.sampleRate * 0.5 / half;
    const int centreBin = std::max(1, static_cast<int>(request.centreHz / binWidth));
    const double centreOctave = std::log2(static_cast<double>(centreBin));
    const bool both = request.selection == TiltKernelRequest::kBothChannels;
    double sum = 0.0;
    for (int i = 0; i <= half; ++i)
    {
        double gain = std::exp2((octaves_[i] - centreOctave) * request.slope / kSlopeUnitOctaves);
        if (request.limit) gain = std::min(gain, 1.0);
        const double first = both || request.selection == TiltKernelRequest::kFirstChannel ? gain : 1.0;
        const double second = both || request.selection == TiltKernelRequest::kSecondChannel ? gain : 1.0;
        gains_[0][i] = first;
        gains_[1][i] = second;
        sum += 0.5 * (first + second);
    }
    kernels.meanGain = sum / (half + 1);
    kernels.request = request;
    kernels.shared = both;
    kernels.transformed = transforms_ && !kernels.transforms[0].empty();
    const auto transform = [&](int c) { return kernels.transformed ? &kernels.transforms[c] : nullptr; };
    makeKernel(request, gains_[0].data(), kernels.taps[0], transform(0));
    if (both)
        std::copy_n(kernels.taps[0].begin(), n, kernels.taps[1].begin());
    else
        makeKernel(request, gains_[1].data(), kernels.taps[1], transform(1));
    kernels.valid = true;
}

void TiltKernelDesigner::makeKernel(const TiltKernelRequest& request, const double* gains, std::vector<double>& taps,
                                    std::vector<double>* transform)
{
    const int n = request.blockLength;
    const int half = n / 2;
    const RealFft& kernelPlan = plan(n);
    if (request.linearPhase)
        for (int i = 0; i <= half; ++i) spectrum_[i] = gains[i];
    else
        minimumPhase(kernelPlan, n, gains);
    // The spectrum is Hermitian, so its inverse is the real kernel; the transform is unscaled.
    kernelPlan.inverse(spectrum_.data(), work_.data());
    const double scale = 1.0 / n;
    // Linear phase: the zero-phase kernel turned by N/2 to centre it at tap N/2.
    const int shift = request.linearPhase ? half : 0;
    for (int m = 0; m < n; ++m) taps[(m + shift) % n] = work_[m] * scale;
    if (transform)
        BlockConvolver::transformKernel(plan(2 * n), taps.data(), n, work_.data(), spectrum_.data(), transform->data());
}

// Real-cepstrum method: the cepstrum of the log magnitude, folded onto its causal half, gives the log spectrum
// of the minimum-phase filter with that magnitude (A. V. Oppenheim, R. W. Schafer, Discrete-Time Signal
// Processing, 3rd ed., section 13.8).
void TiltKernelDesigner::minimumPhase(const RealFft& plan, int n, const double* gains)
{
    const int half = n / 2;
    // The log magnitude is real and even; its transform is N times the real cepstrum, real and even as well.
    for (int i = 0; i <= half; ++i) work_[i] = std::log(gains[i]);
    for (int i = 1; i < half; ++i) work_[n - i] = work_[i];
    plan.forward(work_.data(), spectrum_.data());
    // Fold weights 1 at 0, 2 from 1 to N/2 - 1, 1 at N/2, 0 above, and the factor 1/N of the inverse.
    const double scale = 1.0 / n;
    work_[0] = spectrum_[0].real() * scale;
    for (int i = 1; i < half; ++i) work_[i] = 2.0 * spectrum_[i].real() * scale;
    work_[half] = spectrum_[half].real() * scale;
    std::fill(work_.begin() + half + 1, work_.begin() + n, 0.0);
    // The inverse transform of the real folded cepstrum is the conjugate of its forward transform; its imaginary
    // part q is the negated phase, so each bin becomes gain x e^(-iq) with q = -Im(forward).
    plan.forward(work_.data(), spectrum_.data());
    for (int i = 0; i <= half; ++i)
    {
        const double phase = spectrum_[i].imag();
        spectrum_[i] = std::polar(gains[i], phase);
    }
}
