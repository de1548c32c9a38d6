// Counts the calling thread's heap allocations by replacing malloc and its kin for the whole process, so that a
// bundle's own copy of operator new (its C++ library is linked in statically) is counted too. Include it from
// exactly one file of a test program; sanitizer builds bring allocators of their own and must leave it out.
#pragma once

#include <cstddef>

extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* memory, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
    void __libc_free(void* memory);
}

namespace malloc_counter
{
inline thread_local bool counting = false;
inline thread_local long count = 0;
inline void Note()
{
    if (counting) ++count;
}
} // namespace malloc_counter

// Allocations made on this thread while the probe lives.
class MallocProbe
{
public:
    MallocProbe() : mStart(malloc_counter::count) { malloc_counter::counting = true; }
    ~MallocProbe() { malloc_counter::counting = false; }
    long Count() const { return malloc_counter::count - mStart; }

private:
    long mStart;
};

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
