// Driving one instance through the interface.
#include "host/PluginInstance.h"

#include "framework/vst3/Vst3String.h"

#include <algorithm>

namespace
{
// Drives one plug-in instance through its VST3 interfaces, from creation to teardown. Create asks
// the factory for the object, takes its processor and controller interfaces and initialises both;
// Start then negotiates buses and sample format and activates, which has to come before audio goes
// through Process. SetParam tells the controller at once but leaves the processor's copy in
// mPending, which the next Process call sends along and empties. RenderT sits on top of Process,
// cutting whole channels into blocks sized by the setup that Start stored. Stop and the destructor
// undo these steps in reverse order.
void SetChannels(vst::AudioBusBuffers& bus, float* const* channels)
{
    bus.channelBuffers32 = const_cast<float**>(channels);
}
void SetChannels(vst::AudioBusBuffers& bus, double* const* channels)
{
    bus.channelBuffers64 = const_cast<double**>(channels);
}
} // namespace

// Each early return hands back null and lets the destructor clean up what exists so far, so the
// destructor must cope with an instance that has no component, or a component without its other
// two interfaces.
std::unique_ptr<PluginInstance> PluginInstance::Create(const Bundle& bundle, std::string& error,
                                                       RunLoop* contextRunLoop)
{
    std::unique_ptr<PluginInstance> instance(new PluginInstance);
    instance->mHostApp = std::make_unique<HostApplication>(contextRunLoop);
    void* object = nullptr;
    if (bundle.Factory()->createInstance(bundle.ClassInfo().cid, vst::IComponent::iid.tuid(), &object) !=
            vst::kResultOk ||
        !object)
    {
        error = bundle.Name() + ": the factory made no component";
        return nullptr;
    }
    // The factory returns the object with one reference already counted for the caller, so it is
    // adopted here instead of being counted again.
    instance->mComponent = vst::Ref<vst::IComponent>::Adopt(static_cast<vst::IComponent*>(object));
    instance->mProcessor = vst::QueryRef<vst::IAudioProcessor>(instance->mComponent.get());
    instance->mController = vst::QueryRef<vst::IEditController>(instance->mComponent.get());
    if (!instance->mProcessor || !instance->mController)
    {
        error = bundle.Name() + ": the component is no single-component audio effect";
        return nullptr;
    }
    // Component and controller are the same object: initialise it twice, as real hosts do.
    if (instance->mComponent->initialize(instance->mHostApp.get()) != vst::kResultOk ||
        instance->mController->initialize(instance->mHostApp.get()) != vst::kResultOk)
    {
        error = bundle.Name() + ": initialize failed";
        return nullptr;
    }
    // Set only once both initialize calls have succeeded; the destructor reads it to decide
    // whether the terminate calls are due.
    instance->mSeparateController = true;
    instance->mController->setComponentHandler(&instance->mHandler);
    return instance;
}

// With no component there is nothing to undo. Otherwise processing stops first, since terminate
// must not reach an active component. The processor and controller pointers are used only behind
// mActive and mSeparateController, which stay false when Create gave up early.
PluginInstance::~PluginInstance()
{
    if (!mComponent) return;
    Stop();
    if (mSeparateController)
    {
        // The handler is a member of this instance, so the controller has to let go of it before
        // the instance goes away.
        mController->setComponentHandler(nullptr);
        mController->terminate();
        mComponent->terminate();
    }
    mController.reset();
    mProcessor.reset();
    mComponent.reset();
}

// Stops a running instance first, because bus arrangements and the processing setup may only
// change while the component is inactive. A refusal on the way returns false with mActive still
// false, so a later Stop does nothing; mSetup already holds the new values by then.
bool PluginInstance::Start(const Setup& setup)
{
    Stop();
    mSetup = setup;
    // One channel maps to mono and two to stereo; other counts, such as 0 or 6, become the empty
    // arrangement.
    const auto arrangement = [](int channels) {
        return channels == 1 ? vst::speaker::kMono : channels == 2 ? vst::speaker::kStereo : vst::speaker::kEmpty;
    };
    const bool hasAux = mComponent->getBusCount(vst::kAudio, vst::kInput) > 1;
    std::vector<vst::SpeakerArrangement> ins{arrangement(setup.inputs)};
    if (hasAux)
    {
        vst::BusInfo aux{};
        mComponent->getBusInfo(vst::kAudio, vst::kInput, 1, aux);
        // The arrangement call covers every input bus passed in, so an unused side chain is listed
        // too, as empty, and is deactivated below. A used one is offered with the channel count
        // the plug-in itself reports.
        ins.push_back(setup.sideChain ? arrangement(aux.channelCount) : vst::speaker::kEmpty);
    }
    vst::SpeakerArrangement out = arrangement(setup.outputs);
    if (mProcessor->setBusArrangements(ins.data(), static_cast<vst::int32>(ins.size()), &out, 1) != vst::kResultTrue)
        return false;
    if (hasAux) mComponent->activateBus(vst::kAudio, vst::kInput, 1, setup.sideChain);
    if (mProcessor->canProcessSampleSize(setup.sampleSize) != vst::kResultTrue) return false;
    vst::ProcessSetup processSetup{vst::kRealtime, setup.sampleSize, setup.maxBlock, setup.sampleRate};
    if (mProcessor->setupProcessing(processSetup) != vst::kResultOk) return false;
    if (mComponent->setActive(true) != vst::kResultOk) return false;
    // Set between the two calls so that Stop is armed as soon as activation has succeeded.
    mActive = true;
    mProcessor->setProcessing(true);
    return true;
}

