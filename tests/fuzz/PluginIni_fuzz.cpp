// Any bytes as "plugin.ini": reading a setting never fails, and a missing key gives the default.
#include "tests/library/TestPlugin.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFolder scratch;
    static TestPlugin* plugin = []
    {
        setenv("XDG_DATA_HOME", scratch.Path().c_str(), 1);
        auto* made = new TestPlugin;
        made->Init(*made);
        return made;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    WriteText(plugin->DataPath() + "/" + IMPlugPaths::kIniFile, text);
    const int value = plugin->ReadIniInt("GUI", "HasUI", -7);
    if (text.find("HasUI=") == std::string::npos && value != -7) std::abort();
    plugin->ReadIniInt("GUI", "", 3);
    return 0;
}
