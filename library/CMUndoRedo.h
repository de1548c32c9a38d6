// The history of parameter edits made in the editor: bounded steps of (parameter, value before, value after), and the
// position between the steps in force and those that can be redone.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

class Plugin;

// UI thread only. The owner records every editor edit of a host parameter with PushStep, calls OnMouseUp from its
// mouse-up hook, and binds its undo, redo and clear commands to Undo, Redo and Reset.
class CMUndoRedo
{
public:
    static constexpr int kInitialCapacity = 10;
    static constexpr int kLargestCapacity = 255;
    // Switches one edit may turn on by itself: a module and the band or filter inside it.
    static constexpr int kMaxSwitches = 2;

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
        // Switches that the edit of main turned on by itself; undo and redo take them with it.
        std::array<Entry, kMaxSwitches> switches{};
        int switchCount = 0;
    };

    // Set by the owner at the end of its construction.
    void SetOwner(Plugin* owner, int capacity);

    // Records an edit already applied to the parameters. An edit of the same double parameter as the last step merges
    // into it (one press, drag and release is one step) unless a mouse release came between. Drops the redo tail,
    // and the oldest step at the capacity. Does nothing while the block flag is set.
    void PushStep(int mainIdx, int secondIdx = -1);
    // Records a switch that an edit of `editedIdx` has just turned on by itself. It joins that edit's step when the
    // step is the last one, so that one undo takes back the value and the switch and a drag's later moves still
    // merge; otherwise it is a step of its own. Does nothing while the block flag is set.
    void PushSwitch(int switchIdx, int editedIdx);
    // Empties the history; every parameter's previous value becomes its current one. An empty history does nothing.
    void Reset();
    // Sets the parameter to the plain value, tells the host and the editor, and calls the owner's change handler as an
    // editor change; nothing when the index is -1 or the parameter holds the value already.
    void ApplyValue(int paramIdx, double value);

    // Undo applies the before values of the last step in force, redo the after values of the next one (the main
    // entry, the second, then the switches); false when there is nothing to undo or redo.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return mPosition >= 1; }
    bool CanRedo() const { return mPosition < Count(); }

    // The mouse-up hook: the next edit starts a new step.
    void OnMouseUp() { mNoMerge = true; }

    int Count() const { return static_cast<int>(mSteps.size()); }
    int Position() const { return mPosition; }
    const Step& StepAt(int index) const { return mSteps[static_cast<size_t>(index)]; }

private:
    bool IsDouble(int paramIdx) const;
    Entry Current(int paramIdx, double before) const;
    double Previous(int paramIdx) const;

    Plugin* mOwner = nullptr;
    int mPosition = 0;
    std::vector<Step> mSteps;
    int mCapacity = kInitialCapacity;
    bool mBlock = false;
    bool mNoMerge = false;
};
