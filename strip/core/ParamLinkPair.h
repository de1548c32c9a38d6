// One linked pair of twin parameters of the first (A) and second (B) instance of a dynamics module.
#pragma once

#include <vector>

struct ParamLinkPair
{
    bool isDouble = false;
    // Absolute: the partner takes the same value; relative: the partner moves by the same difference.
    bool absolute = true;
    int a = -1;
    int b = -1;
    double previousA = 0.0;
    double previousB = 0.0;
    // Set while the record writes a side, so that the written side's own change does not travel back.
    bool guard = false;
};

// The 54 records of the four families, in the order they are built: side chain first, then the settings.
struct LinkFamilies
{
    // Per family: the side-chain records (none for limiters), then the settings records.
    std::vector<ParamLinkPair> sideChain[4];
    std::vector<ParamLinkPair> settings[4];
    int Count() const;
};
LinkFamilies MakeLinkFamilies();
