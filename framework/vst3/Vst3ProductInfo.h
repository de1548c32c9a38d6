// What a bundle declares about its one audio-effect class: the factory's and the class's records and how to make
// the plug-in. Each bundle's entry file fills one and hands it to PLUGINS_VST3_ENTRY (Vst3Entry.h).
#pragma once

#include "framework/plugin/Plugin.h"
#include "framework/vst3/Vst3Factory.h"

#include <memory>

// A four-character code as the 32-bit word it spells, first character highest: "CVNL" -> 0x43564E4C.
constexpr vst::uint32 FourCharCode(const char (&code)[5])
{
    return static_cast<vst::uint32>(static_cast<unsigned char>(code[0])) << 24 |
           static_cast<vst::uint32>(static_cast<unsigned char>(code[1])) << 16 |
           static_cast<vst::uint32>(static_cast<unsigned char>(code[2])) << 8 |
           static_cast<vst::uint32>(static_cast<unsigned char>(code[3]));
}

// The class identifier of a plug-in: two fixed words, then the manufacturer code and the plug-in code.
constexpr vst::Uid PluginClassUid(const char (&mfrCode)[5], const char (&pluginCode)[5])
{
    return vst::Uid(0xF2AEE70D, 0x00DE4F4E, FourCharCode(mfrCode), FourCharCode(pluginCode));
}

struct Vst3ProductInfo
{
    // The factory.
    const char* vendor;
    const char* url;
    const char* email;
    // The class.
    vst::Uid classId;
    const char* name;
    const char* subCategories; // "Fx|EQ"
    const char* classVendor;   // may be empty
    const char* version;       // "2.3.7"
    const char* sdkVersion = "VST 3.6.13";
    vst::uint32 classFlags = vst::kSimpleModeSupported;
    // Builds one instance; called under the bundle's creation lock. May throw.
    std::unique_ptr<Plugin> (*create)(const InstanceInfo& info) = nullptr;
};
