// The process's malloc and its kin, counted on the calling thread while a MallocProbe lives, then handed to glibc.
// It includes no C library header, whose declarations of these name their parameters in the library's own way.
#include "tests/support/MallocCounter.h"

extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* memory, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
    void __libc_free(void* memory);
}

#define MALLOC_COUNTER_EXPORT extern "C" __attribute__((visibility("default")))

MALLOC_COUNTER_EXPORT void* malloc(std::size_t size)
{
    malloc_counter::Note();
    return __libc_malloc(size);
}
MALLOC_COUNTER_EXPORT void* calloc(std::size_t count, std::size_t size)
{
    malloc_counter::Note();
    return __libc_calloc(count, size);
}
MALLOC_COUNTER_EXPORT void* realloc(void* memory, std::size_t size)
{
    malloc_counter::Note();
    return __libc_realloc(memory, size);
}
MALLOC_COUNTER_EXPORT void* memalign(std::size_t alignment, std::size_t size)
{
    malloc_counter::Note();
    return __libc_memalign(alignment, size);
}
MALLOC_COUNTER_EXPORT void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    malloc_counter::Note();
    return __libc_memalign(alignment, size);
}
MALLOC_COUNTER_EXPORT int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    malloc_counter::Note();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12; // ENOMEM
}
MALLOC_COUNTER_EXPORT void free(void* memory)
{
    __libc_free(memory);
}
