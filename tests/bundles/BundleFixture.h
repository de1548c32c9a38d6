// What the bundle tests share: the bundles under test, a loaded instance, signals and comparisons.
#pragma once

#include "host/PluginInstance.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>

// Supplies the bundle tests with paths, signals and yardsticks. The macros BUNDLE_PATHS and
// TEST_BUNDLE_DIR say where the bundles are, and Loaded opens one and creates an instance from it.
// Tests feed Noise through the instance and judge the result with MaxDifference and AllFinite. A
// failed load records a test failure but leaves the instance null, so a test has to check that
// pointer before using it.
inline std::vector<std::string> BundlesUnderTest()
{
    std::vector<std::string> paths;
    std::stringstream list(BUNDLE_PATHS);
    std::string path;
    while (std::getline(list, path, ',')) paths.push_back(path);
    return paths;
}

inline std::string TestBundlePath()
{
    return std::string(TEST_BUNDLE_DIR) + "/TestGain.vst3";
}

inline std::string BundleTestName(const testing::TestParamInfo<std::string>& info)
{
    // Without a slash the search gives npos, and adding 1 wraps to 0, which keeps the whole
    // string. "/b/TestGain.vst3" becomes "TestGain"; the dot has to go because googletest does not
    // accept it in a test name.
    const auto slash = info.param.find_last_of('/');
    std::string name = info.param.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

// Noise at a level safely inside full scale, the same for every run.
template <class T> std::vector<std::vector<T>> Noise(int channels, int frames, unsigned seed = 1)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-0.5, 0.5);
    std::vector<std::vector<T>> out(static_cast<std::size_t>(channels),
                                    std::vector<T>(static_cast<std::size_t>(frames)));
    for (auto& channel : out)
        for (auto& sampleValue : channel) sampleValue = static_cast<T>(value(random));
    return out;
}

template <class T> double MaxDifference(const std::vector<std::vector<T>>& a, const std::vector<std::vector<T>>& b)
{
    double most = 0.0;
    // Only the channels and frames that both signals have are compared, so a difference in size
    // goes unreported here.
    for (std::size_t c = 0; c < std::min(a.size(), b.size()); ++c)
        for (std::size_t i = 0; i < std::min(a[c].size(), b[c].size()); ++i)
            most = std::max(most, std::fabs(static_cast<double>(a[c][i]) - static_cast<double>(b[c][i])));
    return most;
}

template <class T> bool AllFinite(const std::vector<std::vector<T>>& channels)
{
    for (const auto& channel : channels)
        for (T value : channel)
            if (!std::isfinite(value)) return false;
    return true;
}

class Loaded
{
public:
    explicit Loaded(const std::string& path)
    {
        std::string error;
        bundle = Bundle::Open(path, error);
        if (bundle) instance = PluginInstance::Create(*bundle, error);
        if (!instance) ADD_FAILURE() << error;
    }
    // A second instance of the same bundle.
    std::unique_ptr<PluginInstance> Another() const
    {
        // The message is dropped, so the caller learns of a failure from the null pointer alone.
        // The bundle must have opened.
        std::string error;
        return PluginInstance::Create(*bundle, error);
    }
    // Members are destroyed in reverse order, so the instance goes before the bundle it was
    // created from. Keep this order.
    std::unique_ptr<Bundle> bundle;
    std::unique_ptr<PluginInstance> instance;
};
