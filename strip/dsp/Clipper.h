// Soft clipper of one channel: transparent below a knee 0.01 dB under the ceiling, tanh into the last 0.01 dB above.
#pragma once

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
        const double magnitude = x < 0.0 ? -x : x;
        if (magnitude < mKneeLin) return x;
        const double shaped = Tanh((magnitude - mKneeLin) * mInvRange) * mRange + mKneeLin;
        const double y = x < 0.0 ? -shaped : shaped;
        mGainRatio = y / x;
        return y;
    }

    double GainRatio() const { return mGainRatio; }
    double CeilingLin() const { return mCeilLin; }
    double KneeLin() const { return mKneeLin; }

private:
    static double Tanh(double x);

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

    const Clipper& Left() const { return mLeft; }
    const Clipper& Right() const { return mRight; }

private:
    Clipper mLeft;
    Clipper mRight;
};
