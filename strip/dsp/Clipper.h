// Soft clipper of one channel: transparent below a knee 0.01 dB under the ceiling, tanh into the last 0.01 dB above.
#pragma once

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

class Clipper
{
public:
    // dB become factors as 2^(dB / 6): a level doubles every 6 dB exactly.
    static constexpr double kDbPerNeper = 8.656170245333781; // 6 / ln 2
    static constexpr double kKneeDb = 0.01;

    // Any thread but the audio thread's block; trim and second limit are kept for their callers and are 0 dB there.
    void Setup(double trimDb, double ceilingDb, double secondLimitDb);

    // Audio thread. Returns the clipped sample and leaves output / input in GainRatio() (1 for an input of 0).
    double Clip(double x)
    {
        x *= mInputTrim;
        mGainRatio = 1.0;
        const double magnitude = Magnitude(x);
        if (magnitude < mKneeLin) return x;
        const double shaped = Tanh((magnitude - mKneeLin) * mInvRange) * mRange + mKneeLin;
        const double y = x < 0.0 ? -shaped : shaped;
        mGainRatio = y / x;
        return y;
    }

    // For an x below the knee Clip returns Trimmed(x) and leaves a ratio of 1, as PassedBelowKnee does.
    double Trimmed(double x) const { return x * mInputTrim; }
    // The comparison of Clip: |x| compares as Magnitude(x) does, and it leaves the loop free to run in vectors.
    bool BelowKnee(double x) const { return std::fabs(Trimmed(x)) < mKneeLin; }
    void PassedBelowKnee() { mGainRatio = 1.0; }

    double GainRatio() const { return mGainRatio; }
    double CeilingLin() const { return mCeilLin; }
    double KneeLin() const { return mKneeLin; }

private:
    static double Tanh(double x);
    // x < 0 ? -x : x, a negative zero and a NaN's sign kept, by a select: the sign of noise is a coin toss for a
    // branch. SSE2 is part of every x86-64.
    static double Magnitude(double x)
    {
        const __m128d v = _mm_set_sd(x);
        return _mm_cvtsd_f64(_mm_xor_pd(v, _mm_and_pd(_mm_cmplt_sd(v, _mm_setzero_pd()), _mm_set_sd(-0.0))));
    }

    double mInputTrim = 1.0;
    double mKneeLin = 1.0;
    double mRange = 0.0;
    double mInvRange = 0.0;
    double mCeilLin = 1.0;
    double mGainRatio = 1.0;
};

// The strip's output clipper: a record per channel, fed a frame at a time by the chain's output stage.
class OutputClipper
{
public:
    void Setup(double ceilingDb)
    {
        mLeft.Setup(0.0, ceilingDb, 0.0);
        mRight.Setup(0.0, ceilingDb, 0.0);
    }

    // Audio thread. With `on` false the samples pass unchanged but the ratio still says what clipping would take.
    // A mono chain clips the left result again with the right record and carries it on both channels.
    // Returns min(left ratio, right ratio) for the clipper's gain-reduction follower.
    double ProcessSample(double& left, double& right, bool stereo, bool on)
    {
        const double clippedLeft = mLeft.Clip(left);
        if (on) left = clippedLeft;
        const double rightIn = stereo ? right : left;
        const double clippedRight = mRight.Clip(rightIn);
        right = on ? clippedRight : rightIn;
        const double a = mLeft.GainRatio();
        const double b = mRight.GainRatio();
        return a < b ? a : b;
    }

    // Audio thread: n frames of ProcessSample in place, ratios[i] the result of frame i. A block that stays below both
    // knees, the usual case, passes in straight loops; it returns true and leaves ratios unwritten, every ratio
    // being 1.
    bool ProcessBlock(double* left, double* right, int n, bool stereo, bool on, double* ratios)
    {
        if (n <= 0) return true;
        // Counted in doubles, each case a loop of its own, so that the test runs in vectors.
        double above = 0.0;
        if (stereo)
            for (int i = 0; i < n; ++i)
                above += (mLeft.BelowKnee(left[i]) ? 0.0 : 1.0) + (mRight.BelowKnee(right[i]) ? 0.0 : 1.0);
        else if (on)
            for (int i = 0; i < n; ++i)
                above +=
                    (mLeft.BelowKnee(left[i]) ? 0.0 : 1.0) + (mRight.BelowKnee(mLeft.Trimmed(left[i])) ? 0.0 : 1.0);
        else
            for (int i = 0; i < n; ++i)
                above += (mLeft.BelowKnee(left[i]) ? 0.0 : 1.0) + (mRight.BelowKnee(left[i]) ? 0.0 : 1.0);
        if (above != 0.0)
        {
            for (int i = 0; i < n; ++i) ratios[i] = ProcessSample(left[i], right[i], stereo, on);
            return false;
        }
        if (on)
            for (int i = 0; i < n; ++i)
            {
                left[i] = mLeft.Trimmed(left[i]);
                right[i] = mRight.Trimmed(stereo ? right[i] : left[i]);
            }
        else if (!stereo)
            std::copy_n(left, n, right);
        mLeft.PassedBelowKnee();
        mRight.PassedBelowKnee();
        return true;
    }

    const Clipper& Left() const { return mLeft; }
    const Clipper& Right() const { return mRight; }

private:
    Clipper mLeft;
    Clipper mRight;
};
