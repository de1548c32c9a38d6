// The host-side objects of the interface.
#include "host/HostObjects.h"

#include "framework/vst3/Vst3String.h"

#include <algorithm>
#include <cstring>

namespace
{
// Implements the objects a plug-in calls back into: a byte stream in memory, parameter changes
// sorted by time, the host application and a recorder of edits and restart requests. Their
// queryInterface methods share one helper that knows the base interface and one other. Values
// travel through ParameterChanges into one queue per parameter. The edit handler guards its
// records with a mutex, while the stream and the queues have no lock and need a single user at a
// time.
template <class I> vst::tresult Answer(I* self, const vst::TUID interfaceId, void** obj)
{
    if (!obj) return vst::kInvalidArgument;
    if (vst::FUnknown::iid == interfaceId || I::iid == interfaceId)
    {
        *obj = self;
        return vst::kResultOk;
    }
    *obj = nullptr;
    return vst::kNoInterface;
}
} // namespace

vst::tresult MemoryStream::queryInterface(const vst::TUID interfaceId, void** obj)
{
    // Naming the interface converts this to that base before it turns into void*; the caller casts
    // it back to the same type.
    return Answer<vst::IBStream>(this, interfaceId, obj);
}

vst::tresult MemoryStream::read(void* buffer, vst::int32 numBytes, vst::int32* numBytesRead)
{
    if (numBytes < 0 || (!buffer && numBytes > 0)) return vst::kInvalidArgument;
    // The position never passes the end, so the subtraction cannot wrap. At position 8 of 10
    // bytes, a request for 4 reads 2 and still returns kResultOk; callers see the end by the
    // count.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(numBytes), mBytes.size() - mPosition);
    if (count) std::memcpy(buffer, mBytes.data() + mPosition, count);
    mPosition += count;
    if (numBytesRead) *numBytesRead = static_cast<vst::int32>(count);
    return vst::kResultOk;
}

vst::tresult MemoryStream::write(void* buffer, vst::int32 numBytes, vst::int32* numBytesWritten)
{
    if (numBytes < 0 || (!buffer && numBytes > 0)) return vst::kInvalidArgument;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Writing overwrites in place and grows the buffer just for the part beyond the end: 4 bytes
    // at position 8 of 10 make 12.
    if (mPosition + static_cast<std::size_t>(numBytes) > mBytes.size()) mBytes.resize(mPosition + numBytes);
    std::copy_n(bytes, numBytes, mBytes.begin() + static_cast<std::ptrdiff_t>(mPosition));
    mPosition += static_cast<std::size_t>(numBytes);
    if (numBytesWritten) *numBytesWritten = numBytes;
    return vst::kResultOk;
}

vst::tresult MemoryStream::seek(vst::int64 pos, vst::int32 mode, vst::int64* result)
{
    vst::int64 base = 0;
    if (mode == kIBSeekCur)
        base = static_cast<vst::int64>(mPosition);
    else if (mode == kIBSeekEnd)
        base = static_cast<vst::int64>(mBytes.size());
    else if (mode != kIBSeekSet)
        return vst::kInvalidArgument;
    const vst::int64 target = base + pos;
    // A target before the start is refused and leaves the position as it was.
    if (target < 0) return vst::kResultFalse;
    // A target past the end stops at the end, which keeps the bound that read relies on: 25 in a
    // 10-byte stream gives 10.
    mPosition = std::min(static_cast<std::size_t>(target), mBytes.size());
    if (result) *result = static_cast<vst::int64>(mPosition);
    return vst::kResultOk;
}

vst::tresult MemoryStream::tell(vst::int64* pos)
{
    if (!pos) return vst::kInvalidArgument;
    *pos = static_cast<vst::int64>(mPosition);
    return vst::kResultOk;
}

vst::tresult ParamValueQueue::queryInterface(const vst::TUID interfaceId, void** obj)
{
    return Answer<vst::IParamValueQueue>(this, interfaceId, obj);
}

vst::tresult ParamValueQueue::getPoint(vst::int32 index, vst::int32& sampleOffset, vst::ParamValue& value)
{
    if (index < 0 || index >= getPointCount()) return vst::kInvalidArgument;
    sampleOffset = mPoints[index].offset;
    value = mPoints[index].value;
    return vst::kResultOk;
}

vst::tresult ParamValueQueue::addPoint(vst::int32 sampleOffset, vst::ParamValue value, vst::int32& index)
{
    // upper_bound places a new point after those with the same offset, so equal offsets keep their
    // order of arrival. Adding 64 to 0, 64, 128 gives index 2 and moves 128 to index 3, so indices
    // handed out earlier can go stale.
    auto at = std::upper_bound(mPoints.begin(), mPoints.end(), sampleOffset,
                               [](vst::int32 offset, const Point& point) { return offset < point.offset; });
    at = mPoints.insert(at, Point{sampleOffset, value});
    index = static_cast<vst::int32>(at - mPoints.begin());
    return vst::kResultOk;
}

