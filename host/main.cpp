// plughost: a tiny VST3 host that stands in for a DAW, for the demo, file renders and the tests.
#include "host/Modes.h"

#include <cstdio>
#include <exception>

namespace
{
constexpr const char* kUsage = "usage: plughost demo PLUGINS_DIR OUT_DIR\n"
                               "       plughost render PLUGINS_DIR NAME IN.wav OUT.wav [PRESET.qxs] [name=value ...]\n";
} // namespace

int main(int argc, char** argv)
{
    try
    {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 3 && args[0] == "demo") return RunDemo(args[1], args[2]);
        if (args.size() >= 5 && args[0] == "render")
            return RunRender(args[1], args[2], args[3], args[4], {args.begin() + 5, args.end()});
        std::fputs(kUsage, stderr);
        return 2;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "plughost: %s\n", e.what());
        return 1;
    }
}
