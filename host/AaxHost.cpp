// The AAX-shaped collection and instance of the small host.
#include "host/AaxHost.h"

#include <algorithm>

// Records what a bundle describes and runs the described effect offline. Describe hands the
// collection to the bundle's DescribeEffects, which is to ask for descriptors, fill them and
// register one through AddEffect. AaxInstance::Create then picks a configuration by channel count,
// calls the recorded creation procedure and initialises the effect, so describing has to come
// first. Render feeds that effect whole channels in blocks no longer than the size given at
// creation.
aax::Result AaxCollection::Effect::AddName(const char* name)
{
    if (!name) return aax::kErrorInvalidArgument;
    names.emplace_back(name);
    return aax::kSuccess;
}

aax::Result AaxCollection::Effect::AddCategory(std::uint32_t mask)
{
    // Masks accumulate over calls: 1 and then 4 leave 5.
    categoryMask |= mask;
    return aax::kSuccess;
}

aax::Result AaxCollection::Effect::AddConfiguration(const aax::SetupInfo& configuration)
{
    // A null name is kept as an empty string, so midiNodeNames and configurations stay the same
    // length and share their indices.
    midiNodeNames.emplace_back(configuration.inputMidiNodeName ? configuration.inputMidiNodeName : "");
    configurations.push_back(configuration);
    return aax::kSuccess;
}

aax::Result AaxCollection::Effect::AddEffectParametersProcedure(aax::CreateEffectParametersProc create)
{
    // A null procedure is stored as well as refused, so Create has to test the pointer again
    // before calling it.
    createEffect = create;
    return create ? aax::kSuccess : aax::kErrorNullObject;
}

aax::Result AaxCollection::Effect::AddEditorProcedure(aax::CreateEditorProc create)
{
    createEditor = create;
    return create ? aax::kSuccess : aax::kErrorNullObject;
}

bool AaxCollection::Describe(const Bundle& bundle, std::string& error)
{
    const auto describe = reinterpret_cast<aax::DescribeEffectsProc>(bundle.Symbol("DescribeEffects"));
    if (!describe)
    {
        error = bundle.Name() + " describes no AAX effect";
        return false;
    }
    const aax::Result result = describe(this);
    // Success without an AddEffect call also counts as failure, so after a true result
    // AddedEffect() is not null.
    if (result != aax::kSuccess || !mAdded)
    {
        error = bundle.Name() + ": describing its effects failed (" + std::to_string(result) + ")";
        return false;
    }
    return true;
}

aax::IEffectDescriptor* AaxCollection::NewDescriptor()
{
    // The collection owns each descriptor. Holding them by unique_ptr keeps the returned address
    // valid when the vector grows.
    mDescriptors.push_back(std::make_unique<Effect>());
    return mDescriptors.back().get();
}

aax::Result AaxCollection::AddPackageName(const char* name)
{
    if (!name) return aax::kErrorInvalidArgument;
    mPackageNames.emplace_back(name);
    return aax::kSuccess;
}

aax::Result AaxCollection::AddEffect(const char* effectId, aax::IEffectDescriptor* descriptor)
{
    // Matching by address accepts just the descriptors made by NewDescriptor of this collection; a
    // foreign or null pointer falls through to the error.
    for (auto& owned : mDescriptors)
    {
        if (owned.get() != descriptor) continue;
        owned->id = effectId ? effectId : "";
        // With several registered effects the last one wins.
        mAdded = owned.get();
        return aax::kSuccess;
    }
    return aax::kErrorInvalidArgument;
}

aax::Result AaxCollection::SetManufacturerName(const char* name)
{
    mManufacturer = name ? name : "";
    return aax::kSuccess;
}

aax::Result AaxCollection::SetPackageVersion(std::uint32_t version)
{
    mVersion = version;
    return aax::kSuccess;
}

std::unique_ptr<AaxInstance> AaxInstance::Create(const AaxCollection::Effect& effect, int channels, double sampleRate,
                                                 int maxFrames, std::string& error)
{
    // Takes the first configuration whose input stem has the wanted number of channels, so the
    // order in which the bundle added them matters.
    const auto configuration = std::find_if(effect.configurations.begin(), effect.configurations.end(),
                                            [&](const aax::SetupInfo& setup)
                                            { return aax::ChannelsOfStemFormat(setup.inputStemFormat) == channels; });
    if (configuration == effect.configurations.end())
    {
        error = "no configuration with " + std::to_string(channels) + " channels";
        return nullptr;
    }
    aax::IEffectParameters* created = effect.createEffect ? effect.createEffect() : nullptr;
    if (!created)
    {
        error = "the effect could not be created";
        return nullptr;
    }
    std::unique_ptr<AaxInstance> instance(new AaxInstance);
    // The instance takes the effect before Initialize runs, so a refused set-up releases it
    // through the destructor.
    instance->mEffect = created;
    instance->mConfiguration = *configuration;
    instance->mMaxFrames = maxFrames;
    // The usual host of the format does not name itself.
    if (created->Initialize(nullptr, sampleRate, maxFrames, *configuration) != aax::kSuccess)
    {
        error = "the effect refused its set-up";
        return nullptr;
    }
    return instance;
}

AaxInstance::~AaxInstance()
{
    if (mEffect) mEffect->Release();
}

std::vector<std::vector<float>> AaxInstance::Render(const std::vector<std::vector<float>>& input,
                                                    const std::vector<float>& sideChain, int extraFrames)
{
    const int channels = static_cast<int>(input.size());
    // The first channel sets the length. With 1000 input frames, 100 extra and a block size of
    // 512, frames is 1100 and the loop runs pieces of 512, 512 and 76.
    const int frames = (channels > 0 ? static_cast<int>(input[0].size()) : 0) + extraFrames;
    std::vector<std::vector<float>> in(input);
    for (auto& channel : in) channel.resize(static_cast<size_t>(frames), 0.0f);
    std::vector<float> side(sideChain);
    // An empty side chain becomes silence of full length, so the pointer taken for each block
    // stays inside the buffer.
    side.resize(static_cast<size_t>(frames), 0.0f);
    std::vector<std::vector<float>> out(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
    std::vector<const float*> inPtrs(static_cast<size_t>(channels));
    std::vector<float*> outPtrs(static_cast<size_t>(channels));
    aax::Transport transport;
    for (int done = 0; done < frames; done += mMaxFrames)
    {
        const int piece = std::min(mMaxFrames, frames - done);
        for (int c = 0; c < channels; ++c)
        {
            inPtrs[c] = in[c].data() + done;
            outPtrs[c] = out[c].data() + done;
        }
        const float* sidePtr = side.data() + done;
        aax::RenderContext context;
        context.inputs = inPtrs.data();
        context.numInputs = channels;
        // The context wants an array of channel pointers; the address of sidePtr serves as an
        // array of one and is valid for this pass of the loop.
        context.sideChain = mConfiguration.needsSideChainInput ? &sidePtr : nullptr;
        context.numSideChain = mConfiguration.needsSideChainInput ? 1 : 0;
        context.outputs = outPtrs.data();
        context.numOutputs = channels;
        context.frames = piece;
        // The position restarts at 0 with each call of Render, while the effect keeps its own
        // state between calls.
        transport.samplePosition = done;
        context.transport = &transport;
        mEffect->Render(context);
    }
    return out;
}
