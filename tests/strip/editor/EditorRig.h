// The channel strip with its real editor opened off-screen on the bundle's artwork, and a data folder of its own.
#pragma once

#include "art/PellanV2Resources.h"
#include "framework/graphics/IGraphics.h"
#include "strip/core/PellanV2.h"
#include "strip/editor/StripEditor.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

struct EditorRig
{
    explicit EditorRig(double rate = 48000.0, float scale = 1.f)
    {
        setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
        plugin = std::make_unique<PellanV2>(InstanceInfo{});
        plugin->SetSampleRate(rate);
        plugin->SetBlockSize(kBlock);
        plugin->SetHost("Test Host");
        plugin->OnParamReset(kReset);
        plugin->OnReset();
        if (scale != 1.f) Set(strip::kGuiScale, scale);
        AttachStripEditor(*plugin, PellanV2Resources());
        Open();
    }
    ~EditorRig() { plugin->CloseWindow(); }

    void Open()
    {
        g = static_cast<IGraphics*>(plugin->OpenWindow(nullptr));
        editor = g ? dynamic_cast<StripEditor*>(g->GetControl(g->NControls() - 1)) : nullptr;
    }
    void Reopen()
    {
        plugin->CloseWindow();
        Open();
    }
    // An edit from the editor: the value, the host told, the plug-in's handler; then its idle tick.
    void Set(int index, double value)
    {
        plugin->SendParameterValueFromUI(index, plugin->GetParam(index)->ToNormalized(value));
        plugin->OnUIMouseUp();
        plugin->OnIdle();
    }
    double Value(int index) const { return plugin->GetParam(index)->Value(); }
    IControl* Control(int index) const { return g->GetControl(index); }
    bool Visible(int index) const { return Control(index) && !Control(index)->IsHidden(); }

    // Renders `seconds` of a stereo sine (side chain silent), serving the idle ticks in between.
    void RenderSine(double seconds, double frequency, double amplitude)
    {
        const int frames = static_cast<int>(seconds * plugin->GetSampleRate());
        outputPeak = 0.0;
        std::vector<double> l(kBlock), r(kBlock), sc(kBlock, 0.0), ol(kBlock), orr(kBlock);
        for (int done = 0; done < frames; done += kBlock)
        {
            for (int i = 0; i < kBlock; ++i)
                l[static_cast<size_t>(i)] = r[static_cast<size_t>(i)] =
                    amplitude * std::sin(2.0 * M_PI * frequency * (mPhase + i) / plugin->GetSampleRate());
            mPhase += kBlock;
            sample* in[3] = {l.data(), r.data(), sc.data()};
            sample* out[2] = {ol.data(), orr.data()};
            plugin->ProcessBlock(in, out, kBlock);
            if (done >= frames / 2)
                for (int i = 0; i < kBlock; ++i)
                    outputPeak = std::max(outputPeak, std::fabs(ol[static_cast<size_t>(i)]));
            // The idle tick comes more often than the 20 ms timer would, so that no display queue fills.
            if ((done / kBlock) % 3 == 0) plugin->OnIdle();
        }
        plugin->OnIdle();
    }

    static constexpr int kBlock = 256;
    ScratchFolder folder;
    std::unique_ptr<PellanV2> plugin;
    IGraphics* g = nullptr;
    StripEditor* editor = nullptr;
    long mPhase = 0;
    double outputPeak = 0.0; // the left output's peak over the second half of the last render
};
