// Hands a value from one writer to one reader without a lock: the writer fills a slot of its own and swaps it in,
// the reader swaps the newest one out; neither ever touches the slot the other holds.
#pragma once

#include <array>
#include <atomic>

template <class T> class TripleBuffer
{
public:
    // Writer side (one thread at a time): fill Back(), then Publish().
    T& Back() { return slots_[back_]; }
    void Publish() { back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndex; }

    // Reader side: takes the newest published slot, if any came since the last call, and returns it.
    T& TakeNewest()
    {
        if ((middle_.load(std::memory_order_relaxed) & kFresh) != 0)
            front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
        return slots_[front_];
    }
    // Reader side: the slot taken last.
    T& Front() { return slots_[front_]; }

private:
    static constexpr int kIndex = 3;
    static constexpr int kFresh = 4;

    std::array<T, 3> slots_{};
    int back_ = 0;
    int front_ = 1;
    std::atomic<int> middle_{2};
};
