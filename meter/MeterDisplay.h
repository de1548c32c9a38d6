// What the editor shows of the meters: needle travel, lamp values, readout texts and their alert state, and the held
// maxima that gain matching uses. Plain values, so the display can be checked without a window.
#pragma once

#include "meter/MeterParams.h"

#include <array>
#include <string>

namespace meter
{

class MeterSignalPath;

struct Readout
{
    std::string text;
    bool alert = false; // drawn in the theme's alert colour
};

struct DisplayFrame
{
    std::array<double, 2> needle{};    // travel 0..1
    std::array<double, 2> redNeedle{}; // travel 0..1, meaningful when the red needle is shown
    bool redNeedleSet = false;
    std::array<double, 2> led{};       // 0..1, picks the lamp's frame
    std::array<double, 2> heldMaxDb{}; // dB relative to the reference, rounded to 0.1 dB; -144: nothing held
    // Current and maximum of each meter; the right pair only in the dual layout.
    Readout currentLeft, maxLeft, currentRight, maxRight;
    bool dual = true;
};

struct DisplayInputs
{
    MeterMode mode = MeterMode::Vu;
    double referenceDb = -18.0; // the reference level of the meter mode
    RedNeedleMode redNeedle = RedNeedleMode::Current;
    Layout layout = Layout::Dual;
};

// Rounds a level to 0.1 dB as the readouts show it.
double RoundTenth(double db);

// The text and alert state of one readout for a level relative to the reference.
Readout MakeReadout(MeterMode mode, double db);

// Reads the meters (UI thread, without the lock: a value may be a sample old).
DisplayFrame ComputeDisplay(const MeterSignalPath& path, const DisplayInputs& inputs);

} // namespace meter
