// What the preset menu needs of a plug-in's preset lists: the factory and user presets, the scratch preset and the
// restrict-restore flag that limits a restore to the named-parameter table.
#pragma once

struct IPreset;

class PresetListsView
{
public:
    virtual ~PresetListsView() = default;
    virtual int NFactoryPresets() const = 0;
    virtual const IPreset* GetFactoryPreset(int index) const = 0;
    virtual int NUserPresets() const = 0;
    virtual const IPreset* GetUserPreset(int index) const = 0;
    virtual const IPreset* GetScratchPreset() const = 0;
    virtual void SetRestrictRestore(bool restrict) = 0;
};
