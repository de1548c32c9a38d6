// The named-parameter table: the 239 parameters a preset chosen in the preset menu restores, each with its
// identifier and the format its value is written with.
#pragma once

#include "library/NamedParamEntry.h"

namespace strip
{
inline constexpr int kNamedParamRows = 239;

// Follows from the parameter table: every parameter with an identifier, in index order, then the end row.
// Built once; any thread.
const NamedParamEntry* StripNamedParams();
} // namespace strip
