// A module's running side: whether it is active this frame, and the low and high cuts of its side chain.
#pragma once

#include "library/dsp/FilterPair.h"
#include "strip/dsp/StripSettings.h"

#include <array>

class ModuleBlock
{
public:
    static constexpr double kSideChainQ = 0.7;

    // DSP reset: clears every band of the four pairs, then sets them up.
    void ResetSideChain(const ModuleHeader& header, double rate, bool noCorrection);
    // Parameter path, after a change of a cut's frequency or slope: the pairs glide to their new settings.
    void SetupSideChain(const ModuleHeader& header, double rate, bool noCorrection);

    // Audio thread: low cut, then high cut, each only while switched on.
    void FilterSideChain(const ModuleHeader& header, double& left, double& right)
    {
        if (header.scLowCutOn != 0)
        {
            left = lowCut_[0].Process(left);
            right = lowCut_[1].Process(right);
        }
        if (header.scHighCutOn != 0)
        {
            left = highCut_[0].Process(left);
            right = highCut_[1].Process(right);
        }
    }

    // Written by the chain every frame: switched on and, while any module is soloed, soloed.
    bool active = false;

private:
    std::array<FilterPair, 2> lowCut_;
    std::array<FilterPair, 2> highCut_;
};
