// Whole-file reading with a size limit, and writing that never leaves a half-written file behind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class EFileRead
{
    kOk,
    kMissing,  // cannot be opened
    kTooLarge, // larger than the limit
    kFailed,   // a read error
};

// Reads at most `maxBytes`; a larger file is refused without being read whole. Any thread.
EFileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& contents);

// Writes `contents` to a new file beside `path`, flushes it to disk and renames it over `path`, so that `path` holds
// either its old or its new contents, never a part. False (errno set) when anything failed; the old file is then as it
// was. Any thread.
bool WriteFileReplacing(const std::string& path, std::string_view contents);
