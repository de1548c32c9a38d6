// A control dragged to change its value: drag direction, gearing, the unsnapped drag value, cursor hiding.
#pragma once

#include "framework/graphics/IControl.h"

enum EDirection
{
    kVertical = 0,
    kHorizontal = 1,
    kVerticalInverted = 2,
};

class IKnobControlBase : public IControl
{
public:
    IKnobControlBase(const IRECT& bounds, int paramIdx, int direction = kVertical, double gearing = 4.0)
        : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing)
    {
    }

protected:
    bool mHideCursorOnDrag = true;
    int mDirection;
    double mGearing;
    bool mMouseDown = false;
    double mDragValue = 0.0;
};
