// Our own interfaces, which no host knows and real hosts never ask for: the small host uses them for pictures of
// editors and for preset files. Asked of the component (and the picture of the view too).
#pragma once

#include "framework/vst3/Vst3Base.h"

namespace vst
{
// Draws the plug-in's editor, as it would open, into a PNG file without a window. UI thread.
class IEditorSnapshot : public FUnknown
{
public:
    virtual tresult writeEditorPng(const char8* path) = 0;
    static constexpr Uid iid{0x6F3A1C52, 0x4B7E4D09, 0x9E21C8A7, 0x53D0F6B4};

protected:
    ~IEditorSnapshot() = default;
};

// Loads a preset file of the plug-in's own format: kNotImplemented when the plug-in reads none, kResultFalse when
// the file does not read (nothing changed). UI thread.
class IPresetFileLoader : public FUnknown
{
public:
    virtual tresult loadPresetFile(const char8* path) = 0;
    static constexpr Uid iid{0x2C8E5B17, 0xA0D44F63, 0xB7193E5C, 0x8F0A6D21};

protected:
    ~IPresetFileLoader() = default;
};
} // namespace vst
