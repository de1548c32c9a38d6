// Our own small layer for describing an effect to a host's collection and running it, shaped after the way AAX hosts
// work: a collection, effect descriptors with one set-up record per channel configuration, two creation procedures
// (the effect's parameters, its editor) and a render call. It is not the real interface, and no AAX host loads it;
// the small host drives the plug-ins through it as host "ProTools".
//
// Only plain C types cross it, as the host and the bundle each carry their own C++ runtime.
#pragma once

#include <cstdint>

namespace aax
{
using Result = std::int32_t;
constexpr Result kSuccess = 0;
constexpr Result kErrorNullObject = -20004;
constexpr Result kErrorInvalidArgument = -20005;
constexpr Result kErrorUnknown = -20006;

// Stem formats by channel count.
enum StemFormat : std::uint32_t
{
    kStemFormatMono = 1,
    kStemFormatStereo = 65538,
    kStemFormat3 = 131075,
    kStemFormat4 = 262148,
    kStemFormat5 = 327685,
    kStemFormat6 = 393222,
    kStemFormat7 = 524295,
    kStemFormat8 = 786440,
    kStemFormatNone = 0xFFFFFFFF,
};

StemFormat StemFormatForChannels(int channels);
int ChannelsOfStemFormat(std::uint32_t format);

// Four characters as the 32-bit word they spell, first character highest: "CVNL" -> 0x43564E4C.
constexpr std::uint32_t FourCharCode(const char (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
           (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

// What a plug-in says of one channel configuration.
struct SetupInfo
{
    std::uint32_t inputStemFormat = kStemFormatNone;
    std::uint32_t outputStemFormat = kStemFormatNone;
    std::uint32_t manufacturerId = 0;
    std::uint32_t productId = 0;
    std::uint32_t pluginId = 0;
    std::uint32_t audioSuiteId = 0;
    bool canBypass = false;
    bool needsSideChainInput = false;
    bool needsInputMidi = false;
    bool needsOutputMidi = false;
    const char* inputMidiNodeName = "";
    const char* outputMidiNodeName = "";
    std::uint32_t inputMidiChannelMask = 1;
    std::uint32_t outputMidiChannelMask = 1;
    bool needsTransport = false;
    std::int32_t numAuxOutputStems = 0;
};

// The transport at the start of a render call.
struct Transport
{
    double tempo = 0.0; // 0: the host gives none
    double samplePosition = 0.0;
    double quarterNotePosition = 0.0;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
    bool playing = false;
};

// One render call: 32-bit float buffers, which may be the same for input and output.
struct RenderContext
{
    const float* const* inputs = nullptr;
    std::int32_t numInputs = 0;
    const float* const* sideChain = nullptr;
    std::int32_t numSideChain = 0;
    float* const* outputs = nullptr;
    std::int32_t numOutputs = 0;
    std::int32_t frames = 0;
    const Transport* transport = nullptr;
    bool bypass = false;
};

// The effect as the host drives it. The host serialises calls per instance; Render runs on its audio thread.
class IEffectParameters
{
public:
    virtual void Release() = 0;
    // Names the host, sets the rate and the longest block, and prepares processing for one configuration.
    virtual Result Initialize(const char* hostName, double sampleRate, std::int32_t maxFrames,
                              const SetupInfo& configuration) = 0;
    virtual std::int32_t NumParameters() const = 0;
    virtual std::int32_t FindParameter(const char* displayName) const = 0;
    virtual Result ParameterFromText(std::int32_t index, const char* text, double* normalized) const = 0;
    // Automation: applies before the next render call.
    virtual Result SetParameterNormalized(std::int32_t index, double normalized) = 0;
    virtual double GetParameterNormalized(std::int32_t index) const = 0;
    // The saved state: the size first, then the bytes into a buffer of that size.
    virtual std::int32_t GetChunkSize() = 0;
    virtual Result GetChunk(std::uint8_t* bytes, std::int32_t size) = 0;
    virtual Result SetChunk(const std::uint8_t* bytes, std::int32_t size) = 0;
    virtual std::int32_t GetLatency() const = 0;
    virtual void Render(const RenderContext& context) = 0;

protected:
    ~IEffectParameters() = default;
};

// The editor of one effect.
class IEditor
{
public:
    virtual void Release() = 0;
    // Opens the editor of `effect` inside a host window (an X11 window id, or nullptr for an off-screen editor).
    virtual Result Open(IEffectParameters* effect, void* parentWindow) = 0;
    virtual Result Close() = 0;
    // The host's idle tick, every 20 ms while open.
    virtual void Idle() = 0;
    virtual Result WritePng(const char* path) = 0;

protected:
    ~IEditor() = default;
};

using CreateEffectParametersProc = IEffectParameters* (*)();
using CreateEditorProc = IEditor* (*)();

class IEffectDescriptor
{
public:
    virtual Result AddName(const char* name) = 0;
    virtual Result AddCategory(std::uint32_t categoryMask) = 0;
    virtual Result AddConfiguration(const SetupInfo& configuration) = 0;
    virtual Result AddEffectParametersProcedure(CreateEffectParametersProc create) = 0;
    virtual Result AddEditorProcedure(CreateEditorProc create) = 0;

protected:
    ~IEffectDescriptor() = default;
};

class ICollection
{
public:
    // A new descriptor that the collection owns, or nullptr.
    virtual IEffectDescriptor* NewDescriptor() = 0;
    virtual Result AddPackageName(const char* name) = 0;
    virtual Result AddEffect(const char* effectId, IEffectDescriptor* descriptor) = 0;
    virtual Result SetManufacturerName(const char* name) = 0;
    virtual Result SetPackageVersion(std::uint32_t version) = 0;

protected:
    ~ICollection() = default;
};

// The symbol a bundle exports for the host: int DescribeEffects(aax::ICollection*).
using DescribeEffectsProc = Result (*)(ICollection* collection);
} // namespace aax
