// Every channel-strip instance of the process, each with an inbox of parameter messages: one instance can post a
// value to all of them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// One posted value: a host parameter and its plain value, for any instance (target -1) or instance number `target`.
struct ParamMessage
{
    int target = -1;
    int parameter = 0;
    double value = 0.0;
};

// What the registry asks of a registered instance.
class RegistryMember
{
public:
    virtual ~RegistryMember() = default;
    // Applies one message, as a change from the registry. UI thread, or the thread that serves instances whose
    // editor is closed (also the UI thread); the registry's lock is held, so the member cannot go away meanwhile.
    virtual void ApplyMessage(int parameter, double value) = 0;
    // Whether the registry leaves the instance's messages waiting: its own idle handler runs (its editor is open),
    // or it is not ready for them yet. Any thread.
    virtual bool ServesOwnInbox() const = 0;
    // Work the audio thread could not do (it allocates) and that must not wait for an editor: every kServicePeriod
    // the registry's service thread asks NeedsService, with the registry's lock held, and calls Serve for those that
    // do, without it (other instances go on meanwhile); Remove waits for a Serve of its member to end.
    virtual bool NeedsService() const { return false; }
    virtual void Serve() {}
};

// Every operation takes the registry's one lock, so instances may come and go on any thread while others post and
// take messages. No operation calls into the host.
class InstanceRegistry
{
public:
    static constexpr std::size_t kInboxLimit = 256;
    // Half the idle tick: work waits at most this long before it starts.
    static constexpr std::chrono::milliseconds kServicePeriod{10};

    // The process-wide registry.
    static InstanceRegistry& Get();

    // Constructing thread / destroying thread. A member is found by identity; Remove frees its waiting messages.
    // The service thread runs while any instance is registered: the first Add starts it, the last Remove ends it.
    void Add(RegistryMember* member);
    void Remove(RegistryMember* member);

    // Posts a message to every registered instance, the sender included; a full inbox (kInboxLimit) drops it for
    // that instance alone. Then delivers every waiting message to instances whose own idle handler does not run.
    // UI thread.
    void Push(int parameter, double value, int target);
    // The idle handler of `member`: applies its oldest message when it is for any instance (or for `number`, when
    // positive); true when one was applied. UI thread.
    bool PopAndApply(RegistryMember* member, int number = -1);
    // Delivers what waits for instances that do not serve their own inbox. UI thread.
    void ServeClosed();

    int Count() const;
    std::size_t Waiting(const RegistryMember* member) const;

private:
    struct Entry
    {
        RegistryMember* member;
        std::deque<ParamMessage> inbox;
    };

    Entry* Find(const RegistryMember* member);
    const Entry* Find(const RegistryMember* member) const;
    static bool Addressed(const ParamMessage& message, int number);
    void ServeClosedLocked();

    void ServiceLoop();

    mutable std::recursive_mutex mMutex;
    std::vector<Entry> mEntries;
    // Starting and ending the service thread; never taken while mMutex is held.
    std::mutex mServiceMutex;
    std::condition_variable_any mWake;
    // The member the service thread is serving without the lock, and the signal that it is done.
    RegistryMember* mServing = nullptr;
    std::condition_variable_any mServed;
    std::atomic<bool> mStop{false};
    std::thread mService;
};
