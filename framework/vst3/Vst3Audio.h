// The VST3 binary interface, audio side: the component, the processor, process data, transport, parameter changes
// and events, and the messages between component and controller.
#pragma once

#include "framework/vst3/Vst3Base.h"

namespace vst
{
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using ParamID = uint32;
using ParamValue = double;
using SpeakerArrangement = uint64;
using Sample32 = float;
using Sample64 = double;
using TSamples = int64;
using TQuarterNotes = double;

// Fixes the numbers, struct layouts and virtual table orders that host and plug-in share across
// the binary boundary; moving a field or method here breaks calls without a compile error. The
// host describes the format in a ProcessSetup, then passes process() a ProcessData whose pointers
// lead to the bus buffers, parameter queues, events and transport. Messages take a separate path,
// through connection points. An interface is found at run time by its `iid`, through
// queryInterface.
enum : MediaType
{
    kAudio = 0,
    kEvent = 1,
};
enum : BusDirection
{
    kInput = 0,
    kOutput = 1,
};
enum : BusType
{
    kMain = 0,
    kAux = 1,
};
enum : uint32
{
    // A bit, not a number in a series: it goes into BusInfo::flags.
    kDefaultActive = 1 << 0,
};
// These values fill `processMode` in both ProcessSetup and ProcessData.
enum : int32
{
    kRealtime = 0,
    kPrefetch = 1,
    kOffline = 2,
};
enum : int32
{
    kSample32 = 0,
    kSample64 = 1,
};

namespace speaker
{
constexpr SpeakerArrangement kEmpty = 0;
constexpr SpeakerArrangement kLeft = 1 << 0;
constexpr SpeakerArrangement kRight = 1 << 1;
constexpr SpeakerArrangement kMono = 1 << 19; // the centre speaker
constexpr SpeakerArrangement kStereo = kLeft | kRight;
// Each speaker is one bit, so the channel count is the number of set bits: kStereo is binary 11
// and gives 2, kMono is bit 19 alone and gives 1, kEmpty gives 0.
inline int32 ChannelCount(SpeakerArrangement arrangement)
{
    return static_cast<int32>(__builtin_popcountll(arrangement));
}
} // namespace speaker

struct BusInfo
{
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    // Holds 128 UTF-16 units including the terminator, so at most 127 units of text.
    String128 name;
    BusType busType;
    uint32 flags;
};

struct RoutingInfo
{
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};

struct ProcessSetup
{
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    double sampleRate;
};

// One bus. The channel pointers form an array of `numChannels` entries, each leading to one
// channel's samples.
struct AudioBusBuffers
{
    int32 numChannels;
    // One bit per channel, channel 0 lowest: in a stereo bus, 3 marks both channels silent.
    uint64 silenceFlags;
    // Both members share one pointer, and nothing in the struct says which is meant.
    // ProcessData::symbolicSampleSize decides: kSample32 for the first, kSample64 for the second.
    union
    {
        Sample32** channelBuffers32;
        Sample64** channelBuffers64;
    };
};

struct Chord
{
    uint8 keyNote;
    uint8 rootNote;
    int16 chordMask;
};

struct FrameRate
{
    uint32 framesPerSecond;
    uint32 flags;
};

// `state` mixes transport flags with flags that say which fields hold a value, so test the
// matching bit before reading a field. With `state` 0x402, kPlaying (0x2) and kTempoValid (0x400)
// are set: `tempo` can be read, `barPositionMusic` can't.
struct ProcessContext
{
    enum : uint32
    {
        kPlaying = 1 << 1,
        kCycleActive = 1 << 2,
        kRecording = 1 << 3,
        kSystemTimeValid = 1 << 8,
        kProjectTimeMusicValid = 1 << 9,
        kTempoValid = 1 << 10,
        kBarPositionValid = 1 << 11,
        kCycleValid = 1 << 12,
        kTimeSigValid = 1 << 13,
        kSmpteValid = 1 << 14,
        kClockValid = 1 << 15,
        kContTimeValid = 1 << 17,
        kChordValid = 1 << 18,
    };
    uint32 state;
    double sampleRate;
    TSamples projectTimeSamples;
    int64 systemTime;
    TSamples continousTimeSamples;
    TQuarterNotes projectTimeMusic;
    TQuarterNotes barPositionMusic;
    TQuarterNotes cycleStartMusic;
    TQuarterNotes cycleEndMusic;
    double tempo;
    int32 timeSigNumerator;
    int32 timeSigDenominator;
    Chord chord;
    int32 smpteOffsetSubframes;
    FrameRate frameRate;
    int32 samplesToNextClock;
};

// The changes of one parameter within a block, as points of a sample offset and a value.
class IParamValueQueue : public FUnknown
{
public:
    virtual ParamID getParameterId() = 0;
    virtual int32 getPointCount() = 0;
    virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    // `index` is an output: it receives the position of the new point.
    virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
    static constexpr Uid iid{0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA};

protected:
    ~IParamValueQueue() = default;
};

class IParameterChanges : public FUnknown
{
public:
    virtual int32 getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(int32 index) = 0;
    // Takes the parameter's identifier and reports the queue's position through `index`;
    // getParameterData takes that position, not the identifier.
    virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;
    static constexpr Uid iid{0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D};

protected:
    ~IParameterChanges() = default;
};

// Note and other events; the effects take none, so the event itself stays opaque.
struct Event;

class IEventList : public FUnknown
{
public:
    virtual int32 getEventCount() = 0;
    virtual tresult getEvent(int32 index, Event& e) = 0;
    virtual tresult addEvent(Event& e) = 0;
    static constexpr Uid iid{0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44};

protected:
    ~IEventList() = default;
};

struct ProcessData
{
    int32 processMode;
    int32 symbolicSampleSize;
    // Length of this block, which may be 0 when the host only delivers parameter changes; the
    // buffers must not be touched then.
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

// Inherits from IPluginBase, so its own methods follow initialize and terminate in the table:
// getControllerClassId is the sixth slot, after the three of FUnknown and those two.
class IComponent : public IPluginBase
{
public:
    // An array parameter is really a pointer: the callee writes 16 bytes into the caller's
    // storage.
    virtual tresult getControllerClassId(TUID classId) = 0;
    virtual tresult setIoMode(IoMode mode) = 0;
    virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    static constexpr Uid iid{0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802};

protected:
    ~IComponent() = default;
};

// Separate from IComponent, with its own table; get from one to the other through queryInterface,
// not by a cast of the pointer.
class IAudioProcessor : public FUnknown
{
public:
    virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                       int32 numOuts) = 0;
    virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
    virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 getLatencySamples() = 0;
    virtual tresult setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    virtual tresult process(ProcessData& data) = 0;
    virtual uint32 getTailSamples() = 0;
    static constexpr Uid iid{0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D};

protected:
    ~IAudioProcessor() = default;
};

class IProcessContextRequirements : public FUnknown
{
public:
    // These bits are numbered differently from ProcessContext's and must not be mixed with them:
    // kNeedTempo is 1 << 6, while kTempoValid is 1 << 10. A plug-in that needs tempo and time
    // signature returns 64 | 128 = 192.
    enum : uint32
    {
        kNeedSystemTime = 1 << 0,
        kNeedContinousTime = 1 << 1,
        kNeedProjectTimeMusic = 1 << 2,
        kNeedBarPositionMusic = 1 << 3,
        kNeedCycleMusic = 1 << 4,
        kNeedSamplesToNextClock = 1 << 5,
        kNeedTempo = 1 << 6,
        kNeedTimeSignature = 1 << 7,
        kNeedChord = 1 << 8,
        kNeedFrameRate = 1 << 9,
        kNeedTransportState = 1 << 10,
    };
    virtual uint32 getProcessContextRequirements() = 0;
    static constexpr Uid iid{0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0};

protected:
    ~IProcessContextRequirements() = default;
};

class IAttributeList;

class IMessage : public FUnknown
{
public:
    virtual FIDString getMessageID() = 0;
    virtual void setMessageID(FIDString id) = 0;
    virtual IAttributeList* getAttributes() = 0;
    static constexpr Uid iid{0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613};

protected:
    ~IMessage() = default;
};

class IConnectionPoint : public FUnknown
{
public:
    virtual tresult connect(IConnectionPoint* other) = 0;
    virtual tresult disconnect(IConnectionPoint* other) = 0;
    virtual tresult notify(IMessage* message) = 0;
    static constexpr Uid iid{0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1};

protected:
    ~IConnectionPoint() = default;
};
} // namespace vst
