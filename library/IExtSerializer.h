// The saved-state chunk: a "RIFF" block, version 1, "QXCM", then a "QXCS" block with the preset text and, for the
// meter, a "QXE0" block with its track label. All numbers are 32-bit little-endian.
//
//   "RIFF" outer-size 1 "QXCM" "QXCS" inner-size 1 text-length text [pad] ["QXE0" label-size 1 label-length label
//   [pad]] [pad]
//
// Each size counts the bytes after its own field, including the pads of the blocks inside it, not its own pad; a pad
// is one 0 byte after a block of odd size.
#pragma once

#include "framework/plugin/IByteChunk.h"
#include "library/NamedParamEntry.h"

#include <string>
#include <string_view>

class IPluginBase;

// Host threads (state save and restore) or the UI thread (preset slots). No lock is taken.
class IExtSerializer
{
public:
    // Appends a block with every current value; true when it went in whole.
    static bool SerializeStateChunk(const IPluginBase& plugin, IByteChunk& chunk);
    static bool SerializeStateChunkWithLabel(const IPluginBase& plugin, IByteChunk& chunk, std::string_view label);

    // Reads the block at `startPos`. Only when every size and tag is sound and the text is a preset of this plug-in
    // are the parameters set (those of `table` alone when `applyIncludeList`) and re-applied with the preset-recall
    // source; the result is then the position after the block. Otherwise nothing changes and the result is -1, which
    // the wrappers report to the host as a failed restore.
    static int UnserializeStateChunk(IPluginBase& plugin, const IByteChunk& chunk, int startPos,
                                     bool applyIncludeList = false, const NamedParamEntry* table = nullptr);
    // The same; a sound label block sets `label`, a chunk without one (or with a damaged one) leaves it as it is.
    static int UnserializeStateChunkWithLabel(IPluginBase& plugin, const IByteChunk& chunk, int startPos,
                                              std::string& label, bool applyIncludeList = false,
                                              const NamedParamEntry* table = nullptr);

    // Appends a block around `text` (the preset slots' form): header, text, sizes and pads.
    static bool AppendStateBlock(IByteChunk& chunk, std::string_view text, const std::string_view* label = nullptr);
};
