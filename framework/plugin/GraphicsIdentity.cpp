// The process's record of its drawing back end.
#include "framework/plugin/GraphicsIdentity.h"

#include <atomic>

namespace
{
std::atomic<const char*> gBackend{"none"};
std::atomic<const char*> gDevice{"none"};
} // namespace

void SetGraphicsIdentity(const char* backend, const char* device)
{
    // Only the pointers are stored, not the text. A null name becomes "none", so readers can print
    // both names without a check of their own.
    gBackend.store(backend ? backend : "none", std::memory_order_release);
    gDevice.store(device ? device : "none", std::memory_order_release);
}

GraphicsIdentity CurrentGraphicsIdentity()
{
    return {gBackend.load(std::memory_order_acquire), gDevice.load(std::memory_order_acquire)};
}
