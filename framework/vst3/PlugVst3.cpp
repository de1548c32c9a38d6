// The component and processor side of the wrapper: buses, activation, state and the block loop.
#include "framework/vst3/PlugVst3.h"

#include "framework/dsp/DenormalGuard.h"
#include "framework/vst3/PlugVst3View.h"
#include "framework/vst3/Vst3String.h"

#include <algorithm>
#include <cmath>

// Drives one Plugin for a VST3 host, acting as component, processor and controller in a single
// reference-counted object. The host agrees channels, rate and block size first; activation then
// resets the plug-in and sizes the buffers that process relies on. process cuts a block at its
// automation points, applies the values through ApplyPoint and hands the pieces to mRunner.
// Changes the host must hear of wait as flags until DeliverToHost sends them. Activation, state
// and processing calls turn exceptions into error codes, so none crosses into the host.
PlugVst3::PlugVst3(std::unique_ptr<Plugin> plugin) : mPlugin(std::move(plugin))
{
    mPlugin->SetHostCallbacks(this);
    mInputChannels = mPlugin->MaxNChannels(ERoute::kInput);
    mOutputChannels = mPlugin->MaxNChannels(ERoute::kOutput);
    mSideChainChannels = mPlugin->MaxNSideChainChannels();
    // One cursor per parameter and one for the bypass, sized here so that the block loop need not
    // allocate.
    mQueueCursors.resize(static_cast<std::size_t>(NParams()) + 1);
    mParamUnits.assign(static_cast<std::size_t>(NParams()), vst::kRootUnitId);
    for (int i = 0; i < NParams(); ++i)
    {
        const std::string group = mPlugin->GetParam(i)->GetGroup();
        if (group.empty()) continue;
        auto found = std::find(mUnitNames.begin(), mUnitNames.end(), group);
        if (found == mUnitNames.end()) found = mUnitNames.insert(mUnitNames.end(), group);
        // The root unit is 0, so groups count from 1 in order of first appearance: parameters in
        // "", "EQ", "Dyn", "EQ" get units 0, 1, 2, 1.
        mParamUnits[i] = static_cast<vst::UnitID>(found - mUnitNames.begin()) + 1;
    }
    SizeBuffers();
}

PlugVst3::~PlugVst3()
{
    // The window closes while the host callbacks are still attached. They are detached afterwards
    // because mPlugin is destroyed after this body, when the wrapper can no longer take calls.
    mPlugin->CloseWindow();
    mPlugin->SetHostCallbacks(nullptr);
}

vst::tresult PlugVst3::queryInterface(const vst::TUID interfaceId, void** obj)
{
    if (!obj) return vst::kInvalidArgument;
    void* found = nullptr;
    // Every interface base has its own address inside this object, so the cast must come before
    // the pointer becomes void. FUnknown goes through IComponent each time, since COM-style
    // identity checks compare that pointer.
    if (vst::FUnknown::iid == interfaceId || vst::IPluginBase::iid == interfaceId ||
        vst::IComponent::iid == interfaceId)
        found = static_cast<vst::IComponent*>(this);
    else if (vst::IAudioProcessor::iid == interfaceId)
        found = static_cast<vst::IAudioProcessor*>(this);
    else if (vst::IEditController::iid == interfaceId)
        found = static_cast<vst::IEditController*>(this);
    else if (vst::IUnitInfo::iid == interfaceId)
        found = static_cast<vst::IUnitInfo*>(this);
    else if (vst::IConnectionPoint::iid == interfaceId)
        found = static_cast<vst::IConnectionPoint*>(this);
    else if (vst::IProcessContextRequirements::iid == interfaceId)
        found = static_cast<vst::IProcessContextRequirements*>(this);
    else if (vst::IEditorSnapshot::iid == interfaceId)
        found = static_cast<vst::IEditorSnapshot*>(this);
    else if (vst::IPresetFileLoader::iid == interfaceId)
        found = static_cast<vst::IPresetFileLoader*>(this);
    *obj = found;
    if (!found) return vst::kNoInterface;
    // The caller receives its own reference and has to release it.
    addRef();
    return vst::kResultOk;
}

