// The host table's order and its display names.
#include "library/HostId.h"

#include <gtest/gtest.h>
#include <set>

// Looks names up with IdentifyHost and turns ids into text with GetHostDisplayName, first for
// chosen names and then for the ids 1 to 60 and their neighbours. Id 0 means that no host was
// recognised.
TEST(HostId, NamesFindTheFirstMatchingRow)
{
    struct Case
    {
        std::string name;
        HostId id;
        const char* display;
    };
    // "Live Standalone" fits two hosts and gives 9, so that row is tried before 24. "VST Live Pro"
    // gives 57 although "Live" alone gives 9, so the table order is not the numeric order. In the
    // last row 249 + 6 = 255 characters just fit.
    const Case cases[] = {
        {"VST Live Pro", 57, "VST Live"},
        {"Ableton Live 11", 9, "Ableton Live"},
        {"REAPER64", 1, "Reaper"},
        {"ProTools", 2, "Protools"},
        {"WaveLab Elements 12", 32, "Wavelab Elements"},
        {"WaveLab Pro", 31, "Wavelab"},
        {"Example Standalone", 24, "Standalone"},
        {"Live Standalone", 9, "Ableton Live"},
        {"Element", 51, "Kushview Element"},
        {"KV_ElementFX", 51, "Kushview Element"},
        {"Ardour", 28, "Ardour"},
        {"Digital Audio Workstation", 23, "Digital Performer"},
        {"", 0, "Unknown"},
        {"Nothing we know", 0, "Unknown"},
        {std::string(255, 'x') + "reaper", 0, "Unknown"}, // past the first 255 characters
        {std::string(249, 'x') + "reaper", 1, "Reaper"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(IdentifyHost(c.name.c_str()), c.id) << c.name;
        std::string display;
        GetHostDisplayName(c.id, display);
        EXPECT_EQ(display, c.display) << c.name;
    }
    EXPECT_EQ(IdentifyHost(nullptr), 0);
}

TEST(HostId, EveryNumberHasOneNameAndOthersAreUnknown)
{
    std::set<std::string> names;
    for (HostId id = 1; id <= 60; ++id)
    {
        std::string name;
        GetHostDisplayName(id, name);
        EXPECT_NE(name, "Unknown") << id;
        names.insert(name);
    }
    // A set drops duplicates, so 60 entries prove that no two ids share a name.
    EXPECT_EQ(names.size(), 60u);
    for (HostId id : {-1, 0, 61})
    {
        std::string name;
        GetHostDisplayName(id, name);
        EXPECT_EQ(name, "Unknown");
    }
}
