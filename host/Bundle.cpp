// Loading a bundle and reading its factory.
#include "host/Bundle.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>

namespace
{
#if defined(__SANITIZE_ADDRESS__)
// A bundle carries its own C++ runtime, whose emergency exception buffer is never freed: once the bundle is unloaded
// the leak checker sees it as lost. Under the address sanitizer bundles stay mapped, so it stays reachable.
constexpr int kKeepLoaded = RTLD_NODELETE;
#else
// Zero adds no flag to the dlopen mode, so dlclose may unmap the bundle.
constexpr int kKeepLoaded = 0;
#endif
} // namespace

namespace fs = std::filesystem;

// A path without the .vst3 extension is taken as the shared object itself. /p/Foo.vst3 becomes
// /p/Foo.vst3/Contents/x86_64-linux/Foo.so.
std::string Bundle::SharedObjectPath(const std::string& bundlePath)
{
    const fs::path bundle(bundlePath);
    if (bundle.extension() != ".vst3") return bundlePath;
    return (bundle / "Contents" / "x86_64-linux" / (bundle.stem().string() + ".so")).string();
}

std::vector<std::string> Bundle::Find(const std::string& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".vst3" && fs::exists(SharedObjectPath(entry.path().string())))
            found.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

std::unique_ptr<Bundle> Bundle::Open(const std::string& path, std::string& error)
{
    // The constructor is private, which rules out make_unique. From here on each early return
    // destroys the bundle and so closes a library already loaded.
    std::unique_ptr<Bundle> bundle(new Bundle);
    bundle->mPath = SharedObjectPath(path);
    bundle->mName = fs::path(bundle->mPath).stem().string();
    if (!fs::exists(bundle->mPath))
    {
        error = "no bundle at " + path;
        return nullptr;
    }
    // RTLD_NOW makes unresolved functions fail here rather than at a later call. RTLD_LOCAL keeps
    // one bundle's symbols from resolving those of another, as they export the same entry names.
    bundle->mHandle = ::dlopen(bundle->mPath.c_str(), RTLD_NOW | RTLD_LOCAL | kKeepLoaded);
    if (!bundle->mHandle)
    {
        const char* why = ::dlerror();
        error = std::string("cannot load ") + bundle->mPath + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    using EntryFunc = bool (*)(void*);
    using FactoryFunc = vst::IPluginFactory* (*)();
    // ModuleEntry has to succeed before the factory is asked for; it receives the dlopen handle.
    if (auto entry = reinterpret_cast<EntryFunc>(bundle->Symbol("ModuleEntry")); !entry || !entry(bundle->mHandle))
    {
        error = bundle->mPath + ": ModuleEntry is missing or failed";
        return nullptr;
    }
    auto getFactory = reinterpret_cast<FactoryFunc>(bundle->Symbol("GetPluginFactory"));
    if (!getFactory)
    {
        error = bundle->mPath + ": no GetPluginFactory";
        return nullptr;
    }
    bundle->mFactory = vst::Ref<vst::IPluginFactory>::Adopt(getFactory());
    if (!bundle->mFactory)
    {
        error = bundle->mPath + ": GetPluginFactory returned nothing";
        return nullptr;
    }
    auto factory2 = vst::QueryRef<vst::IPluginFactory2>(bundle->mFactory.get());
    const vst::int32 classes = bundle->mFactory->countClasses();
    for (vst::int32 i = 0; i < classes; ++i)
    {
        vst::PClassInfo2 info{};
        // A class the factory cannot describe is skipped, not treated as an error.
        if (factory2 && factory2->getClassInfo2(i, &info) != vst::kResultOk) continue;
        if (!factory2)
        {
            vst::PClassInfo plain{};
            if (bundle->mFactory->getClassInfo(i, &plain) != vst::kResultOk) continue;
            // The older record fills the id, category and name; the other fields of info keep
            // their zero values.
            std::memcpy(info.cid, plain.cid, sizeof info.cid);
            std::memcpy(info.category, plain.category, sizeof info.category);
            std::memcpy(info.name, plain.name, sizeof info.name);
        }
        // The first class of this category ends the search, so later effects in the same bundle
        // are not reached.
        if (std::strcmp(info.category, "Audio Module Class") == 0)
        {
            bundle->mClassInfo = info;
            return bundle;
        }
    }
    error = bundle->mPath + ": no audio effect class";
    return nullptr;
}

Bundle::~Bundle()
{
    // The factory's code lives in the library, so it must be let go before ModuleExit and dlclose.
    mFactory.reset();
    if (mHandle)
    {
        using ExitFunc = bool (*)();
        if (auto exitFunc = reinterpret_cast<ExitFunc>(Symbol("ModuleExit"))) exitFunc();
        ::dlclose(mHandle);
    }
}

void* Bundle::Symbol(const char* name) const
{
    // The null test matters: on Linux dlsym with a null handle searches the whole process and
    // could find another module's symbol.
    return mHandle ? ::dlsym(mHandle, name) : nullptr;
}
