// Set-up of the moving mean-square window.
#include "meter/engine/MeanSquareWindow.h"

#include <algorithm>
#include <cmath>

void MeanSquareWindow::Prepare(int capacity)
{
    buffer_.assign(static_cast<std::size_t>(std::max(1, capacity)), 0.0);
    length_ = std::min(length_, Capacity());
    inverseLength_ = 1.0 / length_;
    Reset();
}

void MeanSquareWindow::Setup(double windowSeconds, double overlap, double sampleRate, bool halving)
{
    length_ = std::max(1, static_cast<int>(std::min(windowSeconds * sampleRate, static_cast<double>(Capacity()))));
    inverseLength_ = 1.0 / length_;
    // Rounded, so that the floating-point noise of the overlap cannot move a step by a sample.
    stepLength_ = static_cast<int>(std::lround((1.0 - overlap) * length_));
    halving_ = halving;
    Reset();
}

void MeanSquareWindow::Reset()
{
    position_ = 0;
    full_ = false;
    stepCounter_ = 0;
    sum_ = 0.0;
    mean_ = 0.0;
}
