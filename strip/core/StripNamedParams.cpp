// The named-parameter table, derived from the parameter descriptions.
#include "strip/core/StripNamedParams.h"

#include "strip/core/StripParams.h"

#include <vector>

namespace strip
{
namespace
{
constexpr int kKindInteger = 2;
constexpr int kKindDouble = 4;

std::vector<NamedParamEntry> BuildTable()
{
    std::vector<NamedParamEntry> rows;
    for (const ParamDef& def : ParamDefs())
    {
        if (def.id.empty()) continue;
        if (def.type == EParamType::Double)
            // Two decimals where the step needs them (the compressor release times), one for every other double.
            rows.push_back({def.id.c_str(), def.index, kKindDouble, def.step < 0.1 ? "%.2lf" : "%.1lf"});
        else
            rows.push_back({def.id.c_str(), def.index, kKindInteger, "%d"});
    }
    rows.push_back({nullptr, kTableEnd, 0, nullptr});
    return rows;
}
} // namespace

const NamedParamEntry* StripNamedParams()
{
    static const std::vector<NamedParamEntry> rows = BuildTable();
    return rows.data();
}
} // namespace strip
