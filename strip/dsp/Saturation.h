// Saturation of one channel: even and odd harmonics of four characters, up to five stages, a DC-blocked harmonic
// path and a slow random fluctuation of the drives.
#pragma once

class Saturation
{
public:
    enum Mode
    {
        kClean = 0,
        kWarm = 1,
        kCrisp = 2,
        kClassic = 3,
        kModeCount = 4, // and above: no curve
    };
    static constexpr int kMaxStages = 5;

    // The rate the fluctuation's period and smoother are computed from (the host rate; the record runs oversampled,
    // so both are F times shorter at factor F). Draws two random targets.
    void SetRate(double rate);
    // Drives and fluctuation in %, 0..100; mode 0..3; stages 1..5.
    void Setup(double fluctuationPercent, double evenPercent, double oddPercent, int mode, int stages);

    // Audio thread, one sample.
    double ProcessSample(double x);
    // Audio thread: n samples, the same as n calls of ProcessSample (in and out may be the same).
    void ProcessBlock(const double* in, double* out, int n);
    // Audio thread: n frames of a pair of records, each frame's left sample before its right as a frame by frame
    // chain takes them, so that the draws from the process-wide source come in the same order.
    static void ProcessPair(Saturation& left, Saturation& right, const double* inL, const double* inR, double* outL,
                            double* outR, int n);

    // Audio thread. Until the next call the fluctuation takes its targets from draws, in order, instead of the
    // process-wide source; null returns to the source. A chain that runs module by module draws for every module
    // beforehand in the order the frames would, so that the modules' shares of the sequence stay the same.
    void UseDraws(const double* draws) { mDraws = draws; }
    // The draws the next frames take: two when the frame's counter reaches the period, none in the classic mode.
    bool Fluctuates() const { return mMode != kClassic; }
    int Counter() const { return mCounter; }
    int Period() const { return mPeriod; }

    // The added harmonic component of one evaluation (exposed for tests).
    double Curve(double a, double even, double odd) const;

private:
    // Frames a block's passes take at a time, in arrays on the stack.
    static constexpr int kChunk = 64;

    // The drives of the next m samples: the fluctuation's counter, draws and smoothers step.
    void Drives(double* even, double* odd, int m);
    // Whether the next m samples take a draw.
    bool DrawsWithin(int m) const { return mMode != kClassic && mPeriod - mCounter - 1 < m; }
    // m samples whose drives are known: the curves first, each sample on its own, then the DC blocker's recursion.
    void Shape(const double* in, double* out, const double* even, const double* odd, int m);
    // The added harmonic of a clamped sample through the stages.
    double Harmonic(double xc, double even, double odd) const;
    double ClassicOf(double x) const;
    void Classic(const double* in, double* out, int m) const;
    double NextUnit();

    // Always-on DC blocker of the harmonic: a one-pole low-pass taken off, three (1 + z^-1) / 2 sections, and once
    // more.
    struct DcBlocker
    {
        static constexpr double kCoef = 0.999;
        static constexpr double kGain = 0.001;
        double low1 = 0.0;
        double low2 = 0.0;
        double hp = 0.0;
        double avg1 = 0.0;
        double avg2 = 0.0;

        double Step(double h)
        {
            low1 = kCoef * low1 + kGain * h;
            const double d = h - low1;
            const double a1 = (hp + d) / 2.0;
            const double a2 = (a1 + avg1) / 2.0;
            const double a3 = (a2 + avg2) / 2.0;
            hp = d;
            avg1 = a1;
            avg2 = a2;
            low2 = kGain * a3 + kCoef * low2;
            return a3 - low2;
        }
    };

    DcBlocker mDc;
    double mClassicOdd = 0.0;
    double mClassicK = 0.0;
    double mClassicNorm = 0.0;
    double mFluctCoef = 0.0;
    double mFluctGain = 1.0;
    double mFluctA = 0.0;
    double mFluctB = 0.0;
    int mPeriod = 1;
    int mCounter = 0;
    double mTargetA = 0.0;
    double mTargetB = 0.0;
    double mFluctuation = 0.0;
    double mEvenDrive = 0.0;
    double mOddDrive = 0.0;
    int mMode = kClean;
    int mStages = 1;
    const double* mDraws = nullptr;
};

// White noise of one channel at one of four fixed levels.
class AnalogNoise
{
public:
    // 0 "-87 dB", 1 "-114 dB" (-115 dB), 2 "Dither 16 Bit" (-92 dB), 3 "Dither 24 Bit" (-140 dB); others -87 dB.
    void SetLevelMode(int mode);
    double LevelDb() const { return mLevelDb; }
    // Audio thread: the sample plus one draw of noise.
    double ProcessSample(double x);
    // Audio thread: n frames of a pair in place, the left sample before the right in each frame as ProcessSample
    // takes them frame by frame, so that the draws come in the same order.
    static void ProcessPair(AnalogNoise& left, AnalogNoise& right, double* l, double* r, int n);
    // Audio thread: as Saturation::UseDraws, one draw a sample.
    void UseDraws(const double* draws) { mDraws = draws; }

private:
    double mLevelDb = -87.0;
    double mLevelLin = 4.466835921509635e-05;
    const double* mDraws = nullptr;
};
