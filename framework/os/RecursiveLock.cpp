// A pthread mutex, recursive and priority-inheriting.
#include "framework/os/RecursiveLock.h"

#include <cstdlib>

RecursiveLock::RecursiveLock()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    // Without inheritance a UI thread holding the lock can be preempted by anything below the audio thread's
    // priority while the audio thread waits for it.
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    int result = pthread_mutex_init(&mMutex, &attributes);
    if (result != 0)
    {
        // A system without priority-inheriting futexes still gets a working lock.
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_NONE);
        result = pthread_mutex_init(&mMutex, &attributes);
    }
    pthread_mutexattr_destroy(&attributes);
    // A plug-in without its lock cannot run safely; this fails only when the system is out of resources.
    if (result != 0) std::abort();
}

RecursiveLock::~RecursiveLock()
{
    pthread_mutex_destroy(&mMutex);
}

void RecursiveLock::lock()
{
    pthread_mutex_lock(&mMutex);
}

bool RecursiveLock::try_lock()
{
    return pthread_mutex_trylock(&mMutex) == 0;
}

void RecursiveLock::unlock()
{
    pthread_mutex_unlock(&mMutex);
}