// The reverse of the end of Start: processing ends before the component is deactivated. A second
// call returns at once.
void PluginInstance::Stop()
{
    if (!mActive) return;
    mProcessor->setProcessing(false);
    mComponent->setActive(false);
    mActive = false;
}

// The bus structs, the merged changes and the process data live on this stack frame, so what the
// plug-in receives is valid only during the call. T has to agree with the sampleSize given to
// Start.
template <class T>
vst::tresult PluginInstance::Process(T* const* in, int nIn, T* const* side, int nSide, T* const* out, int nOut,
                                     int frames, vst::IParameterChanges* changes, vst::ProcessContext* context)
{
    vst::AudioBusBuffers inputs[2]{};
    vst::AudioBusBuffers output{};
    int numInputs = 0;
    // A plug-in with an input bus gets that bus even when nIn is 0, then with no channels and a
    // null pointer, as in a block that only carries parameters.
    if (nIn > 0 || mComponent->getBusCount(vst::kAudio, vst::kInput) > 0)
    {
        inputs[0].numChannels = nIn;
        SetChannels(inputs[0], in);
        numInputs = 1;
        if (mComponent->getBusCount(vst::kAudio, vst::kInput) > 1)
        {
            // An inactive side chain is still passed, with one channel, as some hosts do.
            inputs[1].numChannels = side ? nSide : 1;
            SetChannels(inputs[1], side);
            numInputs = 2;
        }
    }
    output.numChannels = nOut;
    SetChannels(output, out);

    // Edits made since the last block travel with this one.
    ParameterChanges merged;
    vst::IParameterChanges* sent = changes;
    // With nothing pending, the caller's changes go through untouched. Otherwise a merged list is
    // built, which leaves the caller's object as it was.
    if (!mPending.Empty())
    {
        for (vst::int32 q = 0; q < mPending.getParameterCount(); ++q)
        {
            auto* queue = mPending.getParameterData(q);
            vst::int32 offset = 0;
            double value = 0.0;
            // Only the last point of each pending queue is sent, at offset 0, so the block starts
            // from that value. A queue is made by adding a point, so the index is at least 0.
            queue->getPoint(queue->getPointCount() - 1, offset, value);
            merged.Add(queue->getParameterId(), 0, value);
        }
        if (changes)
        {
            // The caller's automation is added after the pending values and keeps its sample
            // offsets.
            for (vst::int32 q = 0; q < changes->getParameterCount(); ++q)
            {
                auto* queue = changes->getParameterData(q);
                for (vst::int32 p = 0; p < queue->getPointCount(); ++p)
                {
                    vst::int32 offset = 0;
                    double value = 0.0;
                    queue->getPoint(p, offset, value);
                    merged.Add(queue->getParameterId(), offset, value);
                }
            }
        }
        // The values are in the merged list by now; clearing here makes each edit travel with one
        // block only.
        mPending.Clear();
        sent = &merged;
    }

    vst::ProcessData data{};
    data.processMode = vst::kRealtime;
    data.symbolicSampleSize = sizeof(T) == 4 ? vst::kSample32 : vst::kSample64;
    data.numSamples = frames;
    data.numInputs = numInputs;
    // Without output channels and without an output pointer no output bus is passed, which
    // together with zero frames makes a pure parameter flush.
    data.numOutputs = nOut > 0 || out ? 1 : 0;
    data.inputs = numInputs ? inputs : nullptr;
    data.outputs = data.numOutputs ? &output : nullptr;
    data.inputParameterChanges = sent;
    data.processContext = context;
    return mProcessor->process(data);
}

// The template's body is in this source file, so the two sample types are instantiated here for
// callers elsewhere to link against.
template vst::tresult PluginInstance::Process<float>(float* const*, int, float* const*, int, float* const*, int, int,
                                                     vst::IParameterChanges*, vst::ProcessContext*);
template vst::tresult PluginInstance::Process<double>(double* const*, int, double* const*, int, double* const*, int,
                                                      int, vst::IParameterChanges*, vst::ProcessContext*);

