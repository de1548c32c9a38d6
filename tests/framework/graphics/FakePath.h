// Stand-in programs on PATH for the desktop's tools, so tests see exactly what would be started.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace testing_support
{
// A PATH holding only the given stand-in programs, shell scripts run by /bin/sh.
class FakePath
{
public:
    FakePath()
        : mDir(std::filesystem::path(::testing::TempDir()) /
               ("fakebin" + std::to_string(getpid()) + "_" + std::to_string(counter++)))
    {
        std::filesystem::create_directories(mDir);
        mOld = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", mDir.c_str(), 1);
    }
    ~FakePath()
    {
        setenv("PATH", mOld.c_str(), 1);
        std::filesystem::remove_all(mDir);
    }
    void Add(const std::string& name, const std::string& body)
    {
        const auto path = mDir / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::filesystem::path Dir() const { return mDir; }

private:
    static inline int counter = 0;
    std::filesystem::path mDir;
    std::string mOld;
};
} // namespace testing_support
