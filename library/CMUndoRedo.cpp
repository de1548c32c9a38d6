// Recording, merging and applying undo steps.
#include "library/CMUndoRedo.h"

#include "framework/plugin/Plugin.h"

#include <algorithm>

// Keeps parameter edits as steps in a ring and moves a position through them. PushStep either
// joins the step of the edit being handled or goes to Record, which drops the redo tail and then
// merges or adds. EndEdit brings the recorded values after up to date once the outermost edit is
// finished. Undo and Redo write a step's values back through ApplyValue with the block flag set,
// so the handlers they trigger record nothing.
CMUndoRedo::CMUndoRedo() : mRing(static_cast<size_t>(kInitialCapacity)) {}

void CMUndoRedo::SetOwner(Plugin* owner, int capacity)
{
    mOwner = owner;
    mCapacity = std::clamp(capacity, 1, kLargestCapacity);
    // The newest steps that fit move to a ring of the new size.
    const int kept = std::min(mCount, mCapacity);
    std::vector<Step> ring(static_cast<size_t>(mCapacity));
    // Read through the old ring and its mFirst, so this must come before the swap and the reset of
    // mFirst.
    for (int i = 0; i < kept; ++i) ring[static_cast<size_t>(i)] = StepAt(mCount - kept + i);
    mRing.swap(ring);
    // The position shifts by the number of dropped steps: with 10 steps, position 8 and a new
    // capacity of 4, six are dropped and the position becomes 2.
    mPosition = std::clamp(mPosition - (mCount - kept), 0, kept);
    mFirst = 0;
    mCount = kept;
    mValuesBeforeEdit.assign(owner ? static_cast<size_t>(owner->NParams()) : 0, 0.0);
    mBlock = false;
    mNoMerge = false;
}

bool CMUndoRedo::IsDouble(int paramIdx) const
{
    const IParam* param = mOwner ? mOwner->GetParam(paramIdx) : nullptr;
    return param && param->Type() == EParamType::Double;
}

// An index without a parameter gives the empty entry (-1, 0, 0), which ApplyValue later passes
// over.
CMUndoRedo::Entry CMUndoRedo::Current(int paramIdx, double before) const
{
    const IParam* param = mOwner ? mOwner->GetParam(paramIdx) : nullptr;
    if (!param) return {};
    return {paramIdx, before, param->Value()};
}

double CMUndoRedo::Previous(int paramIdx) const
{
    const IParam* param = mOwner ? mOwner->GetParam(paramIdx) : nullptr;
    return param ? param->PreviousValue() : 0.0;
}

void CMUndoRedo::BeginEdit()
{
    // The depth is counted even when the rest is skipped, so that each EndEdit still matches its
    // BeginEdit. Only the outermost call takes the snapshot; a nested one would overwrite it with
    // values the edit has already changed.
    if (mEditDepth++ > 0 || mBlock || !mOwner) return;
    mEditHasStep = false;
    for (size_t i = 0; i < mValuesBeforeEdit.size(); ++i)
        mValuesBeforeEdit[i] = mOwner->GetParam(static_cast<int>(i))->Value();
}

void CMUndoRedo::EndEdit()
{
    // An EndEdit without a BeginEdit is ignored, and inner ones only lower the depth.
    if (mEditDepth == 0 || --mEditDepth > 0) return;
    if (mEditHasStep && !mBlock)
    {
        // The edit's handling may have moved a value it had recorded again (a rule of a twin's own case): the step
        // ends where the parameters now stand.
        Step& step = Last();
        for (Entry* entry : {&step.main, &step.second})
            if (const IParam* param = mOwner->GetParam(entry->paramIdx)) entry->after = param->Value();
        for (int i = 0; i < step.joinedCount; ++i)
        {
            Entry& entry = step.joined[static_cast<size_t>(i)];
            entry.after = mOwner->GetParam(entry.paramIdx)->Value();
        }
    }
    mEditHasStep = false;
}

void CMUndoRedo::PushStep(int mainIdx, int secondIdx)
{
    if (mBlock || !mOwner) return;
    // Join handles a single parameter, so a call with a second index goes to Record even inside an
    // edit.
    if (mEditDepth > 0 && mEditHasStep && mCount >= 1 && secondIdx == -1)
    {
        Join(mainIdx);
        return;
    }
    Record(mainIdx, secondIdx);
    mEditHasStep = mEditDepth > 0;
}

