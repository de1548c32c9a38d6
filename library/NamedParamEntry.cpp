// The table test of presets and state restores.
#include "library/NamedParamEntry.h"

#include "framework/plugin/IPluginBase.h"

// Asks the parameter's own mark or walks the rows in order; the walk stops only at a match or at
// kTableEnd, so a listing table must have that end row.
bool IsInTable(const IPluginBase& plugin, const NamedParamEntry* table, int paramIdx)
{
    if (!table) return false;
    if (table[0].paramIdx == kTableDefersToParams)
    {
        const IParam* param = plugin.GetParam(paramIdx);
        return param && param->GetIncluded();
    }
    for (const NamedParamEntry* row = table; row->paramIdx != kTableEnd; ++row)
        if (row->paramIdx == paramIdx) return true;
    return false;
}
