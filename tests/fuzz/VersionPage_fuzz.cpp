// Any bytes as the version page or a version number: the parser answers with a known result and reads no further.
#include "library/UpdateCheck.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string page(reinterpret_cast<const char*>(data), size);
    for (const char* product : {"RambethV2", "Ostrelnogpu", ""})
    {
        const auto result = CompareWithVersionPage(page, product, "2.7.15");
        if (result < kServiceNotAvailable || result > kOlderVersionAvailable) std::abort();
    }
    const int version = ParseVersionNumber(page.c_str());
    if (version < -1) std::abort();
    return 0;
}
