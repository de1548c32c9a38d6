// Parameter set-up from table rows.
#include "framework/plugin/ParamRow.h"

// Turns a table row into a configured parameter: InitParam picks the initialiser by type, and a
// Double row also gets its curve from MakeShape, where Linear is the fallback.
std::unique_ptr<IParamShape> MakeShape(const ParamRow& row)
{
    switch (row.shape)
    {
    case EShape::PowCurve:
        return std::make_unique<ShapePowCurve>(row.shapeArg);
    case EShape::Exp:
        return std::make_unique<ShapeExp>();
    case EShape::Linear:
        break;
    }
    return std::make_unique<ShapeLinear>();
}

void InitParam(IParam& param, const ParamRow& row)
{
    switch (row.type)
    {
    case EParamType::Bool:
        // Each text falls back on its own: a row with one text uses it for off and shows "on" for
        // the other state.
        param.InitBool(row.name, row.defaultValue >= 0.5, row.label, row.flags, row.group,
                       !row.texts.empty() ? row.texts[0] : "off", row.texts.size() > 1 ? row.texts[1] : "on");
        break;
    case EParamType::Enum:
        param.InitEnum(row.name, static_cast<int>(row.defaultValue), static_cast<int>(row.texts.size()), row.label,
                       row.flags, row.group);
        // An item's value is its position in the list, so reordering the texts changes what a
        // stored value means.
        for (size_t i = 0; i < row.texts.size(); ++i) param.SetDisplayText(static_cast<double>(i), row.texts[i]);
        break;
    case EParamType::Int:
        param.InitInt(row.name, static_cast<int>(row.defaultValue), static_cast<int>(row.minValue),
                      static_cast<int>(row.maxValue), row.label, row.flags, row.group);
        break;
    case EParamType::Double:
        // The shape is a temporary that ends with this statement, so no reference to it may
        // outlive the call.
        param.InitDouble(row.name, row.defaultValue, row.minValue, row.maxValue, row.step, row.label, row.flags,
                         row.group, *MakeShape(row));
        break;
    }
}
