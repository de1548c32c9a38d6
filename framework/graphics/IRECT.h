// An axis-aligned rectangle in editor units: left, top, right, bottom.
#pragma once

#include <algorithm>

struct IRECT
{
    float L = 0.f, T = 0.f, R = 0.f, B = 0.f;

    constexpr IRECT() = default;
    constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}
    static constexpr IRECT MakeXYWH(float x, float y, float w, float h) { return IRECT(x, y, x + w, y + h); }

    constexpr float W() const { return R - L; }
    constexpr float H() const { return B - T; }
    constexpr float MW() const { return 0.5f * (L + R); }
    constexpr float MH() const { return 0.5f * (T + B); }
    // All four edges zero: the rectangle of a control that never takes the mouse.
    constexpr bool Empty() const { return L == 0.f && T == 0.f && R == 0.f && B == 0.f; }
    constexpr bool HasArea() const { return R > L && B > T; }
    // Left and top edges belong to the rectangle, right and bottom do not.
    constexpr bool Contains(float x, float y) const { return !Empty() && x >= L && x < R && y >= T && y < B; }
    constexpr bool Intersects(const IRECT& o) const
    {
        return HasArea() && o.HasArea() && L < o.R && o.L < R && T < o.B && o.T < B;
    }
    constexpr bool operator==(const IRECT& o) const = default;

    IRECT Intersect(const IRECT& o) const
    {
        if (!Intersects(o)) return IRECT();
        return IRECT(std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B));
    }
    IRECT Union(const IRECT& o) const
    {
        if (!HasArea()) return o;
        if (!o.HasArea()) return *this;
        return IRECT(std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B));
    }
    constexpr IRECT GetTranslated(float dx, float dy) const { return IRECT(L + dx, T + dy, R + dx, B + dy); }
    constexpr IRECT GetPadded(float p) const { return IRECT(L - p, T - p, R + p, B + p); }
    constexpr IRECT GetScaled(float s) const { return IRECT(L * s, T * s, R * s, B * s); }
    // A w x h rectangle with the same centre.
    constexpr IRECT GetCentredInside(float w, float h) const
    {
        return IRECT(MW() - 0.5f * w, MH() - 0.5f * h, MW() + 0.5f * w, MH() + 0.5f * h);
    }
    // Moved (not resized) so that it lies inside `outer` as far as it fits, the top-left corner winning.
    IRECT GetKeptInside(const IRECT& outer) const
    {
        float dx = 0.f, dy = 0.f;
        if (R > outer.R) dx = outer.R - R;
        if (L + dx < outer.L) dx = outer.L - L;
        if (B > outer.B) dy = outer.B - B;
        if (T + dy < outer.T) dy = outer.T - T;
        return GetTranslated(dx, dy);
    }
};
