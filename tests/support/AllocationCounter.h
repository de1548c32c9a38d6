// Counts the heap allocations of the calling thread, through a replaced global operator new. Include it from exactly
// one file of a test program.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace allocation_counter
{
inline thread_local long count = 0;

inline void* Allocate(std::size_t size, std::size_t alignment)
{
    ++count;
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    void* p = alignment <= alignof(std::max_align_t) ? std::malloc(size ? size : 1)
                                                     : std::aligned_alloc(alignment, rounded ? rounded : alignment);
    if (!p) throw std::bad_alloc();
    return p;
}
} // namespace allocation_counter

// Allocations made on this thread while the probe lives.
class AllocationProbe
{
public:
    AllocationProbe() : start_(allocation_counter::count) {}
    long Count() const { return allocation_counter::count - start_; }

private:
    long start_;
};

// NOLINTBEGIN(misc-definitions-in-headers): the program's one replacement, included from exactly one file.
void* operator new(std::size_t size)
{
    return allocation_counter::Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size)
{
    return allocation_counter::Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocation_counter::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocation_counter::Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
// NOLINTEND(misc-definitions-in-headers)
