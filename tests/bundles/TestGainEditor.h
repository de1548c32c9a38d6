// The test plug-in's editor: a plain panel with a bar for the gain, drawn with cairo, in no window of its own.
#pragma once

#include "framework/plugin/IEditorDelegate.h"

class TestGainEditor : public IEditorView
{
public:
    TestGainEditor();
    void SetParameterValueFromDelegate(int paramIdx, double normalized) override;
    void SendControlValueFromDelegate(int, double) override {}
    void SendControlMsgFromDelegate(int, int, int, const void*) override {}
    int Width() const override;
    int Height() const override;
    bool SetScale(float scale) override;
    void OnTimer() override {}
    bool WritePng(const char* path) override;

private:
    float mScale;
    double mGain = 0.0;
};
