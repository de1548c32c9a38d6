// Asks the maker's web server whether a newer version of the plug-in exists.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

// The answer of a check.
enum UpdateCheckResult
{
    kServiceNotAvailable = 0, // no server set, no connection, an HTTP error, a transfer over its limits
    kProductNotFound = 1,
    kVersionNumberError = 2, // no ";" after the name, or a version that is not three dotted numbers
    kUpToDate = 3,
    kUpdateAvailable = 4,
    kOlderVersionAvailable = 5,
};

// The server the build was configured with; empty when none.
const char* BuiltInUpdateServer();

struct UpdateCheckSettings
{
    // "https://host[:port]" of the version page's server; empty makes no request. The build sets it.
    std::string server = BuiltInUpdateServer();
    // A certificate file to trust instead of the system's store (a test's own server); empty: the system's store.
    std::string trustedCertificates;
    long connectTimeoutSeconds = 25;
    // The whole transfer, as the check blocks the editor while it runs.
    long transferTimeoutSeconds = 30;
    std::size_t maxPageBytes = 1 << 20;
};

inline constexpr const char* kVersionPagePath = "/assets/content/download/version.html";

// major * 10000 + minor * 100 + patch of "major.minor.patch" (each number may have blanks and a sign before it and
// anything after it); -1 when it is not three such numbers.
int ParseVersionNumber(const char* text);

// The result for a version page: the product (a name ending in "nogpu" is looked up without it) is found at its first
// occurrence, one separator character is skipped, and the version up to the next ";" is compared with `ownVersion`.
UpdateCheckResult CompareWithVersionPage(const std::string& page, const char* productName, const char* ownVersion);

// One blocking HTTPS request, certificates verified, https only, no redirects. UI thread; it blocks the editor for at
// most the transfer time-out.
UpdateCheckResult CheckOnlineVersion(const char* productName, const char* ownVersion,
                                     const UpdateCheckSettings& settings = {});

// The message shown for a result: "Plugin update is available" and so on.
const char* UpdateCheckMessage(int result);

class ICMessageBox;
// Runs the check and posts its message under the title "Check for update"; true when an update is available.
bool ShowUpdateCheckResult(ICMessageBox& messages, const char* productName, const char* ownVersion,
                           const UpdateCheckSettings& settings = {});

// Shared by every instance in the process. Any thread.
struct UpdateCheckFlags
{
    // The last check found a newer version: the update indicator lights.
    std::atomic<bool> updateAvailable{false};
    // The automatic check runs once per process: the first caller gets true.
    bool ClaimAutomaticCheck() { return !automaticCheckDone.exchange(true); }
    std::atomic<bool> automaticCheckDone{false};
};
UpdateCheckFlags& ProcessUpdateFlags();