vst::tresult ParameterChanges::queryInterface(const vst::TUID interfaceId, void** obj)
{
    return Answer<vst::IParameterChanges>(this, interfaceId, obj);
}

vst::IParamValueQueue* ParameterChanges::getParameterData(vst::int32 index)
{
    return index >= 0 && index < getParameterCount() ? mQueues[index].get() : nullptr;
}

vst::IParamValueQueue* ParameterChanges::addParameterData(const vst::ParamID& id, vst::int32& index)
{
    for (std::size_t i = 0; i < mQueues.size(); ++i)
    {
        // A known id returns its existing queue, so no parameter gets two.
        if (mQueues[i]->getParameterId() == id)
        {
            index = static_cast<vst::int32>(i);
            return mQueues[i].get();
        }
    }
    // Queues are held by pointer, so those already handed out stay valid when the vector grows.
    mQueues.push_back(std::make_unique<ParamValueQueue>(id));
    index = static_cast<vst::int32>(mQueues.size() - 1);
    return mQueues.back().get();
}

void ParameterChanges::Add(vst::ParamID id, vst::int32 sampleOffset, vst::ParamValue value)
{
    vst::int32 index = 0;
    vst::int32 point = 0;
    addParameterData(id, index)->addPoint(sampleOffset, value, point);
}

vst::tresult HostApplication::queryInterface(const vst::TUID interfaceId, void** obj)
{
    // The run loop, if there is one, answers first; what it declines goes to the application's own
    // interfaces.
    if (mRunLoop && obj && mRunLoop->queryInterface(interfaceId, obj) == vst::kResultOk) return vst::kResultOk;
    return Answer<vst::IHostApplication>(this, interfaceId, obj);
}

vst::tresult HostApplication::getName(vst::String128 name)
{
    if (!name) return vst::kInvalidArgument;
    // The array parameter is really a pointer, so the size cannot be deduced and has to be passed.
    vst::CopyUtf16(kName, name, 128);
    return vst::kResultOk;
}

vst::tresult HostApplication::createInstance(vst::TUID, vst::TUID, void** obj)
{
    // The output is cleared before refusing, so the caller is not left with a stale pointer.
    if (obj) *obj = nullptr;
    return vst::kNotImplemented;
}

vst::tresult HostHandler::queryInterface(const vst::TUID interfaceId, void** obj)
{
    return Answer<vst::IComponentHandler>(this, interfaceId, obj);
}

vst::tresult HostHandler::beginEdit(vst::ParamID id)
{
    std::lock_guard lock(mMutex);
    // Begin and end carry no value; the 0.0 just fills the field.
    mEdits.push_back({EEdit::kBegin, id, 0.0});
    return vst::kResultOk;
}

vst::tresult HostHandler::performEdit(vst::ParamID id, vst::ParamValue valueNormalized)
{
    std::lock_guard lock(mMutex);
    mEdits.push_back({EEdit::kPerform, id, valueNormalized});
    return vst::kResultOk;
}

vst::tresult HostHandler::endEdit(vst::ParamID id)
{
    std::lock_guard lock(mMutex);
    mEdits.push_back({EEdit::kEnd, id, 0.0});
    return vst::kResultOk;
}

vst::tresult HostHandler::restartComponent(vst::int32 flags)
{
    std::lock_guard lock(mMutex);
    // The list keeps each request for counting, while the flags merge them all into one set of
    // bits.
    mRestarts.push_back(flags);
    mRestartFlags.fetch_or(flags);
    return vst::kResultOk;
}

std::vector<HostHandler::Edit> HostHandler::Edits() const
{
    std::lock_guard lock(mMutex);
    // Returns a copy made under the lock, so the caller can read it while further edits arrive.
    return mEdits;
}

int HostHandler::RestartCount(vst::int32 flag) const
{
    std::lock_guard lock(mMutex);
    // Counts the calls that share at least one bit with flag: after 1, 3 and 4, asking for 2 gives
    // 1.
    return static_cast<int>(std::count_if(mRestarts.begin(), mRestarts.end(), [&](vst::int32 f) { return f & flag; }));
}

void HostHandler::Clear()
{
    // One lock covers all three, so an edit or restart from another thread is recorded wholly
    // before or after the clearing.
    std::lock_guard lock(mMutex);
    mEdits.clear();
    mRestarts.clear();
    mRestartFlags = 0;
}
