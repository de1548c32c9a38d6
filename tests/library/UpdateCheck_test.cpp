// The update check: reading the version page, and the transfer against a TLS server on loopback.
#include "library/ICMessageBox.h"
#include "library/UpdateCheck.h"
#include "tests/support/TestSupport.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Checks version parsing and page comparison on plain strings first, then sends the same pages
// through a real HTTPS transfer. LoopbackTlsServer runs openssl as a child process: Serve rewrites
// the file it answers with, and Settings points the check at its port and certificate. Since
// kPageCases feeds both the direct and the transferred comparison, a row added there has to hold
// for both. The last test swaps that server for a bare socket, to see the time limit end a silent
// connection.
TEST(UpdateCheck, VersionNumbers)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // The expected numbers are major * 10000 + minor * 100 + patch: 2.7.15 gives 20000 + 700 + 15
    // = 20715, and 9.99.99 lands one below 10.0.0. A leading blank and trailing text are accepted,
    // a missing part is not.
    for (const auto& c :
         {Case{"2.7.15", 20715}, Case{"10.0.0", 100000}, Case{" 9.99.99", 99999}, Case{"2.7.15 beta", 20715},
          Case{"2.7", -1}, Case{"2", -1}, Case{"a.b.c", -1}, Case{"2..1", -1}, Case{"", -1}})
        EXPECT_EQ(ParseVersionNumber(c.text), c.expected) << c.text;
    EXPECT_EQ(ParseVersionNumber(nullptr), -1);
}

namespace
{
struct PageCase
{
    const char* page;
    const char* product;
    const char* own;
    UpdateCheckResult expected;
};
// Versions compare as numbers, not as text: 2.7.9 is 20709 and so older than 20715, although "9"
// sorts after "15". A listed product with an unreadable number gives kVersionNumberError;
// kProductNotFound is kept for a page without the name.
const PageCase kPageCases[] = {
    {"PellanV2:2.7.16;", "PellanV2", "2.7.15", kUpdateAvailable},
    {"PellanV2:2.7.15;", "PellanV2", "2.7.15", kUpToDate},
    {"PellanV2:2.7.9;", "PellanV2", "2.7.15", kOlderVersionAvailable},
    {"RambethV2:10.0.0;", "RambethV2", "9.99.99", kUpdateAvailable},
    {"A:1.0.0;PellanV2 2.7.16;PellanV2:9.9.9;", "PellanV2", "2.7.15", kUpdateAvailable}, // first listing only
    {"Ostrel:2.5.12;", "Ostrelnogpu", "2.5.11", kUpdateAvailable},                       // looked up without "nogpu"
    {"RambethV2:2.3.7;", "PellanV2", "2.7.15", kProductNotFound},
    {"PellanV2:2.7.16", "PellanV2", "2.7.15", kVersionNumberError}, // no ";"
    {"PellanV2:2.7;", "PellanV2", "2.7.15", kVersionNumberError},   // one dot
    {"PellanV2:soon;", "PellanV2", "2.7.15", kVersionNumberError},
    {"PellanV2", "PellanV2", "2.7.15", kVersionNumberError}, // the page ends there
    {"", "PellanV2", "2.7.15", kProductNotFound},
};
} // namespace

TEST(UpdateCheck, PagesAnswerAsTheirFirstListingSays)
{
    for (const auto& c : kPageCases) EXPECT_EQ(CompareWithVersionPage(c.page, c.product, c.own), c.expected) << c.page;
}

TEST(UpdateCheck, NoServerMakesNoRequest)
{
    UpdateCheckSettings settings;
    settings.server.clear();
    EXPECT_EQ(CheckOnlineVersion("PellanV2", "2.7.15", settings), kServiceNotAvailable);
    EXPECT_STREQ(UpdateCheckMessage(kServiceNotAvailable), "Service not available");
}

