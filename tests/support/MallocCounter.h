// Counts the calling thread's heap allocations by replacing malloc and its kin for the whole process, so that a
// bundle's own copy of operator new (its C++ library is linked in statically) is counted too. The replacement is
// MallocCounter.cpp, a source of the test program itself; sanitizer builds bring allocators of their own.
#pragma once

#include <cstddef>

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
