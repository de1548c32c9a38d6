// A fader: a handle moved along a track, dragged relative to where it was taken.
#pragma once

#include "framework/graphics/IKnobControlBase.h"

class ISliderControlBase : public IKnobControlBase
{
public:
    ISliderControlBase(const IRECT& bounds, int paramIdx, int direction, double gearing, float handleSize)
        : IKnobControlBase(bounds, paramIdx, direction, gearing), mHandleSize(handleSize)
    {
    }

protected:
    IRECT mTrack;
    float mHandleSize;
};
