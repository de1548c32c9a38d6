// The plug-in as an editor sees it: parameters, edits, commands and the editor's lifetime.
#pragma once

#include "framework/plugin/Config.h"
#include "framework/plugin/EParamSource.h"
#include "framework/plugin/IEditorView.h"
#include "framework/plugin/IParam.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class IEditorDelegate
{
public:
    // Builds the editor inside a host window (an X11 window id, or nullptr for an off-screen editor).
    using EditorFactory = std::function<std::unique_ptr<IEditorView>(IEditorDelegate& delegate, void* parent)>;

    IEditorDelegate(int nParams, EAPI api);
    virtual ~IEditorDelegate();

    int NParams() const { return static_cast<int>(mParams.size()); }
    IParam* GetParam(int paramIdx) { return paramIdx >= 0 && paramIdx < NParams() ? mParams[paramIdx].get() : nullptr; }
    const IParam* GetParam(int paramIdx) const
    {
        return paramIdx >= 0 && paramIdx < NParams() ? mParams[paramIdx].get() : nullptr;
    }
    // The index of the parameter with this display name, or -1.
    int GetParamIdx(const char* name) const;
    EAPI GetAPI() const { return mAPI; }

    // A parameter changed, or (indices above the host parameters) an editor command arrived. The thread is the
    // caller's: the audio thread for host automation, the UI thread for the editor, a host thread for a restore.
    virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1);
    // UI thread, after OnParamChange for a change the editor made.
    virtual void OnParamChangeUI(int /*paramIdx*/, EParamSource /*source*/) {}

    // Editor lifetime, UI thread. OnUIOpen sends every parameter's value to its controls.
    virtual void OnUIOpen();
    virtual void OnUIClose() {}
    // Before a control receives a mouse press, after it received a release.
    virtual void OnUIMouseDown() {}
    virtual void OnUIMouseUp() {}
    // The 20 ms idle tick, UI thread.
    virtual void OnIdle() {}

    // Edits from the editor, UI thread: a gesture begins, values follow, the gesture ends.
    virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) = 0;
    virtual void SendParameterValueFromUI(int paramIdx, double normalized) = 0;
    virtual void EndInformHostOfParamChangeFromUI(int paramIdx) = 0;
    // The editor wants a new size in host pixels.
    virtual bool EditorResizeFromUI(int width, int height) = 0;

    // Towards the editor, UI thread; nothing happens while it is closed.
    void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);
    void SendControlValueFromDelegate(int ctrlTag, double normalized);
    void SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* data);

    void SetEditorFactory(EditorFactory factory) { mEditorFactory = std::move(factory); }
    bool HasEditorFactory() const { return static_cast<bool>(mEditorFactory); }
    // UI thread. OpenWindow builds the editor and calls OnUIOpen; CloseWindow calls OnUIClose and destroys it.
    IEditorView* OpenWindow(void* parent);
    void CloseWindow();
    IEditorView* GetUI() const { return mView.get(); }

protected:
    std::vector<std::unique_ptr<IParam>> mParams;

private:
    EAPI mAPI;
    EditorFactory mEditorFactory;
    std::unique_ptr<IEditorView> mView;
};
