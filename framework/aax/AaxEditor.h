// The editor object of the AAX-shaped layer: opens the plug-in's own editor in the host's window.
#pragma once

#include "framework/aax/AaxInterface.h"

class AaxEffect;

class AaxEditor final : public aax::IEditor
{
public:
    // The creation procedure.
    static aax::IEditor* Create();

    void Release() override;
    aax::Result Open(aax::IEffectParameters* effect, void* parentWindow) override;
    aax::Result Close() override;
    void Idle() override;
    aax::Result WritePng(const char* path) override;

private:
    AaxEffect* mEffect = nullptr;
};