vst::uint32 PlugVst3::addRef()
{
    return ++mRefCount;
}

vst::uint32 PlugVst3::release()
{
    // The count is copied because the member is gone once the object deletes itself.
    const vst::uint32 left = --mRefCount;
    if (left == 0) delete this;
    return left;
}

vst::tresult PlugVst3::initialize(vst::FUnknown* context)
{
    try
    {
        // Component and controller are the same object, so a host may initialize it once in each
        // role. The count pairs these calls with terminate, and the host references are dropped at
        // the last one.
        ++mInitializeCount;
        if (!mHostContext && context) mHostContext = vst::Ref<vst::FUnknown>::Share(context);
        if (auto app = vst::QueryRef<vst::IHostApplication>(context))
        {
            vst::String128 name{};
            if (app->getName(name) == vst::kResultOk) mPlugin->SetHost(vst::ToUtf8(name, 128).c_str());
        }
        // Every parameter once, as if just set: the plug-in's cached values follow its defaults or default preset.
        mPlugin->OnParamReset(kReset);
        return vst::kResultOk;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

vst::tresult PlugVst3::terminate()
{
    // The test for a positive count keeps a surplus terminate from taking it below zero.
    if (mInitializeCount > 0 && --mInitializeCount == 0)
    {
        mHostContext.reset();
        setComponentHandler(nullptr);
    }
    return vst::kResultOk;
}

vst::tresult PlugVst3::getControllerClassId(vst::TUID)
{
    // The controller is this object; hosts ask it for IEditController instead.
    return vst::kNotImplemented;
}

vst::tresult PlugVst3::setIoMode(vst::IoMode)
{
    return vst::kResultOk;
}

vst::int32 PlugVst3::getBusCount(vst::MediaType type, vst::BusDirection dir)
{
    if (type != vst::kAudio) return 0;
    // A side chain is offered just beside a main input, as bus 1; without main inputs there are no
    // input buses at all.
    if (dir == vst::kInput) return mPlugin->MaxNChannels(ERoute::kInput) > 0 ? (HasSideChain() ? 2 : 1) : 0;
    return mPlugin->MaxNChannels(ERoute::kOutput) > 0 ? 1 : 0;
}

vst::tresult PlugVst3::getBusInfo(vst::MediaType type, vst::BusDirection dir, vst::int32 index, vst::BusInfo& bus)
{
    if (type != vst::kAudio || index < 0 || index >= getBusCount(type, dir)) return vst::kInvalidArgument;
    bus.mediaType = type;
    bus.direction = dir;
    if (dir == vst::kOutput)
    {
        bus.channelCount = mOutputChannels;
        vst::CopyUtf16("Output", bus.name);
        bus.busType = vst::kMain;
        bus.flags = vst::kDefaultActive;
    }
    else if (index == 0)
    {
        bus.channelCount = mInputChannels;
        vst::CopyUtf16("Input", bus.name);
        bus.busType = vst::kMain;
        bus.flags = vst::kDefaultActive;
    }
    else
    {
        bus.channelCount = mPlugin->MaxNSideChainChannels();
        vst::CopyUtf16("Side Chain", bus.name);
        bus.busType = vst::kAux;
        // Unlike the main buses, the side chain starts inactive and is heard once the host
        // switches it on through activateBus.
        bus.flags = 0;
    }
    return vst::kResultOk;
}

vst::tresult PlugVst3::getRoutingInfo(vst::RoutingInfo&, vst::RoutingInfo&)
{
    return vst::kNotImplemented;
}

vst::tresult PlugVst3::activateBus(vst::MediaType type, vst::BusDirection dir, vst::int32 index, vst::TBool state)
{
    if (type != vst::kAudio || index < 0 || index >= getBusCount(type, dir)) return vst::kInvalidArgument;
    // The side chain is the one bus whose state is kept. Switching a main bus is accepted without
    // effect.
    if (dir == vst::kInput && index == 1) mSideChainActive.store(state != 0);
    return vst::kResultOk;
}

void PlugVst3::SizeBuffers()
{
    // Has to run again whenever rate, block size or latency may have changed, which is why both
    // setupProcessing and setActive call it.
    mRunner.Prepare(*mPlugin);
}

vst::tresult PlugVst3::setActive(vst::TBool state)
{
    try
    {
        mActive = state != 0;
        if (mActive)
        {
            // The reset may set the latency the bypass delay is sized for.
            mPlugin->OnReset();
            SizeBuffers();
        }
        mPlugin->OnActivate(mActive);
        return vst::kResultOk;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

vst::tresult PlugVst3::setState(vst::IBStream* state)
{
    if (!state) return vst::kInvalidArgument;
    // The plug-in may report changes while it reads; the host hears of them later (a call back from inside a
    // restore can dead-lock a host that holds its own lock around it).
    struct InSetState
    {
        // The destructor lowers the flag, so it also comes down on the early returns and
        // exceptions below.
        std::atomic<bool>& flag;
        explicit InSetState(std::atomic<bool>& f) : flag(f) { flag = true; }
        ~InSetState() { flag = false; }
    } inSetState(mInSetState);
    try
    {
        IByteChunk chunk;
        // The stream is read in pieces until one comes up short. A state of 70000 bytes gives
        // 65536, then 4464, and ends there; one of exactly 65536 needs a second read that returns
        // nothing.
        constexpr vst::int32 kPiece = 1 << 16;
        vst::int32 read = 0;
        do
        {
            const int size = chunk.Size();
            // Checked before the chunk grows, and summed in 64 bits so that the size cannot
            // overflow an int.
            if (size + static_cast<vst::int64>(kPiece) > kMaxStateBytes) return vst::kResultFalse;
            chunk.Resize(size + kPiece);
            read = 0;
            // A failed read counts as the end of the stream; UnserializeState then decides whether
            // the bytes gathered so far are enough.
            if (state->read(chunk.GetData() + size, kPiece, &read) != vst::kResultOk) read = 0;
            // The count comes from the host, and the chunk must not grow past the piece just
            // provided.
            read = std::clamp(read, 0, kPiece);
            chunk.Resize(size + read);
        } while (read == kPiece);
        if (chunk.Size() == 0) return vst::kResultFalse;
        const int end = mPlugin->UnserializeState(chunk, 0);
        return end > 0 ? vst::kResultOk : vst::kResultFalse;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

vst::tresult PlugVst3::getState(vst::IBStream* state)
{
    if (!state) return vst::kInvalidArgument;
    try
    {
        IByteChunk chunk;
        if (!mPlugin->SerializeState(chunk)) return vst::kResultFalse;
        vst::int32 written = 0;
        // A short write is a failure too, since a cut-off state could not be restored in full.
        if (state->write(chunk.GetData(), chunk.Size(), &written) != vst::kResultOk || written != chunk.Size())
            return vst::kResultFalse;
        return vst::kResultOk;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

vst::tresult PlugVst3::setBusArrangements(vst::SpeakerArrangement* inputs, vst::int32 numIns,
                                          vst::SpeakerArrangement* outputs, vst::int32 numOuts)
{
    // Exactly one output bus is required, while inputs may be absent altogether.
    if (numIns < 0 || numOuts != 1 || !outputs || (numIns > 0 && !inputs)) return vst::kResultFalse;
    if (numIns > getBusCount(vst::kAudio, vst::kInput)) return vst::kResultFalse;
    const int in = numIns > 0 ? vst::speaker::ChannelCount(inputs[0]) : 0;
    const int out = vst::speaker::ChannelCount(outputs[0]);
    // An aux bus may be empty (inactive) or as wide as the plug-in's side chain.
    const int side = numIns > 1 ? vst::speaker::ChannelCount(inputs[1]) : 0;
    if (side != 0 && side != mPlugin->MaxNSideChainChannels()) return vst::kResultFalse;
    for (const ChannelIO& io : mPlugin->GetChannelIOs())
    {
        if (io.inputs == in && io.outputs == out)
        {
            // The three counts change together and just on a match. With "1-1 2-2", stereo in and
            // mono out is refused, and the earlier arrangement stays for getBusArrangement to
            // report.
            mInputChannels = in;
            mOutputChannels = out;
            mSideChainChannels = side;
            return vst::kResultTrue;
        }
    }
    return vst::kResultFalse;
}

vst::tresult PlugVst3::getBusArrangement(vst::BusDirection dir, vst::int32 index, vst::SpeakerArrangement& arr)
{
    if (index < 0 || index >= getBusCount(vst::kAudio, dir)) return vst::kInvalidArgument;
    const int channels = dir == vst::kOutput ? mOutputChannels : index == 0 ? mInputChannels : mSideChainChannels;
    // Other widths set the lowest bits, one per channel: 6 channels give (1 << 6) - 1 = 63, six
    // speakers.
    arr = channels == 0   ? vst::speaker::kEmpty
          : channels == 1 ? vst::speaker::kMono
          : channels == 2 ? vst::speaker::kStereo
                          : (vst::SpeakerArrangement{1} << channels) - 1;
    return vst::kResultOk;
}

vst::tresult PlugVst3::canProcessSampleSize(vst::int32 symbolicSampleSize)
{
    return symbolicSampleSize == vst::kSample32 || symbolicSampleSize == vst::kSample64 ? vst::kResultTrue
                                                                                        : vst::kResultFalse;
}

vst::uint32 PlugVst3::getLatencySamples()
{
    // A negative latency would turn into a huge unsigned number, so it is reported as 0.
    return static_cast<vst::uint32>(std::max(mPlugin->GetLatency(), 0));
}

vst::uint32 PlugVst3::getTailSamples()
{
    // Delayed signal keeps coming for as long as the latency after the input stops.
    return getLatencySamples();
}

vst::tresult PlugVst3::setupProcessing(vst::ProcessSetup& setup)
{
    try
    {
        if (canProcessSampleSize(setup.symbolicSampleSize) != vst::kResultTrue) return vst::kResultFalse;
        // A rate that is zero, negative or not finite is passed over and the previous one stays;
        // the block size below is treated alike.
        if (setup.sampleRate > 0.0 && std::isfinite(setup.sampleRate)) mPlugin->SetSampleRate(setup.sampleRate);
        if (setup.maxSamplesPerBlock > 0) mPlugin->SetBlockSize(setup.maxSamplesPerBlock);
        SizeBuffers();
        return vst::kResultOk;
    }
    catch (...)
    {
        return vst::kInternalError;
    }
}

vst::tresult PlugVst3::setProcessing(vst::TBool)
{
    return vst::kResultOk;
}

vst::uint32 PlugVst3::getProcessContextRequirements()
{
    using R = vst::IProcessContextRequirements;
    return R::kNeedProjectTimeMusic | R::kNeedBarPositionMusic | R::kNeedCycleMusic | R::kNeedTempo |
           R::kNeedTimeSignature | R::kNeedTransportState;
}

void PlugVst3::ApplyPoint(vst::ParamID id, double value, int sampleOffset)
{
    // The bypass has an id of its own beside the plug-in's parameters. It is stored twice:
    // mBypassed is what RunFrames reads, and the plug-in's copy answers GetBypassed. Ids that
    // match neither are dropped.
    if (id == kBypassParamId)
    {
        const bool bypassed = value >= 0.5;
        mBypassed.store(bypassed, std::memory_order_relaxed);
        mPlugin->SetBypassed(bypassed);
    }
    else if (id < static_cast<vst::ParamID>(NParams()))
        mPlugin->SetParameterFromHost(static_cast<int>(id), value, sampleOffset);
}

void PlugVst3::ApplyAllPoints(vst::IParameterChanges* changes, int fromCursor)
{
    if (!changes) return;
    const vst::int32 queues = changes->getParameterCount();
    for (vst::int32 q = 0; q < queues; ++q)
    {
        vst::IParamValueQueue* queue = changes->getParameterData(q);
        if (!queue) continue;
        const vst::ParamID id = queue->getParameterId();
        const vst::int32 points = queue->getPointCount();
        // With fromCursor set, a queue continues where the block loop stopped, so no point is
        // applied twice. Zero starts at the first point, because the cursors may still hold
        // positions of an earlier block. Queues without a cursor were not visited by the loop and
        // also start at the first.
        const bool tracked = fromCursor && q < static_cast<vst::int32>(mQueueCursors.size());
        for (vst::int32 p = tracked ? mQueueCursors[q] : 0; p < points; ++p)
        {
            vst::int32 offset = 0;
            double value = 0.0;
            if (queue->getPoint(p, offset, value) == vst::kResultOk) ApplyPoint(id, value, offset);
        }
    }
}

namespace
{
// The 32-bit and 64-bit channel pointers share storage in the bus, so the one read must match the
// sample size of the block.
template <class T> T** Channels(vst::AudioBusBuffers& bus);
template <> float** Channels<float>(vst::AudioBusBuffers& bus)
{
    return bus.channelBuffers32;
}
template <> double** Channels<double>(vst::AudioBusBuffers& bus)
{
    return bus.channelBuffers64;
}

ITimeInfo TimeInfoFrom(const vst::ProcessContext* context)
{
    ITimeInfo info;
    if (!context) return info;
    using C = vst::ProcessContext;
    // A field whose validity bit is missing keeps the default of ITimeInfo, such as 120 for the
    // tempo.
    if (context->state & C::kTempoValid) info.tempo = context->tempo;
    if (context->state & C::kTimeSigValid)
    {
        info.numerator = context->timeSigNumerator;
        info.denominator = context->timeSigDenominator;
    }
    // The sample position has no validity bit in VST3; the host fills it in with every context.
    info.samplePos = static_cast<double>(context->projectTimeSamples);
    if (context->state & C::kProjectTimeMusicValid) info.ppqPos = context->projectTimeMusic;
    if (context->state & C::kBarPositionValid) info.lastBar = context->barPositionMusic;
    if (context->state & C::kCycleValid)
    {
        info.cycleStart = context->cycleStartMusic;
        info.cycleEnd = context->cycleEndMusic;
    }
    info.transportIsRunning = (context->state & C::kPlaying) != 0;
    info.transportLoopEnabled = (context->state & C::kCycleActive) != 0;
    return info;
}
} // namespace

template <class T>
void PlugVst3::RunFrames(vst::ProcessData& data, const ITimeInfo& start, int offset, int frames, int nIn, int nSide,
                         int hostOut)
{
    HostBlock<T> host;
    // The pointers stay at the start of the host's block for each piece; the offset tells the
    // runner where the piece begins.
    host.inputs = data.numInputs > 0 && data.inputs ? Channels<T>(data.inputs[0]) : nullptr;
    host.nInputs = nIn;
    host.sideChain = data.numInputs > 1 && data.inputs ? Channels<T>(data.inputs[1]) : nullptr;
    host.nSideChain = nSide;
    host.outputs = data.numOutputs > 0 && data.outputs ? Channels<T>(data.outputs[0]) : nullptr;
    host.nOutputs = hostOut;
    mRunner.Run(*mPlugin, host, offset, frames, start, mBypassed.load(std::memory_order_relaxed));
}

template <class T> void PlugVst3::ProcessSamples(vst::ProcessData& data)
{
    const int nIn = std::min(data.numInputs > 0 && data.inputs ? data.inputs[0].numChannels : 0,
                             mPlugin->MaxNChannels(ERoute::kInput));
    const bool sideActive = mSideChainActive.load(std::memory_order_relaxed);
    // An inactive side chain counts as 0 channels, even when the host still passes buffers for it.
    const int nSide = sideActive ? std::min(data.numInputs > 1 && data.inputs ? data.inputs[1].numChannels : 0,
                                            mPlugin->MaxNSideChainChannels())
                                 : 0;
    // The host's full count goes on to the runner, while the plug-in is told of no more outputs
    // than it supports.
    const int hostOut = data.numOutputs > 0 && data.outputs ? data.outputs[0].numChannels : 0;
    const int nOut = std::min(hostOut, mPlugin->MaxNChannels(ERoute::kOutput));
    mPlugin->SetChannelConnections(std::max(nIn, 0), std::max(nSide, 0), std::max(nOut, 0));
    const ITimeInfo start = TimeInfoFrom(data.processContext);

    // Split the block at every automation point: the queues are each in time order, so take the earliest next point
    // of all of them each time.
    vst::IParameterChanges* changes = data.inputParameterChanges;
    const vst::int32 queues =
        changes ? std::min<vst::int32>(changes->getParameterCount(), static_cast<vst::int32>(mQueueCursors.size())) : 0;
    std::fill(mQueueCursors.begin(), mQueueCursors.end(), 0);
    int position = 0;
    while (true)
    {
        // Each round applies what is due at position, then runs up to the nearest later point.
        // With 512 samples and points at 0, 100 and 300, the pieces are 0 to 100, 100 to 300 and
        // 300 to 512.
        int next = data.numSamples;
        for (vst::int32 q = 0; q < queues; ++q)
        {
            vst::IParamValueQueue* queue = changes->getParameterData(q);
            if (!queue) continue;
            const vst::int32 points = queue->getPointCount();
            vst::int32& cursor = mQueueCursors[q];
            while (cursor < points)
            {
                vst::int32 offset = 0;
                double value = 0.0;
                if (queue->getPoint(cursor, offset, value) != vst::kResultOk) offset = position;
                // A point at or before position is due now, so several at one offset are applied
                // together, and one out of order cannot move the loop backwards.
                if (offset > position)
                {
                    next = std::min(next, static_cast<int>(offset));
                    break;
                }
                ApplyPoint(queue->getParameterId(), value, offset);
                ++cursor;
            }
        }
        if (next > position) RunFrames<T>(data, start, position, next - position, nIn, nSide, hostOut);
        if (next >= data.numSamples) break;
        position = next;
    }
    // Points at the block's length, or past it, and queues beyond our count take effect for the next block.
    ApplyAllPoints(changes, 1);
}

void PlugVst3::ZeroOutputs(vst::ProcessData& data)
{
    // Runs after a failed block, so that the host gets silence and not whatever the buffers held.
    // Buses and channels may lack a buffer, hence the checks on each level.
    if (!data.outputs || data.numSamples <= 0) return;
    for (vst::int32 b = 0; b < data.numOutputs; ++b)
    {
        vst::AudioBusBuffers& bus = data.outputs[b];
        for (vst::int32 c = 0; c < bus.numChannels; ++c)
        {
            if (data.symbolicSampleSize == vst::kSample64)
            {
                if (bus.channelBuffers64 && bus.channelBuffers64[c])
                    std::fill_n(bus.channelBuffers64[c], data.numSamples, 0.0);
            }
            else if (bus.channelBuffers32 && bus.channelBuffers32[c])
                std::fill_n(bus.channelBuffers32[c], data.numSamples, 0.0f);
        }
    }
}

vst::tresult PlugVst3::process(vst::ProcessData& data)
{
    try
    {
        DenormalGuard denormals;
        // A call without samples just delivers parameter changes, and its audio buffers are left
        // alone.
        if (data.numSamples <= 0)
            ApplyAllPoints(data.inputParameterChanges, 0);
        else if (data.symbolicSampleSize == vst::kSample64)
            ProcessSamples<double>(data);
        else
            ProcessSamples<float>(data);
        // Waiting latency and restart notices go out from here just while no editor timer runs.
        if (!mEditorTimerRunning.load(std::memory_order_acquire)) DeliverToHost();
        return vst::kResultOk;
    }
    catch (...)
    {
        // An exception thrown while clearing would leave the outer handler and reach the host, so
        // it is swallowed here.
        try
        {
            ZeroOutputs(data);
        }
        catch (...)
        {
        }
        return vst::kInternalError;
    }
}

void PlugVst3::DeliverToHost()
{
    vst::IComponentHandler* handler = mHandler.load(std::memory_order_acquire);
    // Leaves before anything is taken, so the notices keep waiting until a handler is set.
    if (!handler) return;
    // Taking and clearing in one step means a flag raised at the same moment is either sent now or
    // kept for the next delivery. A latency change joins the same flags, so the host gets one
    // restart call for both.
    vst::int32 flags = mPendingRestart.exchange(0);
    int latency = 0;
    if (mPlugin->TakeLatencyChange(latency)) flags |= vst::kLatencyChanged;
    if (flags) handler->restartComponent(flags);
}
