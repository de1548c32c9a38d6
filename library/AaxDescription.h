// How an AAX deliverable describes itself to the host's collection: names, category, one set-up record per channel
// configuration, the two creation procedures, its effect identifier, maker and package version.
#pragma once

#include "framework/aax/AaxEffect.h"
#include "framework/aax/AaxInterface.h"

#include <cstdint>
#include <span>

struct AaxProduct
{
    const char* name;                           // plug-in, effect and package name; lines are further names
    std::uint32_t categoryMask;                 // 512 sound field, 3 EQ and dynamics
    const char* channelIO;                      // "1-1 2-2", "1.1-1 2.1-2"
    const char* manufacturerId;                 // four characters
    const char* productId;                      // four characters
    std::span<const char* const> pluginIds;     // one per described configuration, in order
    std::span<const char* const> audioSuiteIds; // likewise
    const char* midiNodeName;
    const char* manufacturerName;
    std::uint32_t packageVersion; // major << 16 | minor << 8 | patch
    AaxEffect::Factory create;
};

// The maker's reverse-domain prefix of every effect identifier: prefix + ".aax." + name.
inline constexpr const char* kAaxEffectIdPrefix = "com.corvanel";

// Describes the product to the collection. Every call's result is OR-ed into the one returned; the effect is added
// only when nothing failed before, the maker and version are set in any case.
aax::Result DescribeEffects(aax::ICollection* collection, const AaxProduct& product);
