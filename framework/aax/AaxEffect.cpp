// The AAX-shaped effect over a plug-in.
#include "framework/aax/AaxEffect.h"

#include "framework/dsp/DenormalGuard.h"

#include <cstring>
#include <mutex>

namespace
{
// Runs one Plugin on behalf of a host: Create builds it through the factory held in gFactory,
// Initialize configures it and prepares the runner, and Render passes the host's buffers to that
// runner. Until SetFactory has been called, Create returns null. Initialize also fixes the
// side-chain width that Render keeps to, and GetChunkSize fills the buffer that GetChunk copies
// from, so each has to come before the other.
AaxEffect::Factory gFactory = nullptr;

ITimeInfo TimeInfoFrom(const aax::Transport* transport)
{
    ITimeInfo info;
    if (!transport) return info;
    info.tempo = transport->tempo;
    info.samplePos = transport->samplePosition;
    info.ppqPos = transport->quarterNotePosition;
    info.numerator = transport->numerator;
    info.denominator = transport->denominator;
    info.transportIsRunning = transport->playing;
    return info;
}
} // namespace

namespace aax
{
StemFormat StemFormatForChannels(int channels)
{
    switch (channels)
    {
    case 1:
        return kStemFormatMono;
    case 2:
        return kStemFormatStereo;
    case 3:
        return kStemFormat3;
    case 4:
        return kStemFormat4;
    case 5:
        return kStemFormat5;
    case 6:
        return kStemFormat6;
    case 7:
        return kStemFormat7;
    case 8:
        return kStemFormat8;
    default:
        return kStemFormatNone;
    }
}

// Inverts StemFormatForChannels by trying each count, so the mapping is written down only once:
// 65538 matches at 2 and gives 2. kStemFormatNone and unknown values match nothing and give 0,
// which Initialize passes on as no channels.
int ChannelsOfStemFormat(std::uint32_t format)
{
    for (int channels = 1; channels <= 8; ++channels)
        if (StemFormatForChannels(channels) == format) return channels;
    return 0;
}
} // namespace aax

void AaxEffect::SetFactory(Factory factory)
{
    gFactory = factory;
}

aax::IEffectParameters* AaxEffect::Create()
{
    // Instances are made one at a time, whichever threads the host creates them on.
    static std::mutex creation;
    const std::lock_guard<std::mutex> hold(creation);
    try
    {
        if (!gFactory) return nullptr;
        std::unique_ptr<Plugin> plugin = gFactory(InstanceInfo{EAPI::kAAX});
        return plugin ? new AaxEffect(std::move(plugin)) : nullptr;
    }
    catch (...)
    {
        return nullptr;
    }
}

// Takes ownership of a plug-in that must not be null: Create checks it, and the other methods use
// mPlugin without checking.
AaxEffect::AaxEffect(std::unique_ptr<Plugin> plugin) : mPlugin(std::move(plugin))
{
    mPlugin->SetHostCallbacks(this);
}

void AaxEffect::Release()
{
    delete this;
}

aax::Result AaxEffect::Initialize(const char* hostName, double sampleRate, std::int32_t maxFrames,
                                  const aax::SetupInfo& configuration)
{
    try
    {
        // The negated comparison also rejects a NaN rate, which `sampleRate <= 0.0` would let
        // through.
        if (!(sampleRate > 0.0) || maxFrames <= 0) return aax::kErrorInvalidArgument;
        // A host that names itself is taken at its word; the usual one does not, and is the one this format means.
        if (mPlugin->GetHost() < 0) mPlugin->SetHost(hostName && *hostName ? hostName : "ProTools");
        const int inputs = aax::ChannelsOfStemFormat(configuration.inputStemFormat);
        const int outputs = aax::ChannelsOfStemFormat(configuration.outputStemFormat);
        // Kept for Render, which clamps the host's side chain to it: a configuration that asks for
        // none stores 0, and two side-chain channels passed later are then ignored.
        mSideChainChannels = configuration.needsSideChainInput ? mPlugin->MaxNSideChainChannels() : 0;
        mPlugin->SetChannelConnections(inputs, mSideChainChannels, outputs);
        mPlugin->SetSampleRate(sampleRate);
        mPlugin->SetBlockSize(maxFrames);
        // Reset follows channels, rate and block size so that OnReset sees the new set-up; the
        // runner is prepared last, from the configured plug-in.
        mPlugin->OnReset();
        mPlugin->OnParamReset(kReset);
        mRunner.Prepare(*mPlugin);
        return aax::kSuccess;
    }
    catch (...)
    {
        return aax::kErrorUnknown;
    }
}

