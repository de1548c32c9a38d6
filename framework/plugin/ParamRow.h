// A parameter described once, as a row of a plug-in's table: host entry, stored name, editor marks and artwork all
// follow from it.
#pragma once

#include "framework/plugin/IParam.h"

#include <span>

enum class EShape
{
    Linear,
    PowCurve, // shapeArg is the exponent
    Exp,
};

struct ParamRow
{
    int index;
    const char* id;   // the identifier in code, "kSlope"
    const char* name; // the display name: stored in presets and state
    EParamType type;
    double defaultValue;
    double minValue;
    double maxValue;
    double step;
    const char* label = "";
    int flags = kFlagsNone;
    const char* group = "";
    EShape shape = EShape::Linear;
    double shapeArg = 1.0;
    std::span<const char* const> texts = {}; // enumeration items, or off/on of a switch
};

// Sets a parameter up from its row.
void InitParam(IParam& param, const ParamRow& row);
// The shape object of a row, for code that places marks without a parameter.
std::unique_ptr<IParamShape> MakeShape(const ParamRow& row);
