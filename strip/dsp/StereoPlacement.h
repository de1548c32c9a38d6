// The pair a module works on for its stereo placement, and the way back.
#pragma once

enum Placement
{
    kPlacementStereo = 0,
    kPlacementLeft = 1,
    kPlacementRight = 2,
    kPlacementMid = 3,
    kPlacementSide = 4,
};

// (L, R) -> (a, b); a module on one channel processes a only.
inline void EncodePlacement(double& a, double& b, int placement)
{
    const double l = a;
    const double r = b;
    switch (placement)
    {
    case kPlacementRight:
        a = r;
        b = l;
        break;
    case kPlacementMid:
        a = (l + r) * 0.5;
        b = (l - r) * 0.5;
        break;
    case kPlacementSide:
        a = (l - r) * 0.5;
        b = (l + r) * 0.5;
        break;
    default:
        break;
    }
}

// (a, b) -> (L, R), the inverse of EncodePlacement.
inline void DecodePlacement(double& a, double& b, int placement)
{
    const double x = a;
    const double y = b;
    switch (placement)
    {
    case kPlacementRight:
        a = y;
        b = x;
        break;
    case kPlacementMid:
        a = x + y;
        b = x - y;
        break;
    case kPlacementSide:
        a = y + x;
        b = y - x;
        break;
    default:
        break;
    }
}
