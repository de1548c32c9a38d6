// The history of parameter edits made in the editor: bounded steps of (parameter, value before, value after), and the
// position between the steps in force and those that can be redone.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

class Plugin;

// UI thread only. The owner brackets the handling of every editor edit of a host parameter with BeginEdit and
// EndEdit, records it with PushStep, calls OnMouseUp from its mouse-up hook, and binds its undo, redo and clear
// commands to Undo, Redo and Reset. All storage is sized by SetOwner; recording allocates nothing afterwards.
class CMUndoRedo
{
public:
    static constexpr int kInitialCapacity = 10;
    static constexpr int kLargestCapacity = 255;
    // Parameters the handling of one edit may change besides the edited one: both sides of the largest link group
    // (twelve records), and the module, band and equaliser switches an edit turns on.
    static constexpr int kMaxJoined = 2 * 12 + 4;

    struct Entry
    {
        int paramIdx = -1; // -1: none, with both values 0
        double before = 0.0;
        double after = 0.0;
    };
    struct Step
    {
        Entry main;
        Entry second;
        // What the handling of main's edit changed with it (a link partner, a setting brought in line, a switch
        // turned on); undo and redo take them with it.
        std::array<Entry, kMaxJoined> joined{};
        int joinedCount = 0;
    };

    CMUndoRedo();

    // Set by the owner at the end of its construction, once its parameters exist.
    void SetOwner(Plugin* owner, int capacity);

    // Around the owner's handling of one editor edit. Whatever is recorded while an edit is handled (its own step
    // first, then the writes that edit makes, at any depth) forms one step; a write whose parameter the step holds
    // already updates its value after.
    void BeginEdit();
    void EndEdit();

    // Records an edit already applied to the parameters. An edit of the same double parameter as the last step merges
    // into it (one press, drag and release is one step) unless a mouse release came between. Drops the redo tail,
    // and the oldest step when a new one would pass the capacity. Inside an edit that has its step, joins that step.
    // Does nothing while the block flag is set.
    void PushStep(int mainIdx, int secondIdx = -1);
    // Empties the history; every parameter's previous value becomes its current one. An empty history does nothing.
    void Reset();
    // Sets the parameter to the plain value, tells the host and the editor, and calls the owner's change handler as an
    // editor change; nothing when the index is -1 or the parameter holds the value already.
    void ApplyValue(int paramIdx, double value);

    // Undo applies the before values of the last step in force, redo the after values of the next one (the main
    // entry, the second, then the joined ones); false when there is nothing to undo or redo.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return mPosition >= 1; }
    bool CanRedo() const { return mPosition < mCount; }
    // True while a step is being applied: the owner's handler then sets no further values, for the step holds them.
    bool Applying() const { return mBlock; }

    // The mouse-up hook: the next edit starts a new step.
    void OnMouseUp() { mNoMerge = true; }

    int Count() const { return mCount; }
    int Position() const { return mPosition; }
    const Step& StepAt(int index) const { return mRing[Slot(index)]; }

private:
    size_t Slot(int index) const { return static_cast<size_t>((mFirst + index) % static_cast<int>(mRing.size())); }
    Step& Last() { return mRing[Slot(mCount - 1)]; }
    void Record(int mainIdx, int secondIdx);
    void Join(int paramIdx);
    bool IsDouble(int paramIdx) const;
    Entry Current(int paramIdx, double before) const;
    double Previous(int paramIdx) const;
    void Apply(const Step& step, bool after);

    Plugin* mOwner = nullptr;
    int mPosition = 0;
    // A ring of capacity steps: the oldest at mFirst, mCount of them.
    std::vector<Step> mRing;
    int mFirst = 0;
    int mCount = 0;
    int mCapacity = kInitialCapacity;
    bool mBlock = false;
    bool mNoMerge = false;
    // Edits being handled, nested; whether the outermost has its step (the last one) yet; every parameter's value
    // as that edit's handling began.
    int mEditDepth = 0;
    bool mEditHasStep = false;
    std::vector<double> mValuesBeforeEdit;
};
