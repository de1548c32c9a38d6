// The entry points of a bundle. Its entry file defines its Vst3ProductInfo and writes PLUGINS_VST3_ENTRY(info) once;
// the version script (cmake/bundle.map) exports these names and nothing else:
//
//   const Vst3ProductInfo kInfo{.vendor = "...", .url = "...", .email = "...",
//                               .classId = PluginClassUid("CVNL", "KR50"), .name = "RambethV2",
//                               .subCategories = "Fx|EQ", .classVendor = "", .version = "2.3.7",
//                               .create = [](const InstanceInfo& info) -> std::unique_ptr<Plugin> {...}};
//   PLUGINS_VST3_ENTRY(kInfo)
//
// and in CMake: add_vst3_bundle(RambethV2 SOURCES ... LIBS framework_vst3 ...).
#pragma once

#include "framework/vst3/PluginFactory.h"

// Gives a bundle the C functions a host looks up after loading the shared library. The plain C
// linkage keeps the names unmangled, and the default visibility keeps them exported even when the
// build hides symbols. Of the functions, only GetPluginFactory does work: it passes the product
// info to PluginFactory::Get, which makes or shares the factory. The entry and exit functions just
// report success, so no set-up depends on them being called.
#define PLUGINS_VST3_EXPORT extern "C" __attribute__((visibility("default")))

// Use it at namespace scope; a second use in the same bundle would define the same functions
// twice. Pass the name of an object with static storage: the factory keeps a reference to it, so a
// temporary would be gone after the first call. A braced initialiser written in place would also
// be split at its commas into several macro arguments. ModuleExit and ExitDll don't free the
// factory, which goes when its last reference is released.
#define PLUGINS_VST3_ENTRY(productInfo)                                                                                \
    PLUGINS_VST3_EXPORT vst::IPluginFactory* GetPluginFactory()                                                        \
    {                                                                                                                  \
        return PluginFactory::Get(productInfo);                                                                        \
    }                                                                                                                  \
    PLUGINS_VST3_EXPORT bool ModuleEntry(void*)                                                                        \
    {                                                                                                                  \
        return true;                                                                                                   \
    }                                                                                                                  \
    PLUGINS_VST3_EXPORT bool ModuleExit()                                                                              \
    {                                                                                                                  \
        return true;                                                                                                   \
    }                                                                                                                  \
    PLUGINS_VST3_EXPORT bool InitDll()                                                                                 \
    {                                                                                                                  \
        return true;                                                                                                   \
    }                                                                                                                  \
    PLUGINS_VST3_EXPORT bool ExitDll()                                                                                 \
    {                                                                                                                  \
        return true;                                                                                                   \
    }
