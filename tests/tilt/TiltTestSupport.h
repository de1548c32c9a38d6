// A tilt equaliser in a scratch data folder, with a host and an editor that record what the plug-in asks of them.
#pragma once

#include "framework/plugin/IPlugHost.h"
#include "tilt/RambethV2.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// What the plug-in tells its host.
struct RecordingHost : IPlugHost
{
    std::vector<int> latencies;
    std::vector<int> edits;
    void BeginEdit(int) override {}
    void PerformEdit(int paramIdx, double) override { edits.push_back(paramIdx); }
    void EndEdit(int) override {}
    void LatencyChanged(int samples) override { latencies.push_back(samples); }
    void ParametersChanged() override {}
    bool ResizeEditor(int, int) override { return true; }
};

// The editor as the idle handler and the change handler reach it.
struct RecordingEditor
{
    std::vector<float> scales;
    std::vector<std::pair<int, double>> controlValues; // (tag, value)
    std::vector<std::string> messages;                 // titles
    bool menuOpen = false;
    bool tooltips = true;
    bool disabled[tilt::kNumParams] = {};
    float drawScale = 1.0f;
};

class RecordingView : public IEditorView
{
public:
    explicit RecordingView(RecordingEditor& editor) : mEditor(editor) {}
    void SetParameterValueFromDelegate(int, double) override {}
    void SendControlValueFromDelegate(int tag, double value) override
    {
        mEditor.controlValues.emplace_back(tag, value);
    }
    void SendControlMsgFromDelegate(int, int, int, const void*) override {}
    int Width() const override { return static_cast<int>(RambethV2::kWidth * mEditor.drawScale); }
    int Height() const override { return static_cast<int>(RambethV2::kHeight * mEditor.drawScale); }
    bool SetScale(float scale) override
    {
        mEditor.scales.push_back(scale);
        mEditor.drawScale = scale;
        return true;
    }
    void OnTimer() override {}
    bool WritePng(const char*) override { return false; }

private:
    RecordingEditor& mEditor;
};

class RecordingLink : public TiltEditorLink
{
public:
    explicit RecordingLink(RecordingEditor& editor) : mEditor(editor) {}
    bool IsMenuOpen() const override { return mEditor.menuOpen; }
    float DrawScale() const override { return mEditor.drawScale; }
    void EnableTooltips(bool enable) override { mEditor.tooltips = enable; }
    void SetParamControlsDisabled(int paramIdx, bool disabled) override { mEditor.disabled[paramIdx] = disabled; }
    void ShowMessage(const std::string& title, const std::string&) override { mEditor.messages.push_back(title); }

private:
    RecordingEditor& mEditor;
};

// Every test starts with an empty data folder of its own.
class TiltPluginTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tilt-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        setenv("XDG_DATA_HOME", mFolder.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    std::string PresetFolder() const { return mFolder + "/RambethV2/VST3"; }
    std::string DataFolder() const { return mFolder + "/RambethV2"; }

    // Made and initialised as a host does it.
    std::unique_ptr<RambethV2> Make()
    {
        auto plugin = std::make_unique<RambethV2>(InstanceInfo{});
        plugin->SetHostCallbacks(&host);
        plugin->SetHost("Test host");
        plugin->OnParamReset(kReset);
        return plugin;
    }

    // Opens an editor that records; the plug-in gets its link as from the layout.
    void OpenEditor(RambethV2& plugin)
    {
        plugin.SetEditorFactory(
            [this](IEditorDelegate& delegate, void*) -> std::unique_ptr<IEditorView>
            {
                auto& tilt = static_cast<RambethV2&>(delegate);
                tilt.SetEditorLink(std::make_unique<RecordingLink>(editor));
                tilt.SetLayoutComplete();
                tilt.UpdateControlStates();
                return std::make_unique<RecordingView>(editor);
            });
        ASSERT_NE(plugin.OpenWindow(nullptr), nullptr);
    }

    // An editor edit that lands on exactly this value.
    static void Edit(RambethV2& plugin, int paramIdx, double value)
    {
        plugin.GetParam(paramIdx)->Set(value);
        plugin.OnParamChange(paramIdx, kUI, -1);
    }

    std::string mFolder;
    RecordingHost host;
    RecordingEditor editor;
};
