// The pending message and the deferred latency report.
#include "tests/library/TestPlugin.h"

#include <gtest/gtest.h>

// Covers two things that wait for a later moment: a message box text held until TakeMessage
// fetches it, and a latency report held until the host is known. Both are handed over once, and a
// second request gets nothing.
TEST(Messages, TheLastMessageBeforeTheIdleTickIsTheOneShown)
{
    ICMessageBox box;
    std::string title, text;
    EXPECT_FALSE(box.TakeMessage(title, text));
    box.SetMessage("First", "one");
    box.SetMessage("Second", "two");
    ASSERT_TRUE(box.TakeMessage(title, text));
    EXPECT_EQ(title, "Second");
    EXPECT_EQ(text, "two");
    EXPECT_FALSE(box.TakeMessage(title, text));
}

TEST(Latency, AReportWaitsForTheHostAndIsMadeOnce)
{
    TestPlugin plugin;
    plugin.mLatencyToReport = 128;
    IExtPDCHandler::ApplyLatency(plugin, 128);
    EXPECT_FALSE(plugin.ReportIfChanged(plugin));
    EXPECT_EQ(plugin.mHost.latencies, 0); // the host is not known yet

    plugin.SetHost("Ardour");
    // Naming the host releases the waiting 128, which makes the first report.
    EXPECT_TRUE(plugin.ReportIfChanged(plugin));
    EXPECT_EQ(plugin.mHost.lastLatency, 128);
    EXPECT_FALSE(plugin.ReportIfChanged(plugin)); // the framework holds it now
    IExtPDCHandler::ApplyLatency(plugin, 256);
    // With the host known, ApplyLatency reports by itself, so the count goes from 1 to 2 without
    // another ReportIfChanged.
    EXPECT_EQ(plugin.mHost.latencies, 2);
    EXPECT_EQ(plugin.GetLatency(), 256);
}