std::int32_t AaxEffect::NumParameters() const
{
    return mPlugin->NParams();
}

std::int32_t AaxEffect::FindParameter(const char* displayName) const
{
    return mPlugin->GetParamIdx(displayName);
}

aax::Result AaxEffect::ParameterFromText(std::int32_t index, const char* text, double* normalized) const
{
    const IParam* param = mPlugin->GetParam(index);
    double value = 0.0;
    // StringToValue gives the parameter's own value, which is normalized only afterwards; on
    // failure *normalized is left untouched.
    if (!param || !normalized || !param->StringToValue(text, value)) return aax::kErrorInvalidArgument;
    *normalized = param->ToNormalized(value);
    return aax::kSuccess;
}

aax::Result AaxEffect::SetParameterNormalized(std::int32_t index, double normalized)
{
    if (!mPlugin->GetParam(index)) return aax::kErrorInvalidArgument;
    try
    {
        mPlugin->SetParameterFromHost(index, normalized, 0);
        return aax::kSuccess;
    }
    catch (...)
    {
        return aax::kErrorUnknown;
    }
}

double AaxEffect::GetParameterNormalized(std::int32_t index) const
{
    const IParam* param = mPlugin->GetParam(index);
    return param ? param->GetNormalized() : 0.0;
}

std::int32_t AaxEffect::GetChunkSize()
{
    try
    {
        // The state is kept after this call, so that GetChunk copies exactly the bytes whose size
        // was reported, even if a parameter changes in between.
        mSavedChunk.Clear();
        if (!mPlugin->SerializeState(mSavedChunk)) return 0;
        return mSavedChunk.Size();
    }
    catch (...)
    {
        return 0;
    }
}

aax::Result AaxEffect::GetChunk(std::uint8_t* bytes, std::int32_t size)
{
    // Only the exact size of the kept state is accepted, so the copy cannot run past it.
    if (!bytes || size != mSavedChunk.Size()) return aax::kErrorInvalidArgument;
    std::memcpy(bytes, mSavedChunk.GetData(), static_cast<size_t>(size));
    return aax::kSuccess;
}

aax::Result AaxEffect::SetChunk(const std::uint8_t* bytes, std::int32_t size)
{
    if (!bytes || size <= 0) return aax::kErrorInvalidArgument;
    try
    {
        IByteChunk chunk;
        chunk.PutBytes(bytes, size);
        return mPlugin->UnserializeState(chunk, 0) > 0 ? aax::kSuccess : aax::kErrorInvalidArgument;
    }
    catch (...)
    {
        return aax::kErrorUnknown;
    }
}

std::int32_t AaxEffect::GetLatency() const
{
    return mPlugin->GetLatency();
}

void AaxEffect::Render(const aax::RenderContext& context)
{
    try
    {
        DenormalGuard denormals;
        if (context.frames <= 0) return;
        // The runner only reads inputs (into the plug-in's own buffers), so they may be the outputs.
        HostBlock<float> host;
        host.inputs = const_cast<float* const*>(context.inputs);
        // Clamped to what the plug-in can take: 6 host inputs for a plug-in with at most 2 give 2.
        host.nInputs = std::min<int>(context.numInputs, mPlugin->MaxNChannels(ERoute::kInput));
        host.sideChain = const_cast<float* const*>(context.sideChain);
        host.nSideChain = std::min<int>(context.numSideChain, mSideChainChannels);
        host.outputs = context.outputs;
        host.nOutputs = context.numOutputs;
        // Connected again on each call, because the host's counts may differ from those given to
        // Initialize. Only the connection is clamped for outputs; host.nOutputs keeps the host's
        // full count.
        mPlugin->SetChannelConnections(host.nInputs, host.nSideChain,
                                       std::min<int>(context.numOutputs, mPlugin->MaxNChannels(ERoute::kOutput)));
        mPlugin->SetBypassed(context.bypass);
        mRunner.Run(*mPlugin, host, 0, context.frames, TimeInfoFrom(context.transport), context.bypass);
    }
    catch (...)
    {
        // Silence replaces whatever a failed block left in the outputs.
        for (int c = 0; c < context.numOutputs; ++c)
            if (context.outputs && context.outputs[c]) std::fill_n(context.outputs[c], context.frames, 0.0f);
    }
}
