// Side-chain filter set-up.
#include "strip/dsp/ModuleBlock.h"

void ModuleBlock::ResetSideChain(const ModuleHeader& header, double rate, bool noCorrection)
{
    // A fresh pair has empty histories and starts its set-up at the targets instead of gliding.
    for (auto& pair : lowCut_) pair = FilterPair{};
    for (auto& pair : highCut_) pair = FilterPair{};
    SetupSideChain(header, rate, noCorrection);
}

void ModuleBlock::SetupSideChain(const ModuleHeader& header, double rate, bool noCorrection)
{
    for (auto& pair : lowCut_)
        pair.Setup(FilterPair::kLowCut, header.scLowCutFreq, 0.0, kSideChainQ, header.scLowCutSlope, rate, noCorrection,
                   true);
    for (auto& pair : highCut_)
        pair.Setup(FilterPair::kHighCut, header.scHighCutFreq, 0.0, kSideChainQ, header.scHighCutSlope, rate,
                   noCorrection, true);
}
