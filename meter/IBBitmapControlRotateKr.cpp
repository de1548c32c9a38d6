// Drawing and repainting of the needle.
#include "meter/IBBitmapControlRotateKr.h"

#include "framework/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// The blade's foot lies this far below its pivot, and it is this wide there with its shadow (editor units).
constexpr float kFoot = 24.f;
constexpr float kHalfWidth = 7.f;
} // namespace

IBBitmapControlRotateKr::IBBitmapControlRotateKr(int x, int y, const IBitmap& bitmap, double minAngle, double maxAngle)
    : IBBitmapControlKr(x, y, bitmap), mMinAngle(minAngle), mMaxAngle(maxAngle)
{
    // A needle never takes a click from the controls under it.
    SetIgnoreMouse(true);
}

double IBBitmapControlRotateKr::Angle(double value) const
{
    const double v = std::clamp(static_cast<double>(static_cast<float>(value)), 0.0, 1.0);
    return mMinAngle + v * (mMaxAngle - mMinAngle);
}

void IBBitmapControlRotateKr::Draw(IGraphics& g)
{
    g.DrawRotatedBitmap(mBitmap, PivotX(), PivotY(), Angle(GetValue()), 1, &mBlend);
}

IRECT IBBitmapControlRotateKr::SweptArea(double fromAngle, double toAngle) const
{
    const double lo = std::min(fromAngle, toAngle) * std::numbers::pi / 180.0;
    const double hi = std::max(fromAngle, toAngle) * std::numbers::pi / 180.0;
    const float px = PivotX(), py = PivotY();
    // The foot and the tips at both angles, and the top of the arc when the sweep crosses upright.
    IRECT area(px - kFoot, py - kFoot, px + kFoot, py + kFoot);
    auto include = [&](double a, float r)
    {
        const float x = px + r * static_cast<float>(std::sin(a)), y = py - r * static_cast<float>(std::cos(a));
        area = area.Union(IRECT(x - kHalfWidth, y - kHalfWidth, x + kHalfWidth, y + kHalfWidth));
    };
    include(lo, kReach);
    include(hi, kReach);
    if (lo < 0.0 && hi > 0.0) include(0.0, kReach);
    return area;
}

void IBBitmapControlRotateKr::SetNeedle(double value)
{
    const double before = GetValue();
    if (before == value) return;
    SetValue(value);
    if (IsHidden() || !GetUI()) return;
    GetUI()->MarkAreaDirty(SweptArea(Angle(before), Angle(value)));
}
