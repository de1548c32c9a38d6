// posix_spawnp with an argument vector, a non-blocking output pipe and reaping by waitpid.
#include "framework/os/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Guards the list of detached children that haven't been reaped yet.
std::mutex gDetachedMutex;
std::vector<int> gDetached;

// Returns the child's pid, or -1 for an empty list or a failed start. The argument pointers borrow
// from argv, which outlives the call.
int Spawn(const std::vector<std::string>& argv, int outputFd)
{
    if (argv.empty()) return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The duplicate made by dup2 has no close-on-exec flag, so the child keeps its standard output
    // while the pipe's original descriptors close at exec.
    if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}
} // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv, bool captureOutput)
{
    int fds[2] = {-1, -1};
    if (captureOutput && pipe2(fds, O_CLOEXEC) != 0) return nullptr;
    const int pid = Spawn(argv, fds[1]);
    // The parent keeps only the read end; with its own write end open, the pipe would never report
    // end of file.
    if (fds[1] >= 0) close(fds[1]);
    if (pid < 0)
    {
        if (fds[0] >= 0) close(fds[0]);
        return nullptr;
    }
    std::unique_ptr<ChildProcess> child(new ChildProcess());
    child->mPid = pid;
    child->mOutputFd = fds[0];
    // Poll must not wait for output. The two pipe ends have separate flags, so the child's writes
    // still block normally.
    if (fds[0] >= 0) fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    return child;
}

ChildProcess::~ChildProcess()
{
    // A reaped pid may already belong to another process, so it must not be signalled. Otherwise
    // the destructor waits until the child has ended.
    if (!mEnded && mPid > 0)
    {
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
    }
    if (mOutputFd >= 0) close(mOutputFd);
}

bool ChildProcess::Poll()
{
    // Draining comes before the check for the end, because a child blocked on a full pipe couldn't
    // exit. The loop stops at end of file or when nothing is waiting.
    if (mOutputFd >= 0)
    {
        char buffer[4096];
        for (;;)
        {
            const ssize_t n = read(mOutputFd, buffer, sizeof buffer);
            if (n > 0)
                mOutput.append(buffer, static_cast<std::size_t>(n));
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break;
        }
    }
    if (mEnded) return true;
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) != mPid) return false;
    mEnded = true;
    mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Output written just before the end is still in the pipe.
    if (mOutputFd >= 0)
    {
        char buffer[4096];
        ssize_t n;
        while ((n = read(mOutputFd, buffer, sizeof buffer)) > 0) mOutput.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

bool ChildProcess::StartDetached(const std::vector<std::string>& argv)
{
    // Reaping on each start keeps finished children from piling up. It must run before the lock
    // below, which ReapDetached takes itself.
    ReapDetached();
    const int pid = Spawn(argv, -1);
    if (pid < 0) return false;
    std::lock_guard lock(gDetachedMutex);
    gDetached.push_back(pid);
    return true;
}

void ChildProcess::ReapDetached()
{
    std::lock_guard lock(gDetachedMutex);
    // waitpid gives 0 while the child runs; a reaped pid or an error both drop the entry.
    std::erase_if(gDetached, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string ChildProcess::FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    // Only bare names are searched for; one with a slash yields an empty string.
    if (!path || name.empty() || name.find('/') != std::string::npos) return {};
    const std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size())
    {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start);
        candidate += '/';
        candidate += name;
        struct stat info;
        // Empty PATH entries are skipped: "/usr/bin::/bin" tries two folders. The regular-file
        // test excludes directories, which can also pass X_OK.
        if (end > start && stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}
