// A program started with an argument list (never through a shell), watched without blocking.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ChildProcess
{
public:
    // Starts argv[0], found on PATH, with standard input from /dev/null; its standard output is collected when
    // `captureOutput` is set. nullptr when it cannot be started.
    static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv, bool captureOutput);
    // Ends a child still running (SIGTERM) and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads what output arrived and reaps the child when it has ended; true once it has.
    bool Poll();
    const std::string& Output() const { return mOutput; }
    // The exit status once ended, -1 when killed by a signal.
    int ExitCode() const { return mExitCode; }

    // Starts a program that outlives its caller (an opener); it is reaped by ReapDetached.
    static bool StartDetached(const std::vector<std::string>& argv);
    static void ReapDetached();

    // The full path of a program on PATH, or an empty string.
    static std::string FindProgram(const std::string& name);

private:
    ChildProcess() = default;
    int mPid = -1;
    int mOutputFd = -1;
    bool mEnded = false;
    int mExitCode = -1;
    std::string mOutput;
};
