// Writing and checked reading of the state block.
#include "library/IExtSerializer.h"

#include "framework/plugin/IPluginBase.h"
#include "library/IXMLParameters.h"
#include "library/PresetXml.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr int32_t kVersion = 1;
constexpr int kTagBytes = 4;
// Outer size of a block with an empty text: version, two tags, inner size, inner version, text length.
constexpr int64_t kSmallestOuter = 24;
// Inner and label sizes count at least their version and their string's length field.
constexpr int64_t kSmallestInner = 8;

void PutTag(IByteChunk& chunk, const char* tag)
{
    chunk.PutBytes(tag, kTagBytes);
}

bool TagAt(const IByteChunk& chunk, int64_t position, const char* tag)
{
    return position >= 0 && position <= INT32_MAX && chunk.IsReadable(static_cast<int>(position), kTagBytes) &&
           std::memcmp(chunk.GetData() + position, tag, kTagBytes) == 0;
}

bool IntAt(const IByteChunk& chunk, int64_t position, int32_t& value)
{
    return position >= 0 && position <= INT32_MAX && chunk.Get(&value, static_cast<int>(position)) > 0;
}

// Writes the size of what follows `field` (up to the chunk's end, less the 4-byte field itself) and pads it.
void PatchSize(IByteChunk& chunk, int field)
{
    const int32_t size = chunk.Size() - field - 4;
    chunk.PutAt(&size, field);
    if (size & 1)
    {
        const uint8_t pad = 0;
        chunk.Put(&pad);
    }
}

// A sub-block inside [begin, end): tag, size, version 1, then a string that lies inside its size. Sets `string` to the
// position of the string's length field and `next` to the position after the block and its pad.
bool SubBlockAt(const IByteChunk& chunk, int64_t begin, int64_t end, const char* tag, int64_t& string, int64_t& next)
{
    int32_t size = 0, version = 0, length = 0;
    if (!TagAt(chunk, begin, tag) || !IntAt(chunk, begin + 4, size) || !IntAt(chunk, begin + 8, version)) return false;
    if (version != kVersion || size < kSmallestInner || begin + 8 + size > end) return false;
    if (!IntAt(chunk, begin + 12, length) || length < 0 || kSmallestInner + length > size) return false;
    string = begin + 12;
    next = begin + 8 + size + (size & 1);
    return true;
}

int ReadState(IPluginBase& plugin, const IByteChunk& chunk, int startPos, std::string* label, bool applyIncludeList,
              const NamedParamEntry* table)
{
    const int64_t start = startPos;
    int32_t outer = 0, version = 0;
    if (!TagAt(chunk, start, "RIFF") || !IntAt(chunk, start + 4, outer) || !IntAt(chunk, start + 8, version)) return -1;
    const int64_t end = start + 8 + static_cast<int64_t>(outer);
    if (version != kVersion || outer < kSmallestOuter || end > chunk.Size()) return -1;
    if (!TagAt(chunk, start + 12, "QXCM")) return -1;
    int64_t text = 0, afterText = 0;
    if (!SubBlockAt(chunk, start + 16, end, "QXCS", text, afterText)) return -1;
    if (IXMLParameters::UnSerializeXMLString2Params(plugin, chunk, static_cast<int>(text), applyIncludeList, table) <=
        0)
        return -1;
    int64_t labelText = 0, afterLabel = 0;
    if (label && SubBlockAt(chunk, afterText, end, "QXE0", labelText, afterLabel))
        chunk.GetStr(*label, static_cast<int>(labelText));
    // The pad after an odd outer size, when the chunk holds it.
    return static_cast<int>((outer & 1) && end < chunk.Size() ? end + 1 : end);
}
} // namespace

bool IExtSerializer::AppendStateBlock(IByteChunk& chunk, std::string_view text, const std::string_view* label)
{
    const int start = chunk.Size();
    PutTag(chunk, "RIFF");
    const int32_t placeholder = 0;
    chunk.Put(&placeholder);
    chunk.Put(&kVersion);
    PutTag(chunk, "QXCM");
    PutTag(chunk, "QXCS");
    chunk.Put(&placeholder);
    chunk.Put(&kVersion);
    chunk.PutStr(text);
    PatchSize(chunk, start + 20);
    if (label)
    {
        const int labelStart = chunk.Size();
        PutTag(chunk, "QXE0");
        chunk.Put(&placeholder);
        chunk.Put(&kVersion);
        chunk.PutStr(*label);
        PatchSize(chunk, labelStart + 4);
    }
    PatchSize(chunk, start + 4);
    return !text.empty();
}

bool IExtSerializer::SerializeStateChunk(const IPluginBase& plugin, IByteChunk& chunk)
{
    const std::string text = WritePresetXml(plugin, plugin.GetPluginName(), plugin.GetPluginVersionStr(),
                                            plugin.GetPresetName(0), CurrentValues(plugin));
    return AppendStateBlock(chunk, text);
}

bool IExtSerializer::SerializeStateChunkWithLabel(const IPluginBase& plugin, IByteChunk& chunk, std::string_view label)
{
    const std::string text = WritePresetXml(plugin, plugin.GetPluginName(), plugin.GetPluginVersionStr(),
                                            plugin.GetPresetName(0), CurrentValues(plugin));
    return AppendStateBlock(chunk, text, &label);
}

int IExtSerializer::UnserializeStateChunk(IPluginBase& plugin, const IByteChunk& chunk, int startPos,
                                          bool applyIncludeList, const NamedParamEntry* table)
{
    return ReadState(plugin, chunk, startPos, nullptr, applyIncludeList, table);
}

int IExtSerializer::UnserializeStateChunkWithLabel(IPluginBase& plugin, const IByteChunk& chunk, int startPos,
                                                   std::string& label, bool applyIncludeList,
                                                   const NamedParamEntry* table)
{
    return ReadState(plugin, chunk, startPos, &label, applyIncludeList, table);
}
