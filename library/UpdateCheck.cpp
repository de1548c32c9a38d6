// libcurl transfer of the version page and the comparison.
#include "library/UpdateCheck.h"

#include "library/ICMessageBox.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <curl/curl.h>
#include <string_view>

namespace
{
// Downloads a version page over HTTPS, looks up the product in it and turns the version comparison
// into a result code and a message. Control runs from ShowUpdateCheckResult through
// CheckOnlineVersion, which brackets the transfer with libcurl's global setup and cleanup, to
// CompareWithVersionPage, which works on text alone and needs no network. The page is examined
// only after a complete transfer with status 200; every earlier failure becomes
// kServiceNotAvailable.
constexpr std::size_t kMaxNameChars = 255;
constexpr std::size_t kMaxVersionChars = 2047;
constexpr std::string_view kNameSuffixDropped = "nogpu";

// A decimal integer after optional blanks and a sign; anything after its digits is ignored.
bool ReadInteger(std::string_view text, long& value)
{
    // std::from_chars skips no blanks and accepts no plus sign, so both are consumed by hand
    // before it runs.
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    long magnitude = 0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), magnitude);
    // Covers both a missing number and one too large for long; `value` is then left untouched.
    if (result.ec != std::errc()) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

// Carries the target string and its limit through libcurl's untyped user pointer. The string is
// borrowed, and the object must outlive curl_easy_perform.
struct Transfer
{
    std::string* body;
    std::size_t limit;
};

// libcurl's write callback: a page past the limit ends the transfer with an error.
size_t AppendToStringCallback(char* data, size_t size, size_t count, void* userData)
{
    auto& transfer = *static_cast<Transfer*>(userData);
    const size_t bytes = size * count;
    // Any return other than the offered byte count makes libcurl abort. With a limit of 1048576
    // and 1048000 bytes stored, a block of 576 still fits and one of 577 ends the transfer.
    if (transfer.body->size() + bytes > transfer.limit) return 0;
    transfer.body->append(data, bytes);
    return bytes;
}

// The request itself; false on every failure.
bool FetchVersionPage(const UpdateCheckSettings& settings, std::string& body)
{
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    Transfer transfer{&body, settings.maxPageBytes};
    const std::string url = settings.server + kVersionPagePath;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.trustedCertificates.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, settings.trustedCertificates.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, settings.transferTimeoutSeconds);
    // This refuses a page by its announced length; the write callback enforces the same limit when
    // the server announces none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxPageBytes));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L); // an HTTP status of 400 or more fails the transfer
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);    // the host owns the signals
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendToStringCallback);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    // The status has to be read before the cleanup destroys the handle; it stays 0 when no
    // response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    constexpr long kOk = 200;
    // CURLE_OK alone is not enough: a redirect such as 302 is not followed and lies below the 400
    // that fails a transfer, so the status check rejects it.
    return result == CURLE_OK && status == kOk;
}
} // namespace

const char* BuiltInUpdateServer()
{
    return PLUGINS_UPDATE_SERVER;
}

int ParseVersionNumber(const char* text)
{
    if (!text) return -1;
    const std::string_view whole = std::string_view(text).substr(0, kMaxNameChars);
    const auto firstDot = whole.find('.');
    if (firstDot == std::string_view::npos) return -1;
    const auto secondDot = whole.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos) return -1;
    long major = 0, minor = 0, patch = 0;
    if (!ReadInteger(whole.substr(0, firstDot), major) ||
        !ReadInteger(whole.substr(firstDot + 1, secondDot - firstDot - 1), minor) ||
        !ReadInteger(whole.substr(secondDot + 1), patch))
        return -1;
    constexpr long kLargest = 100000;
    // The bound keeps the result within a 32-bit int: three parts of 99999 add up to 1000089899.
    if (major < 0 || minor < 0 || patch < 0 || major >= kLargest || minor >= kLargest || patch >= kLargest) return -1;
    // For example, "2.1.5" becomes 20000 + 100 + 5 = 20105.
    return static_cast<int>(major * 10000 + minor * 100 + patch);
}

UpdateCheckResult CompareWithVersionPage(const std::string& page, const char* productName, const char* ownVersion)
{
    std::string name = std::string(productName ? productName : "").substr(0, kMaxNameChars);
    if (name.ends_with(kNameSuffixDropped)) name.resize(name.size() - kNameSuffixDropped.size());
    // An empty name, from a null pointer or from dropping the suffix, must not reach find, which
    // would match it at position 0.
    const auto found = name.empty() ? std::string::npos : page.find(name);
    if (found == std::string::npos) return kProductNotFound;
    // For the name "Foo" and the page "Foo 1.2.3;", found is 0 and the version starts at 4, so the
    // text before the semicolon is "1.2.3", or 10203.
    const std::size_t versionStart = found + name.size() + 1; // past the separator, whatever it is
    // substr throws for a start beyond the end. A start equal to the size is allowed and yields an
    // empty text, which then fails for want of a semicolon.
    if (versionStart > page.size()) return kVersionNumberError;
    const std::string rest = page.substr(versionStart, kMaxVersionChars);
    const auto end = rest.find(';');
    if (end == std::string::npos) return kVersionNumberError;
    const int theirs = ParseVersionNumber(rest.substr(0, end).c_str());
    const int ours = ParseVersionNumber(ownVersion);
    if (theirs < 0 || ours < 0) return kVersionNumberError;
    if (theirs == ours) return kUpToDate;
    return theirs > ours ? kUpdateAvailable : kOlderVersionAvailable;
}

UpdateCheckResult CheckOnlineVersion(const char* productName, const char* ownVersion,
                                     const UpdateCheckSettings& settings)
{
    if (settings.server.empty()) return kServiceNotAvailable;
    // Reference-counted by libcurl, so a host that uses it too keeps its own initialisation.
    if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) return kServiceNotAvailable;
    std::string page;
    const bool fetched = FetchVersionPage(settings, page);
    // Balances the successful global init on both outcomes, and runs after FetchVersionPage has
    // released its own handle.
    curl_global_cleanup();
    return fetched ? CompareWithVersionPage(page, productName, ownVersion) : kServiceNotAvailable;
}

const char* UpdateCheckMessage(int result)
{
    switch (result)
    {
    case kProductNotFound:
        return "Product not found in database";
    case kVersionNumberError:
        return "Product version number error";
    case kUpToDate:
        return "Plugin is up to date";
    case kUpdateAvailable:
        return "Plugin update is available";
    case kOlderVersionAvailable:
        return "Older plugin version available";
    // Takes kServiceNotAvailable as well as integers outside the enumeration.
    default:
        return "Service not available";
    }
}

bool ShowUpdateCheckResult(ICMessageBox& messages, const char* productName, const char* ownVersion,
                           const UpdateCheckSettings& settings)
{
    const UpdateCheckResult result = CheckOnlineVersion(productName, ownVersion, settings);
    messages.SetMessage("Check for update", UpdateCheckMessage(result));
    return result == kUpdateAvailable;
}

UpdateCheckFlags& ProcessUpdateFlags()
{
    // A function-local static is constructed once, on the first call, even when several threads
    // arrive together.
    static UpdateCheckFlags flags;
    return flags;
}
