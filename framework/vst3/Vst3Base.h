// The VST3 binary interface, first layer: fixed-size types, result codes, interface identifiers and FUnknown.
// Declared from the published interface; the layouts and identifiers are what every host expects.
#pragma once

#include <cstdint>
#include <cstring>

namespace vst
{
using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using tresult = int32;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using TChar = char16;
using String128 = TChar[128];
using CString = const char8*;
using FIDString = const char8*;
using TUID = char[16];

// Result codes as Linux hosts define them (not the COM values of another platform).
enum : tresult
{
    kNoInterface = -1,
    kResultOk = 0,
    kResultTrue = kResultOk,
    kResultFalse = 1,
    kInvalidArgument = 2,
    kNotImplemented = 3,
    kInternalError = 4,
    kNotInitialized = 5,
    kOutOfMemory = 6,
};

// A 16-byte identifier built from four 32-bit words. On Linux the bytes are the words in big-endian order; the words
// themselves are what identify a class on every platform.
struct Uid
{
    char bytes[16];

    constexpr Uid(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
        : bytes{Byte(l1, 24), Byte(l1, 16), Byte(l1, 8),  Byte(l1, 0),  Byte(l2, 24), Byte(l2, 16),
                Byte(l2, 8),  Byte(l2, 0),  Byte(l3, 24), Byte(l3, 16), Byte(l3, 8),  Byte(l3, 0),
                Byte(l4, 24), Byte(l4, 16), Byte(l4, 8),  Byte(l4, 0)}
    {
    }
    const char* tuid() const { return bytes; }
    bool operator==(const char* other) const { return other && std::memcmp(bytes, other, sizeof bytes) == 0; }
    // The word at index 0..3, as the identifier was built.
    constexpr uint32 Word(int index) const
    {
        uint32 word = 0;
        for (int i = 0; i < 4; ++i) word = word << 8 | static_cast<uint8>(bytes[index * 4 + i]);
        return word;
    }

private:
    static constexpr char Byte(uint32 word, int shift) { return static_cast<char>((word >> shift) & 0xFF); }
};

// Interfaces have no virtual destructor (it would move every later slot of the table); objects free themselves in
// release().
class FUnknown
{
public:
    virtual tresult queryInterface(const TUID interfaceId, void** obj) = 0;
    virtual uint32 addRef() = 0;
    virtual uint32 release() = 0;
    static constexpr Uid iid{0x00000000, 0x00000000, 0xC0000000, 0x00000046};

protected:
    ~FUnknown() = default;
};

// A host-side or plug-in-side object's stream, as used for saved state.
class IBStream : public FUnknown
{
public:
    enum : int32
    {
        kIBSeekSet = 0,
        kIBSeekCur = 1,
        kIBSeekEnd = 2,
    };
    virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
    virtual tresult tell(int64* pos) = 0;
    static constexpr Uid iid{0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B};

protected:
    ~IBStream() = default;
};

class IPluginBase : public FUnknown
{
public:
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;
    static constexpr Uid iid{0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625};

protected:
    ~IPluginBase() = default;
};

// Asks `object` for interface I; the result holds a reference, or is nullptr.
template <class I> I* QueryInterface(FUnknown* object)
{
    void* result = nullptr;
    if (!object || object->queryInterface(I::iid.tuid(), &result) != kResultOk) return nullptr;
    return static_cast<I*>(result);
}
} // namespace vst
