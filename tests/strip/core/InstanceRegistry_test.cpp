// The registry's inboxes: delivery to every instance, the inbox limit, closed editors, and instances that come and go
// on other threads while messages are posted and taken.
#include "strip/core/InstanceRegistry.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Stays registered for its whole lifetime and records what it is handed, so the tests can check
// order and values; a false argument plays an instance with a closed editor.
struct Member : RegistryMember
{
    // open and applied are initialised before the body calls Add, so a message pushed from another
    // thread right after registration finds both ready.
    explicit Member(bool serves = true) : open(serves) { InstanceRegistry::Get().Add(this); }
    // Remove runs while open and applied still exist; the registry must have let go of the member
    // before they are destroyed.
    ~Member() override { InstanceRegistry::Get().Remove(this); }
    void ApplyMessage(int parameter, double value) override { applied.push_back({-1, parameter, value}); }
    bool ServesOwnInbox() const override { return open; }
    bool open;
    std::vector<ParamMessage> applied;
};

TEST(InstanceRegistry, EveryInstanceGetsOneMessagePerTickInOrder)
{
    Member a, b, c;
    const int before = InstanceRegistry::Get().Count();
    EXPECT_GE(before, 3);
    InstanceRegistry::Get().Push(274, -60.0, -1);
    InstanceRegistry::Get().Push(273, 4.0, -1);
    for (Member* m : {&a, &b, &c})
    {
        EXPECT_TRUE(InstanceRegistry::Get().PopAndApply(m));
        ASSERT_EQ(m->applied.size(), 1u);
        EXPECT_EQ(m->applied[0].parameter, 274);
        EXPECT_TRUE(InstanceRegistry::Get().PopAndApply(m));
        EXPECT_EQ(m->applied[1].parameter, 273);
        EXPECT_EQ(m->applied[1].value, 4.0);
        EXPECT_FALSE(InstanceRegistry::Get().PopAndApply(m));
    }
}

TEST(InstanceRegistry, FullInboxDropsAndAddressedMessagesAreDiscarded)
{
    Member a;
    // The limit is 256, so values 0 to 255 stay and the 44 after them are dropped: the newest are
    // lost, not the oldest.
    for (int i = 0; i < 300; ++i) InstanceRegistry::Get().Push(274, i, -1);
    EXPECT_EQ(InstanceRegistry::Get().Waiting(&a), InstanceRegistry::kInboxLimit);
    {
        Member late;
        EXPECT_EQ(InstanceRegistry::Get().Waiting(&late), 0u);
    }
    while (InstanceRegistry::Get().PopAndApply(&a))
    {
    }
    EXPECT_EQ(a.applied.size(), 256u);
    EXPECT_EQ(a.applied.back().value, 255.0);

    InstanceRegistry::Get().Push(274, 1.0, 7);
    EXPECT_FALSE(InstanceRegistry::Get().PopAndApply(&a));
    EXPECT_EQ(InstanceRegistry::Get().Waiting(&a), 0u);
}

TEST(InstanceRegistry, InstancesWithClosedEditorsReceiveAtOnce)
{
    // Push itself calls ApplyMessage on closed, while open gets the message only at its own
    // PopAndApply.
    Member open, closed(false);
    InstanceRegistry::Get().Push(273, 2.0, -1);
    ASSERT_EQ(closed.applied.size(), 1u);
    EXPECT_EQ(closed.applied[0].value, 2.0);
    EXPECT_TRUE(open.applied.empty());
    EXPECT_TRUE(InstanceRegistry::Get().PopAndApply(&open));
}

TEST(InstanceRegistry, InstancesComeAndGoOnOtherThreads)
{
    Member sender;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&stop, t]
            {
                while (!stop.load())
                {
                    // Lives for one pass, so Add and Remove keep running against the pushes; even
                    // threads make open members, odd ones closed.
                    Member m(t % 2 == 0);
                    InstanceRegistry::Get().PopAndApply(&m);
                }
            });
    for (int i = 0; i < 2000; ++i)
    {
        InstanceRegistry::Get().Push(274, i, -1);
        InstanceRegistry::Get().PopAndApply(&sender);
    }
    stop = true;
    for (auto& thread : threads) thread.join();
    // Exact only after the joins, and only if the members of earlier tests are gone too, as the
    // tests in a process share one registry.
    EXPECT_EQ(InstanceRegistry::Get().Count(), 1);
}

// A member whose service takes long, as a rebuild of the processing does.
struct SlowMember : Member
{
    bool NeedsService() const override { return !served.load(); }
    // served is set before serving is cleared, so NeedsService already answers false when the
    // service looks finished.
    void Serve() override
    {
        serving = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        served = true;
        serving = false;
    }
    std::atomic<bool> serving{false};
    std::atomic<bool> served{false};
};

TEST(InstanceRegistry, ALongServiceHoldsUpNobodyAndOutlivesNoMember)
{
    Member other;
    auto slow = std::make_unique<SlowMember>();
    while (!slow->serving.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The others' ticks go on while it is served.
    const auto start = std::chrono::steady_clock::now();
    InstanceRegistry::Get().Push(274, 1.0, -1);
    EXPECT_TRUE(InstanceRegistry::Get().PopAndApply(&other));
    // A PopAndApply that waited for Serve would take most of its 60 ms and miss this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    EXPECT_TRUE(slow->serving.load());
    // Leaving waits for the service to end.
    InstanceRegistry::Get().Remove(slow.get());
    // Remove must come before the delete: by the time ~Member calls it again, the SlowMember part
    // is already destroyed.
    EXPECT_TRUE(slow->served.load());
    EXPECT_FALSE(slow->serving.load());
}
} // namespace
