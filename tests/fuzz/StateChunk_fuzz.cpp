// Any bytes as a saved state: the reader either restores (and the state then round-trips) or changes nothing.
#include "tests/library/TestPlugin.h"

#include <cmath>
#include <cstdlib>

namespace
{
// The state prints each value with six decimals; half a unit of the last one, and a little for the parse.
constexpr double kSavedPrecision = 0.5e-6 * 1.001;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestPlugin plugin;
    IByteChunk chunk;
    chunk.PutBytes(data, static_cast<int>(size));
    const auto before = plugin.Values();
    std::string label = "keep";
    const int end = IExtSerializer::UnserializeStateChunkWithLabel(plugin, chunk, 0, label);
    if (end < 0)
    {
        // A refused state leaves every value and the label as they were.
        if (plugin.Values() != before || label != "keep") std::abort();
        return 0;
    }
    if (end > chunk.Size()) std::abort();
    // What was restored saves and restores to the same values.
    IByteChunk saved;
    if (!IExtSerializer::SerializeStateChunkWithLabel(plugin, saved, label)) std::abort();
    const auto restored = plugin.Values();
    std::string again;
    if (IExtSerializer::UnserializeStateChunkWithLabel(plugin, saved, 0, again) != saved.Size()) std::abort();
    // Values are kept to six decimals.
    const auto reread = plugin.Values();
    for (std::size_t i = 0; i < reread.size(); ++i)
        if (!(std::fabs(reread[i] - restored[i]) <= kSavedPrecision)) std::abort();
    if (again != label) std::abort();
    return 0;
}
