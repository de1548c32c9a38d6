// The small host's side of the interface: a memory stream, parameter-change queues, the host application and the
// component handler. Each lives as long as its C++ owner; the reference counts only answer the protocol.
#pragma once

#include "framework/vst3/Vst3Controller.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Answers addRef and release for an object whose owner decides its lifetime.
#define PLUGHOST_OWNED_REFCOUNT                                                                                        \
    vst::uint32 addRef() override                                                                                      \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    vst::uint32 release() override                                                                                     \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }

class MemoryStream final : public vst::IBStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}

    vst::tresult queryInterface(const vst::TUID interfaceId, void** obj) override;
    PLUGHOST_OWNED_REFCOUNT
    vst::tresult read(void* buffer, vst::int32 numBytes, vst::int32* numBytesRead) override;
    vst::tresult write(void* buffer, vst::int32 numBytes, vst::int32* numBytesWritten) override;
    vst::tresult seek(vst::int64 pos, vst::int32 mode, vst::int64* result) override;
    vst::tresult tell(vst::int64* pos) override;

    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    void Rewind() { mPosition = 0; }

private:
    std::vector<uint8_t> mBytes;
    std::size_t mPosition = 0;
};

class ParamValueQueue final : public vst::IParamValueQueue
{
public:
    explicit ParamValueQueue(vst::ParamID id) : mId(id) {}
    vst::tresult queryInterface(const vst::TUID interfaceId, void** obj) override;
    PLUGHOST_OWNED_REFCOUNT
    vst::ParamID getParameterId() override { return mId; }
    vst::int32 getPointCount() override { return static_cast<vst::int32>(mPoints.size()); }
    vst::tresult getPoint(vst::int32 index, vst::int32& sampleOffset, vst::ParamValue& value) override;
    vst::tresult addPoint(vst::int32 sampleOffset, vst::ParamValue value, vst::int32& index) override;

private:
    struct Point
    {
        vst::int32 offset;
        vst::ParamValue value;
    };
    vst::ParamID mId;
    std::vector<Point> mPoints;
};

// The automation of one block: queues in the order they were added, points in time order within each.
class ParameterChanges final : public vst::IParameterChanges
{
public:
    vst::tresult queryInterface(const vst::TUID interfaceId, void** obj) override;
    PLUGHOST_OWNED_REFCOUNT
    vst::int32 getParameterCount() override { return static_cast<vst::int32>(mQueues.size()); }
    vst::IParamValueQueue* getParameterData(vst::int32 index) override;
    vst::IParamValueQueue* addParameterData(const vst::ParamID& id, vst::int32& index) override;

    // Adds a point to the parameter's queue (made on first use).
    void Add(vst::ParamID id, vst::int32 sampleOffset, vst::ParamValue value);
    bool Empty() const { return mQueues.empty(); }
    void Clear() { mQueues.clear(); }

private:
    std::vector<std::unique_ptr<ParamValueQueue>> mQueues;
};

class HostApplication final : public vst::IHostApplication
{
public:
    // What the host calls itself.
    static constexpr const char* kName = "plughost";

    // `runLoop` is also handed out through the context, as newer hosts do; may be null.
    explicit HostApplication(vst::FUnknown* runLoop = nullptr) : mRunLoop(runLoop) {}
    vst::tresult queryInterface(const vst::TUID interfaceId, void** obj) override;
    PLUGHOST_OWNED_REFCOUNT
    vst::tresult getName(vst::String128 name) override;
    vst::tresult createInstance(vst::TUID, vst::TUID, void** obj) override;

private:
    vst::FUnknown* mRunLoop;
};

// Records what the plug-in tells the host: edit gestures and restart requests, from any thread.
class HostHandler final : public vst::IComponentHandler
{
public:
    enum class EEdit
    {
        kBegin,
        kPerform,
        kEnd,
    };
    struct Edit
    {
        EEdit kind;
        vst::ParamID id;
        vst::ParamValue value;
    };

    vst::tresult queryInterface(const vst::TUID interfaceId, void** obj) override;
    PLUGHOST_OWNED_REFCOUNT
    vst::tresult beginEdit(vst::ParamID id) override;
    vst::tresult performEdit(vst::ParamID id, vst::ParamValue valueNormalized) override;
    vst::tresult endEdit(vst::ParamID id) override;
    vst::tresult restartComponent(vst::int32 flags) override;

    std::vector<Edit> Edits() const;
    // How often restartComponent carried each flag, and the flags since the last call.
    int RestartCount(vst::int32 flag) const;
    vst::int32 TakeRestartFlags() { return mRestartFlags.exchange(0); }
    void Clear();

private:
    mutable std::mutex mMutex;
    std::vector<Edit> mEdits;
    std::vector<vst::int32> mRestarts;
    std::atomic<vst::int32> mRestartFlags{0};
};
