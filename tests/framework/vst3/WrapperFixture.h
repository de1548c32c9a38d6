// One wrapped test plug-in with a fake editor whose doings the tests read, and the host objects around it.
#pragma once

#include "TestGain.h"
#include "framework/vst3/PlugVst3.h"
#include "host/HostObjects.h"
#include "host/RunLoop.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// Stands a TestGain inside a PlugVst3 between host objects and a fake editor, so a test can drive
// it through the VST3 interfaces. The factory set in Wrapped gives each FakeEditor a reference to
// the fixture's log, and since the log outlives the editor a test can still read it after the view
// has closed. Wrapped initializes the component, then the controller, then sets the handler, and
// its destructor undoes this in reverse. Tests call Activate() before Process().
struct FakeEditorLog
{
    int made = 0;
    bool alive = false;
    void* parent = nullptr;
    int timers = 0;
    int events = 0;
    // Kept here and not in the editor, so a scale set through one editor is what the next one
    // starts with.
    float scale = TestGain::kScale;
    int writeFd = -1;
    std::string png;
};

class FakeEditor : public IEditorView
{
public:
    FakeEditor(FakeEditorLog& log, void* parent) : mLog(log)
    {
        ++mLog.made;
        mLog.alive = true;
        mLog.parent = parent;
        if (::pipe(mFds) == 0) mLog.writeFd = mFds[1];
    }
    ~FakeEditor() override
    {
        ::close(mFds[0]);
        ::close(mFds[1]);
        mLog.alive = false;
        mLog.writeFd = -1;
    }
    void SetParameterValueFromDelegate(int, double) override {}
    void SendControlValueFromDelegate(int, double) override {}
    void SendControlMsgFromDelegate(int, int, int, const void*) override {}
    // The size is the design times the scale, rounded: 300 at 1.5 gives 450.
    int Width() const override { return static_cast<int>(std::lround(TestGain::kWidth * mLog.scale)); }
    int Height() const override { return static_cast<int>(std::lround(TestGain::kHeight * mLog.scale)); }
    bool SetScale(float scale) override
    {
        mLog.scale = scale;
        return true;
    }
    void OnTimer() override { ++mLog.timers; }
    int EventFileDescriptor() const override { return mFds[0]; }
    void OnEvents() override
    {
        char byte = 0;
        // Takes one byte a call, so one byte written to writeFd counts as one event. The pipe
        // blocks when empty, so this may run only once the descriptor is readable.
        if (::read(mFds[0], &byte, 1) == 1) ++mLog.events;
    }
    bool WritePng(const char* path) override
    {
        mLog.png = path;
        return true;
    }

private:
    FakeEditorLog& mLog;
    int mFds[2] = {-1, -1};
};

class Wrapped : public testing::Test
{
protected:
    Wrapped()
    {
        auto plugin = std::make_unique<TestGain>(InstanceInfo{EAPI::kVST3});
        plugin->SetEditorFactory([this](IEditorDelegate&, void* parent)
                                 { return std::make_unique<FakeEditor>(log, parent); });
        // The fixture holds the reference the wrapper is born with and gives it up through
        // release(), not delete.
        wrapper = new PlugVst3(std::move(plugin));
        component()->initialize(&app);
        controller()->initialize(&app);
        controller()->setComponentHandler(&handler);
    }
    ~Wrapped() override
    {
        controller()->setComponentHandler(nullptr);
        controller()->terminate();
        component()->terminate();
        component()->release();
    }
    vst::IComponent* component() { return wrapper; }
    vst::IEditController* controller() { return wrapper; }
    vst::IAudioProcessor* processor() { return wrapper; }
    Plugin& plugin() { return wrapper->GetPlugin(); }

    void Activate(int maxBlock = 256)
    {
        // A failed ASSERT leaves only this helper, and the test that called it runs on.
        vst::ProcessSetup setup{vst::kRealtime, vst::kSample32, maxBlock, 48000.0};
        ASSERT_EQ(processor()->setupProcessing(setup), vst::kResultOk);
        ASSERT_EQ(component()->setActive(true), vst::kResultOk);
    }
    // One stereo block of silence with these changes and this transport.
    vst::tresult Process(int frames, vst::IParameterChanges* changes = nullptr, vst::ProcessContext* context = nullptr)
    {
        std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
        float* channels[2] = {left.data(), right.data()};
        vst::AudioBusBuffers in{};
        in.numChannels = 2;
        in.channelBuffers32 = channels;
        // Copying the bus copies its channel pointers too, so the block is processed in place.
        vst::AudioBusBuffers out = in;
        vst::ProcessData data{};
        data.symbolicSampleSize = vst::kSample32;
        data.numSamples = frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        data.inputParameterChanges = changes;
        data.processContext = context;
        return processor()->process(data);
    }

    FakeEditorLog log;
    RunLoop runLoop;
    HostApplication app;
    HostHandler handler;
    PlugVst3* wrapper = nullptr;
};
