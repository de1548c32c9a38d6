// Any bytes as a preset file: it is loaded or refused whole, and a refused file changes nothing.
#include "tests/library/TestPlugin.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <cstdlib>

// Writes the bytes to a scratch file and loads it twice, into the plug-in and into a plain array,
// aborting when a rule breaks. The plug-in is static, so a refused file is checked against the
// values that earlier inputs left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFolder scratch;
    static TestPlugin plugin;
    const std::string path = scratch.File("fuzz.qxs");
    WriteText(path, std::string(reinterpret_cast<const char*>(data), size));

    const auto before = plugin.Values();
    std::string name;
    const bool loaded = plugin._LoadPresetXML(plugin, path, name, false, false);
    if (!loaded && plugin.Values() != before) std::abort();
    for (double value : plugin.Values())
        if (!std::isfinite(value)) std::abort();
    if (name.size() > kMaxPresetNameBytes) std::abort();

    // Starts finite, so values the loader leaves alone pass.
    std::vector<double> values(before.size(), 0.5);
    std::string other;
    plugin.LoadPresetXML2ParamArray(plugin, path, values, other, true);
    for (double value : values)
        if (!std::isfinite(value)) std::abort();
    return 0;
}
