// A growable byte buffer for saved state and presets, written and read little-endian.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Readers take a start position and return the position after what they read, or -1 when it does not lie wholly
// inside the chunk. No size or position read from a chunk is trusted.
class IByteChunk
{
public:
    int Size() const { return static_cast<int>(mBytes.size()); }
    const uint8_t* GetData() const { return mBytes.data(); }
    uint8_t* GetData() { return mBytes.data(); }
    void Clear() { mBytes.clear(); }
    void Resize(int size) { mBytes.resize(size > 0 ? static_cast<size_t>(size) : 0); }
    bool IsEqual(const IByteChunk& other) const { return mBytes == other.mBytes; }

    int PutBytes(const void* data, int size)
    {
        if (size <= 0) return Size();
        const size_t end = mBytes.size();
        mBytes.resize(end + static_cast<size_t>(size));
        std::memcpy(mBytes.data() + end, data, static_cast<size_t>(size));
        return Size();
    }

    template <typename T> int Put(const T* value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return PutBytes(value, sizeof(T));
    }

    // A 32-bit length, then the bytes without a terminator.
    int PutStr(std::string_view text)
    {
        const int32_t length = static_cast<int32_t>(text.size());
        Put(&length);
        return PutBytes(text.data(), length);
    }

    int PutChunk(const IByteChunk& other) { return PutBytes(other.GetData(), other.Size()); }

    // True when `size` bytes starting at `position` lie inside the chunk.
    bool IsReadable(int position, int64_t size) const
    {
        return position >= 0 && size >= 0 && static_cast<int64_t>(position) + size <= static_cast<int64_t>(Size());
    }

    int GetBytes(void* out, int size, int position) const
    {
        if (!IsReadable(position, size)) return -1;
        if (size > 0) std::memcpy(out, mBytes.data() + position, static_cast<size_t>(size));
        return position + size;
    }

    template <typename T> int Get(T* out, int position) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return GetBytes(out, sizeof(T), position);
    }

    int GetStr(std::string& out, int position) const
    {
        int32_t length = 0;
        const int next = Get(&length, position);
        if (next < 0 || !IsReadable(next, length)) return -1;
        out.assign(reinterpret_cast<const char*>(mBytes.data()) + next, static_cast<size_t>(length));
        return next + length;
    }

    // Writes a value over bytes already in the chunk (for sizes known only afterwards).
    template <typename T> bool PutAt(const T* value, int position)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!IsReadable(position, sizeof(T))) return false;
        std::memcpy(mBytes.data() + position, value, sizeof(T));
        return true;
    }

private:
    std::vector<uint8_t> mBytes;
};