namespace
{
// openssl's test server on a loopback port with a certificate made for this run; it serves `Page()` as the whole
// HTTP response, status line included, and rereads it for every request.
class LoopbackTlsServer
{
public:
    // When an openssl command fails, mPort stays empty and Running() returns false, so the test is
    // skipped on a machine without a usable openssl.
    LoopbackTlsServer()
    {
        const std::string dir = mFolder.Path();
        const std::string make = "cd '" + dir +
                                 "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                                 "-keyout key.pem -out cert.pem -days 1 -subj /CN=localhost "
                                 "-addext subjectAltName=IP:127.0.0.1,DNS:localhost >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        // With -HTTP the server looks up the request path below its working directory, so these
        // folders mirror the path of the URL.
        std::filesystem::create_directories(dir + "/assets/content/download");
        Serve("200 OK", "");
        const std::string log = dir + "/server.log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // File actions run in the order they are added: stdout must point to the log before stderr
        // is duplicated from it, and the log is opened before the child changes its folder.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        // Port 0 lets the kernel pick a free port, so runs side by side do not collide; the number
        // chosen has to be read from the log.
        const char* argv[] = {"openssl",  "s_server", "-accept", "127.0.0.1:0", "-cert",
                              "cert.pem", "-key",     "key.pem", "-HTTP",       nullptr};
        const int spawned = posix_spawnp(&mPid, "openssl", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
        {
            // The pid is unspecified after a failed spawn; -1 keeps the destructor from signalling
            // an unrelated process.
            mPid = -1;
            return;
        }
        // The server prints "ACCEPT 127.0.0.1:<port>" once it listens.
        for (int attempt = 0; attempt < 100 && mPort.empty(); ++attempt)
        {
            // Waits at most 100 * 50 ms = 5 s in all.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string text = ReadText(log);
            if (const auto at = text.find("ACCEPT 127.0.0.1:"); at != std::string::npos)
            {
                const auto end = text.find('\n', at);
                if (end != std::string::npos) mPort = text.substr(at + 17, end - at - 17);
            }
        }
    }
    ~LoopbackTlsServer()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGTERM);
            // Reaps the child and lets it end before mFolder is destroyed, which happens after
            // this body.
            waitpid(mPid, nullptr, 0);
        }
    }
    bool Running() const { return !mPort.empty(); }

    // `status` may carry further header lines after a "\r\n", as the redirect below does. No
    // length is sent: in HTTP/1.0 the body ends when the connection closes.
    void Serve(const std::string& status, const std::string& body) const
    {
        WriteText(mFolder.Path() + "/assets/content/download/version.html",
                  "HTTP/1.0 " + status + "\r\nContent-Type: text/plain\r\n\r\n" + body);
    }

    UpdateCheckSettings Settings() const
    {
        UpdateCheckSettings settings;
        settings.server = "https://127.0.0.1:" + mPort;
        settings.trustedCertificates = mFolder.Path() + "/cert.pem";
        settings.connectTimeoutSeconds = 5;
        settings.transferTimeoutSeconds = 5;
        return settings;
    }

private:
    ScratchFolder mFolder;
    pid_t mPid = -1;
    std::string mPort;
};
} // namespace

TEST(UpdateCheck, AgainstALoopbackTlsServer)
{
    LoopbackTlsServer server;
    if (!server.Running()) GTEST_SKIP() << "openssl could not start a test server";
    const UpdateCheckSettings settings = server.Settings();

    for (const auto& c : kPageCases)
    {
        server.Serve("200 OK", c.page);
        EXPECT_EQ(CheckOnlineVersion(c.product, c.own, settings), c.expected) << c.page;
    }
    server.Serve("200 OK", "RambethV2:2.3.7;PellanV2:2.7.16;Ostrel:2.5.11;");
    EXPECT_EQ(CheckOnlineVersion("PellanV2", "2.7.15", settings), kUpdateAvailable);
    EXPECT_EQ(CheckOnlineVersion("Ostrelnogpu", "2.5.11", settings), kUpToDate);
    ICMessageBox box;
    EXPECT_TRUE(ShowUpdateCheckResult(box, "PellanV2", "2.7.15", settings));
    std::string title, text;
    ASSERT_TRUE(box.TakeMessage(title, text));
    EXPECT_EQ(title, "Check for update");
    EXPECT_EQ(text, "Plugin update is available");

    // Transfer failures are all "service not available".
    UpdateCheckSettings untrusted = settings;
    untrusted.trustedCertificates.clear(); // the system's store does not know this certificate
    EXPECT_EQ(CheckOnlineVersion("PellanV2", "2.7.15", untrusted), kServiceNotAvailable);
    UpdateCheckSettings plain = settings;
    // The last colon is the one before the port, so the same server is now asked without TLS.
    plain.server = "http://127.0.0.1:" + settings.server.substr(settings.server.rfind(':') + 1);
    EXPECT_EQ(CheckOnlineVersion("PellanV2", "2.7.15", plain), kServiceNotAvailable);
    UpdateCheckSettings small = settings;
    small.maxPageBytes = 100;
    // Only the size is at fault: 200 + 16 = 216 bytes against a limit of 100. A page cut off at
    // the limit would hold blanks alone and give kProductNotFound instead.
    server.Serve("200 OK", std::string(200, ' ') + "PellanV2:2.7.16;");
    EXPECT_EQ(CheckOnlineVersion("PellanV2", "2.7.15", small), kServiceNotAvailable);
    // The body still lists a newer version, so the status alone has to turn the answer down; the
    // same goes for the redirect.
    server.Serve("404 Not Found", "PellanV2:2.7.16;");
    EXPECT_EQ(CheckOnlineVersion("PellanV2", "2.7.15", settings), kServiceNotAvailable);
    server.Serve("302 Found\r\nLocation: https://127.0.0.1:1/", "PellanV2:2.7.16;");
    EXPECT_EQ(CheckOnlineVersion("PellanV2", "2.7.15", settings), kServiceNotAvailable);
}

TEST(UpdateCheck, AServerThatNeverAnswersEndsAtTheTransferLimit)
{
    // A listening socket that never accepts: the connection is made, the TLS handshake never completes.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t length = sizeof address;
    // sin_port was left at 0, so bind chose a free port; it is read back here in network byte
    // order, hence ntohs below.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    UpdateCheckSettings settings;
    settings.server = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    settings.transferTimeoutSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CheckOnlineVersion("PellanV2", "2.7.15", settings), kServiceNotAvailable);
    // Well above the 1 s limit, so a slow machine passes while a check that hangs does not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    close(listener);
}
