// The plug-in lock: a recursive mutex that lends its holder the priority of a waiting audio thread.
#pragma once

#include <pthread.h>

// Meets the standard Lockable requirements, so std::lock_guard and std::unique_lock take it. Any thread; the audio
// thread holds it for one block, everybody else only for a few stores.
class RecursiveLock
{
public:
    RecursiveLock();
    ~RecursiveLock();
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    void lock();
    bool try_lock();
    void unlock();

private:
    pthread_mutex_t mMutex;
};
