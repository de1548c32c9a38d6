// Layout of the test editor.
#include "TestGainEditor.h"

#include "TestGain.h"
#include "framework/graphics/EditorFactory.h"

namespace
{
// Builds a small editor from two controls, a background that fills the design area and a bar bound
// to the gain parameter. MakeTestGainEditorFactory passes two functions to MakeEditorFactory: one
// creates the graphics at the plug-in's size and scale, the other attaches the controls. The bar
// draws from its normalised value and changes it on a drag.
constexpr IColor kPanel(255, 46, 48, 54);
constexpr IColor kTrack(255, 30, 31, 35);
constexpr IColor kBar(255, 217, 140, 51);
// Normalised travel per editor unit of a vertical drag.
constexpr double kDragGain = 1.0 / 150.0;

class Fill : public IControl
{
public:
    Fill(const IRECT& bounds, IColor color) : IControl(bounds), mColor(color) {}
    void Draw(IGraphics& g) override { g.FillRect(mColor, GetRECT()); }

private:
    IColor mColor;
};

class GainBar : public IControl
{
public:
    GainBar(const IRECT& bounds, int paramIdx) : IControl(bounds, paramIdx) {}
    void Draw(IGraphics& g) override
    {
        const IRECT& r = GetRECT();
        g.FillRect(kTrack, r);
        // The bar is 260 units wide, so a normalised value of 0.5 fills 130 of them.
        g.FillRect(kBar, IRECT(r.L, r.T, r.L + static_cast<float>(r.W() * GetValue()), r.B));
    }
    void OnMouseDrag(float, float, float, float dY, const IMouseMod&) override
    {
        // Subtracting makes an upward drag, where dY is negative, raise the value; 15 units change
        // it by 0.1.
        SetValue(GetValue() - dY * kDragGain);
        SetDirty(true);
    }
};

const ResourceTable kNoResources{};
} // namespace

IEditorDelegate::EditorFactory MakeTestGainEditorFactory()
{
    return MakeEditorFactory(
        [](IEditorDelegate& delegate)
        { return MakeGraphics(delegate, TestGain::kWidth, TestGain::kHeight, TestGain::kScale, kNoResources); },
        [](IGraphics* graphics)
        {
            graphics->AttachControl(std::make_unique<Fill>(IRECT(0, 0, TestGain::kWidth, TestGain::kHeight), kPanel));
            graphics->AttachControl(
                std::make_unique<GainBar>(IRECT(20, 80, TestGain::kWidth - 20, 120), TestGain::kGain));
        });
}