void CMUndoRedo::Record(int mainIdx, int secondIdx)
{
    const bool full = mCount == mCapacity;
    mCount = mPosition; // the redo tail goes

    bool merge = false;
    if (mCount >= 1)
    {
        const Step& last = StepAt(mCount - 1);
        if (mainIdx != -1)
            merge = mainIdx == last.main.paramIdx && IsDouble(mainIdx);
        else
            merge = secondIdx != -1 && secondIdx == last.second.paramIdx && IsDouble(secondIdx);
    }
    // Used up by the next recording whether or not it would have merged, so one mouse release
    // separates only one step.
    if (mNoMerge)
    {
        mNoMerge = false;
        merge = false;
    }

    if (merge)
    {
        // The step keeps its values before and what the drag's earlier moves changed with it.
        Step& last = Last();
        // Keeping the old value before makes a drag one step: moves from 0.2 to 0.3 and then to
        // 0.4 leave before 0.2 and after 0.4.
        last.main = Current(mainIdx, last.main.before);
        last.second = Current(secondIdx, last.second.before);
    }
    else
    {
        // A full history gives up its oldest step for a new one; a merge costs none.
        if (full && mCount >= 1)
        {
            // The ring advances without moving steps: with ten slots and mFirst at 9, the next
            // oldest is in slot (9 + 1) % 10 = 0.
            mFirst = static_cast<int>(Slot(1));
            --mCount;
        }
        ++mCount;
        Step& step = Last();
        step.main = Current(mainIdx, Previous(mainIdx));
        step.second = Current(secondIdx, Previous(secondIdx));
        // The slot may hold an older step; its joined entries stay in memory but are out of reach
        // once the count is 0.
        step.joinedCount = 0;
    }
    mPosition = mCount;
}

// Adds a write to the last step. A new entry takes its value before from the snapshot of the
// outermost BeginEdit, so it holds the value from before the whole edit, however often the
// handling wrote it.
void CMUndoRedo::Join(int paramIdx)
{
    const IParam* param = mOwner->GetParam(paramIdx);
    if (!param) return;
    Step& step = Last();
    const auto held = [paramIdx](const Entry& entry) { return entry.paramIdx == paramIdx; };
    // One past the last joined entry: it serves both as the "not found" result and as the slot a
    // new entry is written to.
    Entry* const joinedEnd = step.joined.data() + step.joinedCount;
    Entry* entry = held(step.main)     ? &step.main
                   : held(step.second) ? &step.second
                                       : std::find_if(step.joined.data(), joinedEnd, held);
    if (entry != joinedEnd)
    {
        entry->after = param->Value();
        return;
    }
    // The 29th joined parameter starts a new step. Last() then names that step, so undoing such an
    // edit takes more than one Undo.
    if (step.joinedCount == kMaxJoined)
    {
        // Never lost: a step of its own, which the edit's later writes join.
        Record(paramIdx, -1);
        return;
    }
    *entry = {paramIdx, mValuesBeforeEdit[static_cast<size_t>(paramIdx)], param->Value()};
    ++step.joinedCount;
}

void CMUndoRedo::Reset()
{
    if (mCount == 0 || !mOwner) return;
    mPosition = 0;
    mFirst = 0;
    mCount = 0;
    for (int i = 0; i < mOwner->NParams(); ++i) mOwner->GetParam(i)->ForgetPreviousValue();
}

void CMUndoRedo::ApplyValue(int paramIdx, double value)
{
    IParam* param = mOwner ? mOwner->GetParam(paramIdx) : nullptr;
    // Skipping equal values keeps the host, the editor and the handler from being told of a change
    // that did not happen.
    if (!param || param->Value() == value) return;
    const double normalized = param->ToNormalized(value);
    param->SetNormalized(normalized);
    mOwner->InformHostOfParamChange(paramIdx, normalized);
    // The value is read back from the parameter because the trip through the normalized range may
    // not return exactly the value passed in.
    mOwner->SendParameterValueFromDelegate(paramIdx, param->Value(), false);
    mOwner->OnParamChange(paramIdx, kUI, -1);
}

void CMUndoRedo::Apply(const Step& step, bool after)
{
    // ApplyValue calls the owner's change handler, which may call PushStep; without the flag an
    // undo would record itself as a new edit.
    mBlock = true;
    ApplyValue(step.main.paramIdx, after ? step.main.after : step.main.before);
    ApplyValue(step.second.paramIdx, after ? step.second.after : step.second.before);
    for (int i = 0; i < step.joinedCount; ++i)
    {
        const Entry& entry = step.joined[static_cast<size_t>(i)];
        ApplyValue(entry.paramIdx, after ? entry.after : entry.before);
    }
    mBlock = false;
}

bool CMUndoRedo::Undo()
{
    if (!CanUndo()) return false;
    Apply(StepAt(mPosition - 1), false);
    // Moved only after the values are applied. With three steps in force, Undo applies step 2 and
    // leaves position 2; Redo then applies step 2 again and returns to 3.
    --mPosition;
    return true;
}

bool CMUndoRedo::Redo()
{
    if (!CanRedo()) return false;
    Apply(StepAt(mPosition), true);
    ++mPosition;
    return true;
}
