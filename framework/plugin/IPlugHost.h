// What a plug-in asks of its host; each wrapper implements it once for every plug-in.
#pragma once

class IPlugHost
{
public:
    virtual ~IPlugHost() = default;
    // An edit gesture of the editor: begin, values, end. UI thread.
    virtual void BeginEdit(int paramIdx) = 0;
    virtual void PerformEdit(int paramIdx, double normalized) = 0;
    virtual void EndEdit(int paramIdx) = 0;
    // The plug-in's delay changed; the wrapper delivers it to the host at a moment the host accepts. Any thread.
    virtual void LatencyChanged(int samples) = 0;
    // Values (or names) of many parameters changed at once, for instance after a preset. UI thread.
    virtual void ParametersChanged() = 0;
    // The editor asks to become this size in pixels. UI thread.
    virtual bool ResizeEditor(int width, int height) = 0;
};
