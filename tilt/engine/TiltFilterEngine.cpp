// Tilt kernel design on FFT bins (linear phase, or minimum phase by the real cepstrum) and its block convolution.
#include "tilt/engine/TiltFilterEngine.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kBlockLengths[TiltFilterEngine::kQualities] = {256, 512, 1024, 2048, 4096};
constexpr int kOtherBlockLength = 512;
constexpr double kSlopeUnitOctaves = 6.0; // 2 ^ (octaves x slope / 6): slope 6 doubles the gain per octave

} // namespace

int TiltFilterEngine::blockLengthOf(int quality)
{
    return quality >= 0 && quality < kQualities ? kBlockLengths[quality] : kOtherBlockLength;
}

void TiltFilterEngine::prepare(double sampleRate)
{
    sampleRate_ = sampleRate;
    plans_.clear();
    for (int length : kBlockLengths) plans_.emplace_back(length);
    convolver_.prepare(kChannels, kMaxBlockLength);
    for (int c = 0; c < kChannels; ++c)
    {
        gains_[c].assign(kMaxBlockLength / 2 + 1, 1.0);
        kernels_[c].assign(kMaxBlockLength, 0.0);
    }
    work_.assign(kMaxBlockLength, 0.0);
    // Bin 0 takes the gain of bin 1.
    octaves_.resize(kMaxBlockLength / 2 + 1);
    for (int i = 0; i <= kMaxBlockLength / 2; ++i) octaves_[i] = i >= 1 ? std::log2(static_cast<double>(i)) : 0.0;
    spectrum_.assign(kMaxBlockLength / 2 + 1, 0.0);
    setQuality(0, 0);
}

void TiltFilterEngine::setQuality(int quality, int filterMode)
{
    blockLength_ = blockLengthOf(quality);
    plan_ = static_cast<int>(std::find(std::begin(kBlockLengths), std::end(kBlockLengths), blockLength_) -
                             std::begin(kBlockLengths));
    linearPhase_ = filterMode == 0;
    convolver_.setBlockLength(blockLength_);
    // Until the first design the kernels are unit impulses, centred in linear phase as every designed one is.
    for (int c = 0; c < kChannels; ++c)
    {
        std::fill(kernels_[c].begin(), kernels_[c].end(), 0.0);
        kernels_[c][linearPhase_ ? blockLength_ / 2 : 0] = 1.0;
        convolver_.setKernel(c, kernels_[c].data(), blockLength_);
    }
    slope_ = 0.0;
    designed_ = false;
}

void TiltFilterEngine::process(const double* const* in, double* const* out, int n)
{
    if (blockLength_ == 0) return; // not prepared
    int done = 0;
    while (done < n)
    {
        if (convolver_.blockDue()) designIfChanged();
        const int count = std::min(n - done, samplesBeforeNextBlock());
        const double* source[kChannels] = {in[0] + done, in[1] + done};
        double* target[kChannels] = {out[0] + done, out[1] + done};
        convolver_.process(source, target, count);
        done += count;
    }
}

void TiltFilterEngine::designIfChanged()
{
    const Design now{slope_, centreHz_, limit_, selection_};
    if (designed_ && now == last_) return;
    last_ = now;
    designed_ = true;
    design();
}

void TiltFilterEngine::design()
{
    const int n = blockLength_;
    const int half = n / 2;
    const double binWidth = sampleRate_ * 0.5 / half;
    const int centreBin = std::max(1, static_cast<int>(centreHz_ / binWidth));
    const double centreOctave = std::log2(static_cast<double>(centreBin));
    double sum = 0.0;
    for (int i = 0; i <= half; ++i)
    {
        double gain = std::exp2((octaves_[i] - centreOctave) * slope_ / kSlopeUnitOctaves);
        if (limit_) gain = std::min(gain, 1.0);
        const double first = selection_ == kBothChannels || selection_ == kFirstChannel ? gain : 1.0;
        const double second = selection_ == kBothChannels || selection_ == kSecondChannel ? gain : 1.0;
        gains_[0][i] = first;
        gains_[1][i] = second;
        sum += 0.5 * (first + second);
    }
    meanGain_ = sum / (half + 1);

    makeKernel(gains_[0].data(), kernels_[0]);
    convolver_.setKernel(0, kernels_[0].data(), n);
    if (selection_ == kBothChannels)
    {
        std::copy_n(kernels_[0].begin(), n, kernels_[1].begin());
        convolver_.shareKernel(0, 1);
    }
    else
    {
        makeKernel(gains_[1].data(), kernels_[1]);
        convolver_.setKernel(1, kernels_[1].data(), n);
    }
}

void TiltFilterEngine::makeKernel(const double* gains, std::vector<double>& kernel)
{
    const int n = blockLength_;
    const int half = n / 2;
    if (linearPhase_)
        for (int i = 0; i <= half; ++i) spectrum_[i] = gains[i];
    else
        minimumPhase(gains);
    // The spectrum is Hermitian, so its inverse is the real kernel; the transform is unscaled.
    plans_[plan_].inverse(spectrum_.data(), work_.data());
    const double scale = 1.0 / n;
    // Linear phase: the zero-phase kernel turned by N/2 to centre it at tap N/2.
    const int shift = linearPhase_ ? half : 0;
    for (int m = 0; m < n; ++m) kernel[(m + shift) % n] = work_[m] * scale;
}

// Real-cepstrum method: the cepstrum of the log magnitude, folded onto its causal half, gives the log spectrum
// of the minimum-phase filter with that magnitude (A. V. Oppenheim, R. W. Schafer, Discrete-Time Signal
// Processing, 3rd ed., section 13.8).
void TiltFilterEngine::minimumPhase(const double* gains)
{
    const int n = blockLength_;
    const int half = n / 2;
    const RealFft& plan = plans_[plan_];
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
