// The plug-in delay the host is to compensate, and its report through the framework's latency setter.
#pragma once

#include "framework/plugin/Plugin.h"

#include <atomic>

class IExtPDCHandler
{
public:
    // Samples at the host rate; the plug-in writes it after every processing set-up. Any thread.
    std::atomic<int> mLatencyToReport{0};

    // Hands `latency` to the framework's setter (which tells the host) once the host is identified; before that,
    // nothing. UI thread or the host's set-up thread.
    static void ApplyLatency(Plugin& plugin, int latency)
    {
        if (plugin.GetHost() != -1) plugin.SetLatency(latency);
    }

    // The idle handler's report: only when the stored value differs from the one the framework last set, so that a
    // deferred report happens once. True when it reported. UI thread.
    bool ReportIfChanged(Plugin& plugin) const
    {
        const int latency = mLatencyToReport.load(std::memory_order_relaxed);
        if (plugin.GetHost() == -1 || latency == plugin.GetLatency()) return false;
        plugin.SetLatency(latency);
        return true;
    }
};
