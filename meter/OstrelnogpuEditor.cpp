// The editor side of the meter: commands that need the open editor, and the idle handler's editor work.
#include "library/AboutBox.h"
#include "library/UpdateCheck.h"
#include "meter/Ostrelnogpu.h"

using namespace meter;

void Ostrelnogpu::OnUIOpen()
{
    Plugin::OnUIOpen();
    mUIOpen = true;
}

void Ostrelnogpu::OnUIClose()
{
    mUIOpen = false;
}

void Ostrelnogpu::UpdateLayout() {}

bool Ostrelnogpu::ControlHasCtrlModifier(int /*paramIdx*/) const
{
    return false;
}

void Ostrelnogpu::OnEditorAction(int /*actionIdx*/) {}

void Ostrelnogpu::OnEditorIdle()
{
    UpdateCheckFlags& flags = ProcessUpdateFlags();
    if (MemberInt(kOnlineUpdateCheck) >= 1 && flags.ClaimAutomaticCheck())
        flags.updateAvailable = CheckOnlineVersion(kName, kVersion) == kUpdateAvailable;
    if (mInfoRequest.exchange(false)) ShowAboutBox(*this, *this);
    if (mUpdateRequest.exchange(false)) flags.updateAvailable = ShowUpdateCheckResult(*this, kName, kVersion);
    if (TakeDisplayTick()) UpdateMeterDisplay();
}
