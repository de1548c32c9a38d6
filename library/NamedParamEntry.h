// One row of a plug-in's named-parameter table, and the test that decides whether a parameter is in the table.
#pragma once

class IPluginBase;

struct NamedParamEntry
{
    const char* id;  // the identifier in code, "kRoutingPos0"
    int paramIdx;    // kTableEnd ends the table
    int kind;        // 2 integer, 3 enumeration, 4 double
    const char* fmt; // "%d" or "%.1lf"
};

inline constexpr int kTableEnd = -1;
// A first row with this index stands for "each parameter's own include mark decides".
inline constexpr int kTableDefersToParams = -2;

// True when parameter `paramIdx` passes the table test: its own include mark when the table defers, else whether its
// index stands in a row before the end row. A null table passes nothing.
bool IsInTable(const IPluginBase& plugin, const NamedParamEntry* table, int paramIdx);
