// A built bundle opened with dlopen and reached through its exported entry points only.
#pragma once

#include "framework/vst3/Vst3Factory.h"
#include "framework/vst3/Vst3Ref.h"

#include <memory>
#include <string>
#include <vector>

class Bundle
{
public:
    // Opens NAME.vst3 (a folder) or the .so inside it; nullptr with `error` set when that fails.
    static std::unique_ptr<Bundle> Open(const std::string& path, std::string& error);
    // The bundles in a folder, by name.
    static std::vector<std::string> Find(const std::string& folder);
    // The shared object inside a bundle folder.
    static std::string SharedObjectPath(const std::string& bundlePath);
    ~Bundle();

    vst::IPluginFactory* Factory() const { return mFactory.get(); }
    const std::string& Name() const { return mName; }
    const std::string& Path() const { return mPath; }
    // The first audio-effect class of the factory, as the host sees it.
    const vst::PClassInfo2& ClassInfo() const { return mClassInfo; }
    void* Symbol(const char* name) const;

private:
    Bundle() = default;
    void* mHandle = nullptr;
    std::string mName;
    std::string mPath;
    vst::Ref<vst::IPluginFactory> mFactory;
    vst::PClassInfo2 mClassInfo{};
};