// Needs an earlier Start, since block size and output channel count come from mSetup, and input
// channels of equal length, since the first one sets the length. With 1000 frames in, 100 extra
// and blocks of 512, the total is 1100 and the blocks are 512, 512 and 76 frames.
template <class T> std::vector<std::vector<T>> PluginInstance::RenderT(const std::vector<std::vector<T>>& in, int extra)
{
    const int channels = static_cast<int>(in.size());
    const int length = channels ? static_cast<int>(in[0].size()) : 0;
    const int total = length + std::max(extra, 0);
    const int outChannels = mSetup.outputs;
    std::vector<std::vector<T>> out(static_cast<std::size_t>(outChannels), std::vector<T>(total));
    std::vector<std::vector<T>> block(static_cast<std::size_t>(channels), std::vector<T>(mSetup.maxBlock));
    std::vector<std::vector<T>> outBlock(static_cast<std::size_t>(outChannels), std::vector<T>(mSetup.maxBlock));
    // The pointers are taken once, after the block buffers have their final size; the loop below
    // only overwrites the samples, so they stay valid.
    std::vector<T*> inPtrs;
    std::vector<T*> outPtrs;
    inPtrs.reserve(block.size());
    outPtrs.reserve(outBlock.size());
    for (auto& c : block) inPtrs.push_back(c.data());
    for (auto& c : outBlock) outPtrs.push_back(c.data());
    vst::ProcessContext context{};
    context.state = vst::ProcessContext::kPlaying;
    context.sampleRate = mSetup.sampleRate;
    for (int at = 0; at < total; at += mSetup.maxBlock)
    {
        const int frames = std::min(mSetup.maxBlock, total - at);
        // Past the end of the input the block is filled with zeros, which pushes out what the
        // plug-in still holds back. In a 1000-frame input that starts at frame 488 of the second
        // block.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i) block[c][i] = at + i < length ? in[c][at + i] : T(0);
        context.projectTimeSamples = at;
        Process<T>(inPtrs.data(), channels, nullptr, 0, outPtrs.data(), outChannels, frames, nullptr, &context);
        for (int c = 0; c < outChannels; ++c) std::copy_n(outBlock[c].begin(), frames, out[c].begin() + at);
    }
    return out;
}

std::vector<std::vector<float>> PluginInstance::Render(const std::vector<std::vector<float>>& in, int extra)
{
    return RenderT(in, extra);
}

std::vector<std::vector<double>> PluginInstance::Render(const std::vector<std::vector<double>>& in, int extra)
{
    return RenderT(in, extra);
}

int PluginInstance::ParamCount() const
{
    return mController->getParameterCount();
}

// The struct starts zeroed, and the controller's result is not passed on.
vst::ParameterInfo PluginInstance::ParamInfo(int index) const
{
    vst::ParameterInfo info{};
    mController->getParameterInfo(index, info);
    return info;
}

// Compares the whole title, case included; the first match in index order wins.
std::optional<vst::ParamID> PluginInstance::FindParam(const std::string& title) const
{
    for (int i = 0; i < ParamCount(); ++i)
    {
        const vst::ParameterInfo info = ParamInfo(i);
        if (vst::ToUtf8(info.title, 128) == title) return info.id;
    }
    return std::nullopt;
}

std::optional<vst::ParamID> PluginInstance::BypassParam() const
{
    for (int i = 0; i < ParamCount(); ++i)
    {
        const vst::ParameterInfo info = ParamInfo(i);
        if (info.flags & vst::ParameterInfo::kIsBypass) return info.id;
    }
    return std::nullopt;
}

// An empty string also stands for a controller that refused the conversion.
std::string PluginInstance::ParamText(vst::ParamID id, double normalized) const
{
    vst::String128 text{};
    if (mController->getParamStringByValue(id, normalized, text) != vst::kResultOk) return {};
    return vst::ToUtf8(text, 128);
}

bool PluginInstance::ValueFromText(vst::ParamID id, const std::string& text, double& normalized) const
{
    vst::String128 wide{};
    vst::CopyUtf16(text, wide);
    return mController->getParamValueByString(id, wide, normalized) == vst::kResultOk;
}

// Both halves are needed: the controller answers with the new value right away, while the
// processor learns of it with the next Process call, even one of zero frames.
void PluginInstance::SetParam(vst::ParamID id, double normalized)
{
    mController->setParamNormalized(id, normalized);
    mPending.Add(id, 0, normalized);
}

// An empty result means that getState failed or that it wrote nothing; callers cannot tell the two
// apart.
std::vector<uint8_t> PluginInstance::SaveState() const
{
    MemoryStream stream;
    if (mComponent->getState(&stream) != vst::kResultOk) return {};
    return stream.Bytes();
}

// Each of the three calls gets its own stream over the same bytes, so each reads from the start
// wherever the one before stopped. The first refusal ends the restore, and steps already taken
// stay in effect.
bool PluginInstance::LoadState(const std::vector<uint8_t>& bytes)
{
    MemoryStream component(bytes);
    if (mComponent->setState(&component) != vst::kResultOk) return false;
    MemoryStream forController(bytes);
    if (mController->setComponentState(&forController) != vst::kResultOk) return false;
    MemoryStream controller(bytes);
    return mController->setState(&controller) == vst::kResultOk;
}
