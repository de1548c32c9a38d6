// The tilt equaliser's idle work and the editor's lifetime as the plug-in sees it.
#include "library/AboutBox.h"
#include "library/UpdateCheck.h"
#include "tilt/RambethV2.h"

namespace
{
constexpr int kHostProTools = 2;
}

void RambethV2::SetEditorLink(std::unique_ptr<TiltEditorLink> link)
{
    mEditor = std::move(link);
    mLayoutComplete = false;
}

void RambethV2::OnUIOpen()
{
    Plugin::OnUIOpen();
    mUIOpen = true;
    // The new controls start unlit.
    mUpdateShown = false;
    mClipShown = 0.0;
}

void RambethV2::OnUIClose()
{
    mUIOpen = false;
    mEditor.reset();
}

void RambethV2::OnIdle()
{
    // The audio call reports for that one host, the parameter handler for all others; this catches what arrived
    // before the host was known.
    if (GetHost() != kHostProTools) ReportIfChanged(*this);
    if (!mUIOpen || !mEditor) return;

    if (mResizePending && !mEditor->IsMenuOpen())
    {
        mResizePending = false;
        GetUI()->SetScale(static_cast<float>(GuiScale()));
    }
    if (mControlStatesPending.exchange(false)) UpdateControlStates();

    UpdateCheckFlags& flags = ProcessUpdateFlags();
    if (mOnlineUpdateCheck >= 1 && flags.ClaimAutomaticCheck())
        flags.updateAvailable = CheckOnlineVersion(GetProductName(), kVersionText) == kUpdateAvailable;
    if (mInfoRequest.exchange(false)) ShowAboutBox(*this, *this);
    if (mUpdateCheckRequest.exchange(false))
        flags.updateAvailable = ShowUpdateCheckResult(*this, GetProductName(), kVersionText);

    const bool available = flags.updateAvailable;
    if (available != mUpdateShown)
    {
        mUpdateShown = available;
        SendControlValueFromDelegate(kTagUpdateIndicator, available ? 1.0 : 0.0);
    }

    std::string title, text;
    if (TakeMessage(title, text)) mEditor->ShowMessage(title, text);

    if (mPath.takeDisplayTick())
    {
        const double clip = mPath.clipIndicator();
        if (clip != mClipShown)
        {
            mClipShown = clip;
            SendControlValueFromDelegate(kTagClipLed, clip);
        }
    }
}
