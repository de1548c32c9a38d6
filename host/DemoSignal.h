// The demo's built-in music-like test signal: a few seconds of stereo chords, a bass line and noise hits.
#pragma once

#include "host/WavFile.h"

Audio MakeDemoSignal(double sampleRate, double seconds);
