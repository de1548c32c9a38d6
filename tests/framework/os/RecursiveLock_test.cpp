// The plug-in lock: re-entry by its holder, exclusion of everybody else.
#include "framework/os/RecursiveLock.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

TEST(RecursiveLock, TheHolderReentersAndOthersWait)
{
    RecursiveLock lock;
    std::atomic<bool> otherGotIt{false};
    {
        std::lock_guard outer(lock);
        std::lock_guard inner(lock); // a handler called inside the block takes it again
        std::thread other([&] { otherGotIt = lock.try_lock(); });
        other.join();
        EXPECT_FALSE(otherGotIt);
    }
    std::thread other(
        [&]
        {
            otherGotIt = lock.try_lock();
            if (otherGotIt) lock.unlock();
        });
    other.join();
    EXPECT_TRUE(otherGotIt); // both levels were released
}

TEST(RecursiveLock, KeepsCountersConsistentAcrossThreads)
{
    RecursiveLock lock;
    long counter = 0;
    constexpr int kRounds = 20000;
    const auto work = [&]
    {
        for (int i = 0; i < kRounds; ++i)
        {
            std::lock_guard guard(lock);
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 2L * kRounds);
}
