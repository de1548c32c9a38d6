// A single-producer, single-consumer ring of fixed-size records; a full ring drops the new record.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

template <class Record> class DisplayFeedQueue
{
public:
    // Construction: room for capacity - 1 records (one slot always stays free).
    explicit DisplayFeedQueue(int capacity) : slots_(static_cast<std::size_t>(capacity)) {}

    int Capacity() const { return static_cast<int>(slots_.size()); }

    // Audio thread.
    void Push(const Record& record)
    {
        const std::uint64_t write = write_.load(std::memory_order_relaxed);
        const std::uint64_t next = (write + 1) % slots_.size();
        if (next == read_.load(std::memory_order_acquire)) return;
        slots_[write] = record;
        write_.store(next, std::memory_order_release);
    }

    // Editor thread: copies the oldest record out; false when none is waiting.
    bool Pop(Record& record)
    {
        const std::uint64_t read = read_.load(std::memory_order_relaxed);
        if (read == write_.load(std::memory_order_acquire)) return false;
        record = slots_[read];
        read_.store((read + 1) % slots_.size(), std::memory_order_release);
        return true;
    }

    // Either thread: records waiting as of the call (the producer's view may lag a Pop, never a Push).
    int Available() const
    {
        const std::uint64_t write = write_.load(std::memory_order_acquire);
        const std::uint64_t read = read_.load(std::memory_order_relaxed);
        return static_cast<int>(write >= read ? write - read : write + slots_.size() - read);
    }

private:
    std::vector<Record> slots_;
    std::atomic<std::uint64_t> write_{0};
    std::atomic<std::uint64_t> read_{0};
};
