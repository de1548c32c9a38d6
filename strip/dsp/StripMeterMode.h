// The channel strip's meter modes: how one strip meter channel is set up for "Meter Mode".
#pragma once

#include "meter/engine/MeterChannel.h"

enum StripMeterMode
{
    kMeterPeak = 0,
    kMeterRms = 1,
    kMeterEbuMl = 2,
    kMeterEbuSl = 3,
    kMeterVu = 4,
};

// Set-up thread, under the owner's exclusion from a running block: configures the channel for the mode at the
// processing rate, sets its peak-hold part up (instant rise, 2 s hold, 0.1 s fall) and clears both. Allocates
// nothing once the channel is prepared for the rate.
void SetMeterMode(MeterChannel& channel, int mode, double sampleRate);
