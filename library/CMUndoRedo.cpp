// Recording, merging and applying undo steps.
#include "library/CMUndoRedo.h"

#include "framework/plugin/Plugin.h"

#include <algorithm>

void CMUndoRedo::SetOwner(Plugin* owner, int capacity)
{
    mOwner = owner;
    mCapacity = std::clamp(capacity, 1, kLargestCapacity);
    mBlock = false;
    mNoMerge = false;
}

bool CMUndoRedo::IsDouble(int paramIdx) const
{
    const IParam* param = mOwner ? mOwner->GetParam(paramIdx) : nullptr;
    return param && param->Type() == EParamType::Double;
}

CMUndoRedo::Entry CMUndoRedo::Current(int paramIdx, double before) const
{
    const IParam* param = mOwner ? mOwner->GetParam(paramIdx) : nullptr;
    if (!param) return {};
    return {paramIdx, before, param->Value()};
}

void CMUndoRedo::PushStep(int mainIdx, int secondIdx)
{
    if (mBlock || !mOwner) return;
    if (Count() >= mCapacity)
    {
        mSteps.erase(mSteps.begin());
        mPosition = std::max(mPosition - 1, 0);
    }
    mSteps.resize(static_cast<size_t>(mPosition));

    bool merge = false;
    if (!mSteps.empty())
    {
        const Step& last = mSteps.back();
        if (mainIdx != -1)
            merge = mainIdx == last.main.paramIdx && IsDouble(mainIdx);
        else
            merge = secondIdx != -1 && secondIdx == last.second.paramIdx && IsDouble(secondIdx);
    }
    if (mNoMerge)
    {
        mNoMerge = false;
        merge = false;
    }

    Step step;
    if (merge)
    {
        const Step last = mSteps.back();
        mSteps.pop_back();
        step.main = Current(mainIdx, last.main.before);
        step.second = Current(secondIdx, last.second.before);
        // The switches the drag's first move turned on stay with the drag.
        step.switches = last.switches;
        step.switchCount = last.switchCount;
    }
    else
    {
        step.main = Current(mainIdx, Previous(mainIdx));
        step.second = Current(secondIdx, Previous(secondIdx));
    }
    mSteps.push_back(step);
    mPosition = Count();
}

double CMUndoRedo::Previous(int paramIdx) const
{
    const IParam* param = mOwner ? mOwner->GetParam(paramIdx) : nullptr;
    return param ? param->PreviousValue() : 0.0;
}

void CMUndoRedo::PushSwitch(int switchIdx, int editedIdx)
{
    if (mBlock || !mOwner) return;
    const bool joins = !mSteps.empty() && mPosition == Count() && editedIdx != -1 &&
                       mSteps.back().main.paramIdx == editedIdx && mSteps.back().switchCount < kMaxSwitches;
    if (!joins)
    {
        PushStep(switchIdx, -1);
        return;
    }
    Step& last = mSteps.back();
    last.switches[static_cast<size_t>(last.switchCount++)] = Current(switchIdx, Previous(switchIdx));
}

void CMUndoRedo::Reset()
{
    if (mSteps.empty() || !mOwner) return;
    mPosition = 0;
    std::vector<Step>().swap(mSteps);
    for (int i = 0; i < mOwner->NParams(); ++i) mOwner->GetParam(i)->ForgetPreviousValue();
}

void CMUndoRedo::ApplyValue(int paramIdx, double value)
{
    IParam* param = mOwner ? mOwner->GetParam(paramIdx) : nullptr;
    if (!param || param->Value() == value) return;
    const double normalized = param->ToNormalized(value);
    param->SetNormalized(normalized);
    mOwner->InformHostOfParamChange(paramIdx, normalized);
    mOwner->SendParameterValueFromDelegate(paramIdx, param->Value(), false);
    mOwner->OnParamChange(paramIdx, kUI, -1);
}

bool CMUndoRedo::Undo()
{
    if (!CanUndo()) return false;
    const Step step = mSteps[static_cast<size_t>(mPosition - 1)];
    mBlock = true;
    ApplyValue(step.main.paramIdx, step.main.before);
    ApplyValue(step.second.paramIdx, step.second.before);
    for (int i = 0; i < step.switchCount; ++i)
        ApplyValue(step.switches[static_cast<size_t>(i)].paramIdx, step.switches[static_cast<size_t>(i)].before);
    --mPosition;
    mBlock = false;
    return true;
}

bool CMUndoRedo::Redo()
{
    if (!CanRedo()) return false;
    const Step step = mSteps[static_cast<size_t>(mPosition)];
    mBlock = true;
    ApplyValue(step.main.paramIdx, step.main.after);
    ApplyValue(step.second.paramIdx, step.second.after);
    for (int i = 0; i < step.switchCount; ++i)
        ApplyValue(step.switches[static_cast<size_t>(i)].paramIdx, step.switches[static_cast<size_t>(i)].after);
    ++mPosition;
    mBlock = false;
    return true;
}
