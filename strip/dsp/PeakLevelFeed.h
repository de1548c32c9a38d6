// The peak-level history's windows: the largest input and output magnitude over 10 to 100 ms.
#pragma once

#include <algorithm>

class PeakLevelFeed
{
public:
    // DSP reset or a change of "Peak display speed": 0 "10ms", 1 "20ms", 2 "50ms", 3 "100ms"; others 10 ms.
    void Setup(double sampleRate, int speed)
    {
        const double seconds = speed == 1 ? 0.02 : speed == 2 ? 0.05 : speed == 3 ? 0.1 : 0.01;
        samplesPerPoint_ = std::max(1, static_cast<int>(sampleRate * seconds));
        count_ = 0;
        inMax_ = outMax_ = 0.0;
        third_ = 1.0;
        finishedIn_ = finishedOut_ = finishedThird_ = 0.0;
    }
    int SamplesPerPoint() const { return samplesPerPoint_; }

    // Audio thread: one frame's magnitudes; true when a window finished before this frame joined the next.
    bool Process(double in, double out)
    {
        bool ready = false;
        if (++count_ >= samplesPerPoint_)
        {
            count_ = 0;
            finishedIn_ = inMax_;
            finishedOut_ = outMax_;
            finishedThird_ = third_;
            inMax_ = outMax_ = 0.0;
            third_ = 1.0;
            ready = true;
        }
        inMax_ = std::max(inMax_, in);
        outMax_ = std::max(outMax_, out);
        third_ = std::min(third_, 1.0);
        return ready;
    }

    double FinishedInput() const { return finishedIn_; }
    double FinishedOutput() const { return finishedOut_; }
    double FinishedThird() const { return finishedThird_; }

private:
    int samplesPerPoint_ = 1;
    int count_ = 0;
    double inMax_ = 0.0;
    double outMax_ = 0.0;
    double third_ = 1.0;
    double finishedIn_ = 0.0;
    double finishedOut_ = 0.0;
    double finishedThird_ = 0.0;
};
