// What the plug-in side asks of an open editor; the graphics layer implements it. UI thread only.
#pragma once

class IEditorView
{
public:
    virtual ~IEditorView() = default;
    // Moves the controls bound to a parameter to its new value.
    virtual void SetParameterValueFromDelegate(int paramIdx, double normalized) = 0;
    // Sets the value of the controls with this tag.
    virtual void SendControlValueFromDelegate(int ctrlTag, double normalized) = 0;
    // Hands a block of data to the control with this tag (display feeds).
    virtual void SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* data) = 0;
    // The editor's size in host pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Resizes the editor to a new scale of its design size; false when it cannot.
    virtual bool SetScale(float scale) = 0;
    // The host's run loop calls this every few milliseconds; the view repaints what became dirty.
    virtual void OnTimer() = 0;
    // The descriptor of the window system's connection, for the run loop to watch (-1: none), and what to call when
    // it becomes readable.
    virtual int EventFileDescriptor() const { return -1; }
    virtual void OnEvents() {}
    // Draws the whole editor as it stands into a PNG file.
    virtual bool WritePng(const char* path) = 0;
};
