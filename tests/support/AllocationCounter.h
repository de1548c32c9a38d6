// Counts the heap allocations of the calling thread, through a replaced global operator new: AllocationCounter.cpp,
// a source of the test program itself.
#pragma once

namespace allocation_counter
{
inline thread_local long count = 0;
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
