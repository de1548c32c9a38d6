// The registry's lists and its inbox rules.
#include "strip/core/InstanceRegistry.h"

#include <algorithm>

InstanceRegistry& InstanceRegistry::Get()
{
    static InstanceRegistry registry;
    return registry;
}

InstanceRegistry::Entry* InstanceRegistry::Find(const RegistryMember* member)
{
    for (Entry& entry : mEntries)
        if (entry.member == member) return &entry;
    return nullptr;
}

const InstanceRegistry::Entry* InstanceRegistry::Find(const RegistryMember* member) const
{
    for (const Entry& entry : mEntries)
        if (entry.member == member) return &entry;
    return nullptr;
}

void InstanceRegistry::Add(RegistryMember* member)
{
    std::lock_guard service(mServiceMutex);
    {
        std::lock_guard lock(mMutex);
        if (!Find(member)) mEntries.push_back({member, {}});
    }
    if (!mService.joinable())
    {
        mStop.store(false);
        mService = std::thread([this] { ServiceLoop(); });
    }
}

void InstanceRegistry::Remove(RegistryMember* member)
{
    std::lock_guard service(mServiceMutex);
    bool empty = false;
    {
        // Waits for a service call that is serving this member.
        std::unique_lock lock(mMutex);
        mServed.wait(lock, [&] { return mServing != member; });
        mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                      [member](const Entry& entry) { return entry.member == member; }),
                       mEntries.end());
        empty = mEntries.empty();
    }
    if (empty && mService.joinable())
    {
        mStop.store(true);
        mWake.notify_all();
        mService.join();
    }
}

void InstanceRegistry::ServiceLoop()
{
    std::unique_lock lock(mMutex);
    while (!mStop.load())
    {
        mWake.wait_for(lock, kServicePeriod, [this] { return mStop.load(); });
        if (mStop.load()) break;
        // By index: while a member is served the lock is free, and others may come and go; one missed goes at the
        // next period.
        // NOLINTNEXTLINE(modernize-loop-convert)
        for (std::size_t i = 0; i < mEntries.size() && !mStop.load(); ++i)
        {
            RegistryMember* member = mEntries[i].member;
            if (!member->NeedsService()) continue;
            mServing = member;
            lock.unlock();
            member->Serve();
            lock.lock();
            mServing = nullptr;
            mServed.notify_all();
        }
    }
}

bool InstanceRegistry::Addressed(const ParamMessage& message, int number)
{
    return message.target == -1 || (number > 0 && message.target == number);
}

void InstanceRegistry::Push(int parameter, double value, int target)
{
    std::lock_guard lock(mMutex);
    for (Entry& entry : mEntries)
        if (entry.inbox.size() < kInboxLimit) entry.inbox.push_back({target, parameter, value});
    ServeClosedLocked();
}

bool InstanceRegistry::PopAndApply(RegistryMember* member, int number)
{
    // Held while the message is applied: applying reaches only `member` itself, and the lock is recursive so that
    // the member may post from inside.
    std::lock_guard lock(mMutex);
    Entry* entry = Find(member);
    if (!entry || entry->inbox.empty()) return false;
    const ParamMessage message = entry->inbox.front();
    entry->inbox.pop_front();
    if (!Addressed(message, number)) return false;
    member->ApplyMessage(message.parameter, message.value);
    return true;
}

void InstanceRegistry::ServeClosed()
{
    std::lock_guard lock(mMutex);
    ServeClosedLocked();
}

void InstanceRegistry::ServeClosedLocked()
{
    // By index: applying a message may post again, which only appends to inboxes.
    for (std::size_t i = 0; i < mEntries.size(); ++i)
    {
        if (mEntries[i].member->ServesOwnInbox()) continue;
        while (i < mEntries.size() && !mEntries[i].inbox.empty())
        {
            const ParamMessage message = mEntries[i].inbox.front();
            mEntries[i].inbox.pop_front();
            if (Addressed(message, -1)) mEntries[i].member->ApplyMessage(message.parameter, message.value);
        }
    }
}

int InstanceRegistry::Count() const
{
    std::lock_guard lock(mMutex);
    return static_cast<int>(mEntries.size());
}

std::size_t InstanceRegistry::Waiting(const RegistryMember* member) const
{
    std::lock_guard lock(mMutex);
    const Entry* entry = Find(member);
    return entry ? entry->inbox.size() : 0;
}
