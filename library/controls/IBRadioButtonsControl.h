// A strip of K two-frame bitmap buttons choosing one value of an enumerated parameter; in toggle-off mode button i
// stands for i + 1 and pressing the lit button sets 0 (none lit).
#pragma once

#include "framework/graphics/IBitmap.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IParam.h"
#include "library/controls/ControlSupport.h"

#include <algorithm>
#include <array>
#include <cmath>

// Maps a mouse press to a button index, the index to a plain parameter value, and that to the
// control's normalised value. Draw runs the same mapping backwards to find the lit button. No
// separate selection is stored, so what is lit follows from the control's value each time it is
// drawn.
struct RadioButton
{
    IRECT rect;
    IBitmap bitmap;
};

template <int K> class IBRadioButtonsControl : public IControl, public PressModifiers
{
    // Another K stops the build; the aliases at the end cover the four permitted counts.
    static_assert(K >= 2 && K <= 5);

public:
    IBRadioButtonsControl(const IRECT& bounds, int paramIdx, const std::array<RadioButton, K>& buttons, bool toggleOff)
        : IControl(bounds, paramIdx), mButtons(buttons), mToggleOff(toggleOff)
    {
        mDblAsSingleClick = true;
    }

    void OnMouseDown(float x, float y, const IMouseMod& mod) override
    {
        KeepPressModifiers(mod);
        const IParam* param = GetParam();
        if (!param) return;
        for (int i = 0; i < K; ++i)
        {
            const IRECT& r = mButtons[i].rect;
            // A button whose rectangle has no area cannot be pressed.
            if (!r.HasArea() || !r.Contains(x, y)) continue;
            int value = mToggleOff ? i + 1 : i;
            // With the parameter at 2 in toggle-off mode, a press on button 1 gives value 2, which
            // matches, so 0 is stored instead.
            if (mToggleOff && static_cast<int>(param->FromNormalized(GetValue())) == value) value = 0;
            SetValue(Normalise(*param, value));
            SetDirty(true);
        }
    }
    void OnMouseUp(float, float, const IMouseMod&) override { ClearPressModifiers(); }

    void Draw(IGraphics& g) override
    {
        const IParam* param = GetParam();
        if (!param) return;
        const int k = static_cast<int>(param->FromNormalized(GetValue()));
        const int lit = mToggleOff ? k - 1 : k;
        // In toggle-off mode 0 is a valid value: lit is then -1, matches no index, and all buttons
        // draw frame 1. A value outside the accepted range draws no buttons at all.
        if (k < 0 || k > (mToggleOff ? K : K - 1)) return;
        for (int i = 0; i < K; ++i) g.DrawBitmap(mButtons[i].bitmap, mButtons[i].rect, i == lit ? 2 : 1, &mBlend);
    }

private:
    // Snapped to the step when stepped, kept in the range, through the shape, within 0..1.
    static double Normalise(const IParam& param, double plain)
    {
        // Multiples are counted from 0, not from the minimum, so the clamp that follows has to
        // catch a rounded value that lands outside the range.
        if (param.GetStepped() && param.GetStep() > 0.0) plain = std::round(plain / param.GetStep()) * param.GetStep();
        plain = std::clamp(plain, param.GetMin(), param.GetMax());
        return std::clamp(param.ToNormalized(plain), 0.0, 1.0);
    }

    std::array<RadioButton, K> mButtons;
    bool mToggleOff;
};

using IBRadioButtonsControl2 = IBRadioButtonsControl<2>;
using IBRadioButtonsControl3 = IBRadioButtonsControl<3>;
using IBRadioButtonsControl4 = IBRadioButtonsControl<4>;
using IBRadioButtonsControl5 = IBRadioButtonsControl<5>;
