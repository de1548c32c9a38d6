// An off-screen editor the size of the strip's with parameters shaped like the displays' zooms and offsets.
#pragma once

#include "strip/editor/DisplayStyle.h"
#include "tests/framework/graphics/TestEditor.h"

#include <initializer_list>

namespace display_rig
{
// The display rectangle of the strip's editor.
inline const IRECT kDisplayRect(278.f, 48.f, 720.f, 178.f);

struct PercentParam
{
    int index;
    double defaultValue, min, max;
};

struct DisplayRig
{
    explicit DisplayRig(std::initializer_list<PercentParam> params) : editor(EAPI::kVST3, 836, 740, 1.f, nullptr, 8)
    {
        for (const PercentParam& p : params)
            editor.plugin.GetParam(p.index)->InitDouble("p", p.defaultValue, p.min, p.max, 0.01, "%");
    }
    double Param(int index) const { return editor.plugin.GetParam(index)->Value(); }

    testing_support::TestEditor editor;
};
} // namespace display_rig
