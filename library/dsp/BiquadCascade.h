// A series of channel-pair sections run over a block with their history held in registers.
#pragma once

#include "library/dsp/BiquadPair.h"

// Runs pairs[0..count) in series over n frames of a (lane 0) and b (lane 1), in place, and leaves each pair's history
// where its last frame put it: the same bits as n frames of every pair's ProcessStage in turn. With b equal to a, lane
// 1 starts from the same input and only lane 0's output is kept. Audio thread; allocates nothing.
void RunBiquadCascade(BiquadPair* pairs, int count, double* a, double* b, int n);
