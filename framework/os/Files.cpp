// POSIX file reading and atomic replacement.
#include "framework/os/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads whole files up to a size limit and replaces files in one step. ReadWholeFile reports any
// failure to open as missing and leaves the contents untouched then; a later failure empties them.
// WriteFileReplacing fills a temporary file through WriteAll and renames it over the target only
// after every step has succeeded, so a failed write leaves the old file in place.
EFileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& contents)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return EFileRead::kMissing;
    contents.clear();
    EFileRead result = EFileRead::kOk;
    char buffer[16384];
    for (;;)
    {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0)
        {
            if (errno == EINTR) continue;
            result = EFileRead::kFailed;
            break;
        }
        if (got == 0) break;
        // Checked before appending, so the limit is never exceeded: with a limit of 10, 10 bytes
        // pass and 11 are too large.
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes)
        {
            result = EFileRead::kTooLarge;
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    if (result != EFileRead::kOk) contents.clear();
    return result;
}

namespace
{
bool WriteAll(int fd, std::string_view contents)
{
    while (!contents.empty())
    {
        // write may take only part of the data, so the rest is offered again.
        const ssize_t written = write(fd, contents.data(), contents.size());
        if (written < 0)
        {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
} // namespace

bool WriteFileReplacing(const std::string& path, std::string_view contents)
{
    if (path.empty() || path.back() == '/')
    {
        errno = EISDIR;
        return false;
    }
    // The temporary lies in the same folder, so that the rename stays on one file system and is atomic.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // A replaced file keeps its permissions; a new one is readable by all (mkostemp makes it private).
    constexpr mode_t kNewFileMode = 0644;
    struct stat status;
    // The mask drops the file type bits, and fchmod isn't narrowed by the umask.
    fchmod(fd, stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : kNewFileMode);
    // The data must reach the disk before the rename makes it visible under the final name.
    bool ok = WriteAll(fd, contents) && fsync(fd) == 0;
    // Saved at once, since close and unlink can overwrite errno before the caller reads it.
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok)
    {
        if (rename(temporary.c_str(), path.c_str()) == 0) return true;
        error = errno;
    }
    unlink(temporary.c_str());
    errno = error;
    return false;
}
