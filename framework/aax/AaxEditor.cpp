// Editor lifetime through the AAX-shaped layer.
#include "framework/aax/AaxEditor.h"

#include "framework/aax/AaxEffect.h"

// Ties one editor to one effect at a time: mEffect is set while the window is open and null
// otherwise, and closing, idling and image writing all depend on it. The effect is borrowed, not
// owned, so it must outlive the open window. Release closes before it deletes.
aax::IEditor* AaxEditor::Create()
{
    try
    {
        return new AaxEditor;
    }
    catch (...)
    {
        return nullptr;
    }
}

void AaxEditor::Release()
{
    Close();
    delete this;
}

aax::Result AaxEditor::Open(aax::IEffectParameters* effect, void* parentWindow)
{
    if (!effect) return aax::kErrorNullObject;
    try
    {
        // A window still open is closed first, since the next assignment overwrites the only
        // pointer through which it could be closed.
        Close();
        // Both objects come from this bundle's own creation procedures.
        mEffect = static_cast<AaxEffect*>(effect);
        Plugin& plugin = mEffect->GetPlugin();
        if (!plugin.HasUI() || !plugin.OpenWindow(parentWindow))
        {
            mEffect = nullptr;
            return aax::kErrorUnknown;
        }
        return aax::kSuccess;
    }
    catch (...)
    {
        mEffect = nullptr;
        return aax::kErrorUnknown;
    }
}

aax::Result AaxEditor::Close()
{
    if (!mEffect) return aax::kSuccess;
    try
    {
        mEffect->GetPlugin().CloseWindow();
    }
    catch (...)
    {
    }
    // Cleared even when CloseWindow throws, so a second Close, or the one in Release, finds
    // nothing to do.
    mEffect = nullptr;
    return aax::kSuccess;
}

void AaxEditor::Idle()
{
    if (!mEffect) return;
    try
    {
        Plugin& plugin = mEffect->GetPlugin();
        plugin.OnTimer();
        if (IEditorView* view = plugin.GetUI()) view->OnTimer();
    }
    catch (...)
    {
    }
}

aax::Result AaxEditor::WritePng(const char* path)
{
    IEditorView* view = mEffect ? mEffect->GetPlugin().GetUI() : nullptr;
    try
    {
        return view && path && view->WritePng(path) ? aax::kSuccess : aax::kErrorUnknown;
    }
    catch (...)
    {
        return aax::kErrorUnknown;
    }
}
