// Whole-file reading with a limit, atomic replacement, folders.
#include "framework/os/Files.h"
#include "framework/os/Folders.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Owns a fresh folder for one test and removes it with all its contents at the end of the scope.
struct Scratch
{
    std::string path;
    Scratch()
    {
        // mkdtemp needs the six X at the end and overwrites them in place, so the path must be a
        // writable string.
        path = (std::filesystem::temp_directory_path() / "os-test-XXXXXX").string();
        if (!mkdtemp(path.data())) path.clear();
    }
    ~Scratch() { std::filesystem::remove_all(path); }
};

// A failed read is recorded as a test failure but does not stop the caller, which goes on with
// whatever text it got.
std::string Read(const std::string& path)
{
    std::string text;
    EXPECT_EQ(ReadWholeFile(path, 1 << 20, text), EFileRead::kOk);
    return text;
}
} // namespace

TEST(Files, ReplacingWritesWholeAndKeepsPermissions)
{
    Scratch scratch;
    const std::string file = scratch.path + "/a.txt";
    ASSERT_TRUE(WriteFileReplacing(file, "first"));
    // The mode is narrowed between the two writes, so the second one has to carry over the
    // permissions of the file it replaces.
    std::filesystem::permissions(file, std::filesystem::perms(0600));
    ASSERT_TRUE(WriteFileReplacing(file, "second"));
    EXPECT_EQ(Read(file), "second");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path), {}), 1); // no temporary left
    EXPECT_FALSE(WriteFileReplacing(scratch.path + "/missing/a.txt", "x"));
}

// A write that fails half way (the disk fills: here a file-size limit) leaves the old file as it was.
TEST(Files, AFailedWriteLeavesTheOldFileWhole)
{
    Scratch scratch;
    const std::string file = scratch.path + "/a.txt";
    ASSERT_TRUE(WriteFileReplacing(file, "old contents"));
    // The file-size limit holds for a whole process, so it is set in a child and the test runner
    // keeps its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write return an error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit keeps the child from running on into the parent's checks and the Scratch
        // destructor, which would delete the folder the parent still reads. Code 0 stands for the
        // expected failure.
        _exit(WriteFileReplacing(file, std::string(100000, 'n')) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Tells a normal exit from a death by signal, for which the exit code would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
    EXPECT_EQ(Read(file), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path), {}), 1);
}

TEST(Files, ReadingRefusesLargeFilesAndReportsMissingOnes)
{
    Scratch scratch;
    const std::string file = scratch.path + "/a.txt";
    ASSERT_TRUE(WriteFileReplacing(file, std::string(1000, 'x')));
    std::string text = "unchanged";
    // The limit is inclusive: 1000 bytes are refused at 999 and read at 1000. A refusal also
    // empties the caller's string.
    EXPECT_EQ(ReadWholeFile(file, 999, text), EFileRead::kTooLarge);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(ReadWholeFile(file, 1000, text), EFileRead::kOk);
    EXPECT_EQ(text.size(), 1000u);
    EXPECT_EQ(ReadWholeFile(scratch.path + "/none", 1000, text), EFileRead::kMissing);
}

TEST(Folders, DataFolderFollowsXdgAndFallsBackToHome)
{
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // Copied at once, because a later setenv may invalidate the pointer from getenv. After that
    // the pointer only tells whether the variable was set.
    const std::string keptData = oldData ? oldData : "";
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_DATA_HOME", "/data/here", 1);
    EXPECT_EQ(UserDataFolder(), "/data/here");
    setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored
    EXPECT_EQ(UserDataFolder(), "/home/someone/.local/share");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataFolder(), "/home/someone/.local/share");
    setenv("HOME", keptHome.c_str(), 1);
    if (oldData) setenv("XDG_DATA_HOME", keptData.c_str(), 1);
}

TEST(Folders, CreateAndList)
{
    Scratch scratch;
    const std::string folder = scratch.path + "/presets";
    EXPECT_TRUE(CreateFolder(folder));
    EXPECT_TRUE(CreateFolder(folder)); // already there
    EXPECT_FALSE(CreateFolder(scratch.path + "/no/parent"));
    // Written out of order, so the list below also shows the sorting. "cqxs" has no dot and must
    // not match.
    for (const char* name : {"b.qxs", "a.qxs.old", "a.qxs", "c.txt", "cqxs"}) std::ofstream(folder + "/" + name) << "x";
    CreateFolder(folder + "/d.qxs");
    // The part may stand anywhere in the name; folders are left out.
    EXPECT_EQ(ListFolder(folder, ".qxs"), (std::vector<std::string>{"a.qxs", "a.qxs.old", "b.qxs"}));
    EXPECT_TRUE(ListFolder(scratch.path + "/none", ".qxs").empty());
}
