// An instance of the channel strip in the test's own process, with a stand-in editor whose mouse, Shift keys and
// chosen preset file the test sets, and a data folder of its own.
#pragma once

#include "strip/core/PellanV2.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

class FakeView : public IEditorView
{
public:
    void SetParameterValueFromDelegate(int, double) override { ++valuesSent; }
    void SendControlValueFromDelegate(int, double) override {}
    // Keeps the tag and the size but not the bytes, so tests can tell which messages went out and
    // how long they were, not what they carried.
    void SendControlMsgFromDelegate(int tag, int, int size, const void*) override { messages.emplace_back(tag, size); }
    int Width() const override { return 836; }
    int Height() const override { return 740; }
    bool SetScale(float s) override
    {
        scale = s;
        return true;
    }
    void OnTimer() override {}
    bool WritePng(const char*) override { return false; }
    int valuesSent = 0;
    float scale = 1.0f;
    std::vector<std::pair<int, int>> messages;
};

class FakeEditor : public StripEditorLink
{
public:
    void UpdateControlVisibility() override { ++pageLogic; }
    void RefreshRoutingSlotIndicators() override { ++slotIndicators; }
    void UpdateMeterDisplay() override { ++meterUpdates; }
    // Only the undo and redo flags are kept; the first and last arguments are dropped.
    void ShowStatus(bool, bool undo, bool redo, bool) override
    {
        canUndo = undo;
        canRedo = redo;
    }
    void ShowModulePageForSlot(int) override {}
    void ToggleModuleInSlot(int, bool) override {}
    // One flag answers for every control and index, so setting `shift` holds all Shift keys at
    // once.
    bool ShiftHeld(ShiftControl, int) const override { return shift; }
    int ParamUnderMouse() const override { return mouseParam; }
    bool IsMenuOpen() const override { return menuOpen; }
    float DrawScale() const override { return drawScale; }
    void EnableTooltips(bool) override {}
    std::string ChosenPresetPath() const override { return presetPath; }
    void ShowMessage(const std::string& t, const std::string&) override { lastMessage = t; }

    int pageLogic = 0, slotIndicators = 0, meterUpdates = 0;
    bool canUndo = false, canRedo = false;
    bool shift = false;
    int mouseParam = -1;
    bool menuOpen = false;
    float drawScale = 1.0f;
    std::string presetPath;
    std::string lastMessage;
};

// Members are destroyed in reverse order: the editor first, then the plugin, and the scratch
// folder last, so the folder object outlives the plugin that was pointed at it.
class Strip
{
public:
    explicit Strip(bool withEditor = true, double rate = 48000.0, int block = 256)
    {
        // Set before the plugin is constructed, so that a data folder looked up during
        // construction already resolves to the scratch folder. The variable belongs to the whole
        // process, so a second Strip redirects lookups for both.
        setenv("XDG_DATA_HOME", mFolder.Path().c_str(), 1);
        plugin = std::make_unique<PellanV2>(InstanceInfo{});
        // Rate, block size and host name go in before the two reset calls, so the resets run with
        // the values the test asked for.
        plugin->SetSampleRate(rate);
        plugin->SetBlockSize(block);
        plugin->SetHost("Test Host");
        plugin->OnParamReset(kReset);
        plugin->OnReset();
        if (withEditor) OpenEditor();
    }
    ~Strip()
    {
        // Closes the window while `editor` still exists, since the plugin holds a pointer to it.
        // The check covers a test that has already released the plugin.
        if (plugin) plugin->CloseWindow();
    }

    void OpenEditor()
    {
        // The factory has to be in place before OpenWindow. It captures `this` to fill in `view`.
        plugin->SetEditorFactory(
            [this](IEditorDelegate&, void*)
            {
                auto v = std::make_unique<FakeView>();
                // The raw pointer is taken before ownership leaves with the return, so `view` is
                // valid only as long as the new owner keeps the object.
                view = v.get();
                return v;
            });
        plugin->OpenWindow(nullptr);
        plugin->AttachEditor(&editor);
    }

    // An edit as the editor makes it: value set, host told, handler called with the editor as source.
    void Edit(int index, double value, bool withMouse = true)
    {
        // Set before the value is sent, so a query for the parameter under the mouse during the
        // edit finds this one. With withMouse false it finds -1, no parameter.
        editor.mouseParam = withMouse ? index : -1;
        IParam* p = plugin->GetParam(index);
        plugin->SendParameterValueFromUI(index, p->ToNormalized(value));
        plugin->OnUIMouseUp();
    }
    void Automate(int index, double value)
    {
        plugin->SetParameterFromHost(index, plugin->GetParam(index)->ToNormalized(value), 0);
    }
    double Value(int index) const { return plugin->GetParam(index)->Value(); }

    // Renders `frames` of noise in place on two channels and returns them.
    std::vector<std::vector<double>> Render(int frames, unsigned seed = 7)
    {
        // All three input channels carry noise, while the output has two channels in buffers of
        // its own.
        std::vector<std::vector<double>> io(3, std::vector<double>(static_cast<size_t>(frames)));
        unsigned state = seed;
        for (auto& channel : io)
            for (double& x : channel)
            {
                // The unsigned state wraps modulo 2^32 and runs on from channel to channel, so the
                // channels differ but a given seed repeats exactly. The top 24 bits divided by
                // 2^24 give 0 up to but not including 1, which becomes -0.25 up to 0.25.
                state = state * 1664525u + 1013904223u;
                x = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.5;
            }
        std::vector<std::vector<double>> out(2, std::vector<double>(static_cast<size_t>(frames)));
        const int block = plugin->GetBlockSize();
        // The last block may be short: 600 frames at a block size of 256 run as 256, 256 and 88.
        // The block size must be above zero or the loop never advances.
        for (int done = 0; done < frames; done += block)
        {
            const int n = std::min(block, frames - done);
            sample* in[3] = {io[0].data() + done, io[1].data() + done, io[2].data() + done};
            sample* o[2] = {out[0].data() + done, out[1].data() + done};
            plugin->ProcessBlock(in, o, n);
        }
        return out;
    }

    ScratchFolder mFolder;
    std::unique_ptr<PellanV2> plugin;
    FakeEditor editor;
    FakeView* view = nullptr;
};
