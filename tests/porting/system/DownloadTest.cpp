// URL downloads and internet checks against a python web server on 127.0.0.1 (started by the
// test on a free port and stopped at its end): whole and resumed files, the low-speed limit, the
// size limit, certificate verification, and the checks that report what they measured.
#include "porting/system/zaz_download.h"

#include "NetworkTestSupport.h"
#include "PortingTestSupport.h"
#include "porting/system/zaz_download_private.h"
#include "porting/system/zaz_filesystem.h"
#include "profile/ProfileAccessors.h"

#include <chrono>
#include <fstream>

namespace {

std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

class DownloadTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        makeFolder("/www");
        makeFolder("/down");
        m_file = pattern(300000);
        writeFile("/www/file.bin", m_file);
        writeFile("/www/1mb.bin", pattern(1048576));
        ZAZ_DownloadLimit(0);
        ZAZ_DownloadSetCABundle(nullptr);
        ASSERT_TRUE(m_server.start("http_peer.py", {"--root", path("/www"), "--log", path("/requests.log")}));
    }

    void TearDown() override {
        m_server.stop();
        ZAZ_DownloadLimit(0);
        ZAZ_DownloadSetCABundle(nullptr);
        ZAZ_DownloadSetLowSpeedLimit(10, 35);
        zaz_internet_set_portal(nullptr);
        Profile_SetCustomerName("");
        PortingRootTest::TearDown();
    }

    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(m_server.port()) + "/" + name;
    }

    int download(const std::string& from, const std::string& to, int resume = 0,
                 ZAZ_DownloadProgress progress = nullptr, void* data = nullptr) {
        ZAZ_DownloadRecord* record = ZAZ_DownloadInitialise(from.c_str(), path(to).c_str(), nullptr, nullptr, resume,
                                                            progress, data, nullptr);
        return record != nullptr ? ZAZ_DownloadStart(record) : -1;
    }

    std::string requests() const { return readFile("/requests.log"); }

    PeerProcess m_server;
    std::string m_file;
};

struct Progress {
    int calls = 0;
    double written = 0;
    ZAZ_DownloadRecord* record = nullptr;
};

void countProgress(ZAZ_DownloadRecord* record, void* data, double written, double) {
    Progress* progress = static_cast<Progress*>(data);
    ++progress->calls;
    progress->written = written;
    progress->record = record;
}

TEST_F(DownloadTest, WholeFileArrivesWithProgress) {
    Progress progress;
    EXPECT_EQ(1, download(url("file.bin"), "/down/file.bin", 0, countProgress, &progress));
    EXPECT_TRUE(readFile("/down/file.bin") == m_file);
    EXPECT_GT(progress.calls, 0);
    EXPECT_EQ(300000.0, progress.written);
    EXPECT_NE(nullptr, progress.record);

    // An error page is no file.
    EXPECT_EQ(0, download(url("missing.bin"), "/down/missing.bin"));
    EXPECT_FALSE(exists("/down/missing.bin"));
    EXPECT_EQ(nullptr, ZAZ_DownloadInitialise(nullptr, "x", nullptr, nullptr, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, ZAZ_DownloadInitialise("http://x/", nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, ZAZ_DownloadStart(nullptr));
}

// Only http, https and ftp are fetched: a file: URL, or a redirect to one, fetches nothing. A
// destination that does not translate is refused, never taken as a path of its own.
TEST_F(DownloadTest, OtherProtocolsAndBadDestinationsAreRefused) {
    writeFile("/etc/hostname", "box-name\n");
    std::string local = "file://" + path("/etc/hostname");
    EXPECT_EQ(0, download(local, "/down/hostname"));
    EXPECT_FALSE(exists("/down/hostname"));
    EXPECT_EQ(0, download(url("redirect?" + local), "/down/redirected"));
    EXPECT_FALSE(exists("/down/redirected"));
    EXPECT_EQ(0, ZAZ_CheckInternetConnection(local.c_str()));
    EXPECT_EQ(0, ZAZ_CheckInternetConnection(url("redirect?" + local).c_str()));
    // A redirect to another http URL is followed.
    EXPECT_EQ(1, download(url("redirect?" + url("file.bin")), "/down/followed.bin"));
    EXPECT_TRUE(readFile("/down/followed.bin") == m_file);

    for (const char* destination : {"0,a:/../../down/escaped.bin", "0,a:/file.bin", "3,a:"}) {
        EXPECT_EQ(nullptr, ZAZ_DownloadInitialise(url("file.bin").c_str(), destination, nullptr, nullptr, 0, nullptr,
                                                  nullptr, nullptr))
            << destination;
    }
    EXPECT_FALSE(exists("/down/escaped.bin"));
}

// A resumed download asks for the rest of the file and appends it; without resume the file is
// fetched whole again.
TEST_F(DownloadTest, ResumedDownloadFetchesTheRest) {
    writeFile("/down/file.bin", m_file.substr(0, 100000));
    EXPECT_EQ(1, download(url("file.bin"), "/down/file.bin", 1));
    EXPECT_TRUE(readFile("/down/file.bin") == m_file);
    EXPECT_NE(std::string::npos, requests().find("\"range\": \"bytes=100000-\""));

    writeFile("/down/file.bin", std::string(5000, 'x'));
    EXPECT_EQ(1, download(url("file.bin"), "/down/file.bin", 0));
    EXPECT_TRUE(readFile("/down/file.bin") == m_file);

    // Resume of a missing file fetches it whole.
    EXPECT_EQ(1, download(url("file.bin"), "/down/new.bin", 1));
    EXPECT_TRUE(readFile("/down/new.bin") == m_file);
}

TEST_F(DownloadTest, StalledServerHitsTheLowSpeedLimit) {
    ZAZ_DownloadSetLowSpeedLimit(10, 2);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, download(url("slow/file.bin"), "/down/slow.bin"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// Files larger than the limit are refused, whether the server announces the size or not, and
// leave nothing behind.
TEST_F(DownloadTest, SizeLimitRefusesLargerFiles) {
    ZAZ_DownloadLimit(100000);
    EXPECT_EQ(0, download(url("file.bin"), "/down/file.bin"));
    EXPECT_FALSE(exists("/down/file.bin"));
    EXPECT_EQ(0, download(url("chunked/file.bin"), "/down/chunked.bin"));
    EXPECT_FALSE(exists("/down/chunked.bin"));

    // The limit counts the part already there.
    writeFile("/down/resumed.bin", m_file.substr(0, 250000));
    ZAZ_DownloadLimit(280000);
    EXPECT_EQ(0, download(url("file.bin"), "/down/resumed.bin", 1));

    ZAZ_DownloadLimit(ZAZ_DOWNLOAD_DEFAULT_LIMIT + 1);  // above the largest limit: ignored
    EXPECT_EQ(0, download(url("chunked/file.bin"), "/down/chunked.bin"));
    ZAZ_DownloadLimit(300000);
    EXPECT_EQ(1, download(url("chunked/file.bin"), "/down/chunked.bin"));
    EXPECT_TRUE(readFile("/down/chunked.bin") == m_file);
    ZAZ_DownloadLimit(-1);  // back to 100 MiB
    EXPECT_EQ(1, download(url("file.bin"), "/down/file.bin"));
}

// A server with a self-signed certificate is refused unless its CA is the configured bundle.
TEST_F(DownloadTest, SecureServerIsVerifiedAgainstTheCaBundle) {
    std::string cert = path("/etc/ssl/quolt-test-ca.pem");
    std::string key = path("/server-key.pem");
    makeFolder("/etc/ssl");
    std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                          "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert +
                          "' >/dev/null 2>&1";
    ASSERT_EQ(0, system(command.c_str()));
    PeerProcess secure;
    ASSERT_TRUE(secure.start("http_peer.py", {"--root", path("/www"), "--log", path("/secure.log"), "--cert", cert,
                                              "--key", key}));
    std::string address = "https://127.0.0.1:" + std::to_string(secure.port()) + "/file.bin";

    EXPECT_EQ(0, download(address, "/down/secure.bin"));
    EXPECT_FALSE(exists("/down/secure.bin"));
    EXPECT_EQ(0, ZAZ_CheckInternetConnection(address.c_str()));

    ZAZ_DownloadSetCABundle("/etc/ssl/quolt-test-ca.pem");
    EXPECT_EQ(1, download(address, "/down/secure.bin"));
    EXPECT_TRUE(readFile("/down/secure.bin") == m_file);
    EXPECT_EQ(1, ZAZ_CheckInternetConnection(address.c_str()));

    // The name must match too: "localhost" is not in the certificate.
    std::string byName = "https://localhost:" + std::to_string(secure.port()) + "/file.bin";
    EXPECT_EQ(0, download(byName, "/down/by-name.bin"));
    secure.stop();
}

TEST_F(DownloadTest, SpeedTestReportsTheMeasuredSpeed) {
    int speed = ZAZ_InternetDoSpeedTest(url("1mb.bin").c_str());
    EXPECT_TRUE(speed > 0 || speed == -1) << speed;
    EXPECT_FALSE(exists("/root/rootfs_frequent_rw/browser/1mb.txt"));

    // About 400 KiB/s: the speed reported is what arrived over the time it took.
    testing::internal::CaptureStdout();
    speed = ZAZ_InternetDoSpeedTest(url("throttle/400000/1mb.bin").c_str());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("1048576 bytes retrieved\n"));
    EXPECT_GT(speed, 0);
    EXPECT_LE(speed, 400000 * 8 / 1000 * 2);
    EXPECT_EQ(0, ZAZ_InternetDoSpeedTest(url("missing.bin").c_str()));
}

// The internet monitor's forms: its user agent is sent, and its time-out bounds the wait.
TEST_F(DownloadTest, ChecksWithATimeOutAndAUserAgent) {
    EXPECT_EQ(1, ZAZ_CheckInternetConnection(url("file.bin").c_str(), 15, "Agent/1.0 (check)"));
    EXPECT_GT(ZAZ_InternetDoSpeedTest(url("1mb.bin").c_str(), 15, "Agent/1.0 (speed)"), -2);
    std::string log = readFile("/requests.log");
    EXPECT_NE(std::string::npos, log.find("\"agent\": \"Agent/1.0 (check)\"")) << log;
    EXPECT_NE(std::string::npos, log.find("\"agent\": \"Agent/1.0 (speed)\"")) << log;
    // A server that sends its headers and then nothing: the check has its answer, the speed
    // test gives up after its time-out (the server holds the body for a minute).
    auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(1, ZAZ_CheckInternetConnection(url("slow/file.bin").c_str(), 1, nullptr));
    EXPECT_EQ(0, ZAZ_InternetDoSpeedTest(url("slow/file.bin").c_str(), 1, nullptr));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
}

// On a PC the portal service may be named in the root folder; a test's own setting comes first.
TEST_F(DownloadTest, ThePortalMayBeNamedInTheRootFolder) {
    writeFile("/sys/quolt/net/portal", "http://127.0.0.1:" + std::to_string(m_server.port()) + "\n");
    EXPECT_EQ("http://127.0.0.1:" + std::to_string(m_server.port()), zaz_internet_portal());
    EXPECT_EQ(1, ZAZ_CheckInternetConnection(nullptr));
    writeFile("/sys/quolt/net/portal", "file:///etc/passwd\n");
    EXPECT_EQ("http://portal.quolt-tv.com", zaz_internet_portal());
    zaz_internet_set_portal("http://10.0.0.1");
    EXPECT_EQ("http://10.0.0.1", zaz_internet_portal());
}

TEST_F(DownloadTest, SpeedIsBytesOverTimeWhateverTheTime) {
    struct Case {
        uint64_t bytes;
        uint32_t ms;
        int kbits;
    };
    const Case cases[] = {{1048576, 500, 16776}, {1048576, 20000, 416}, {1048576, 10001, 832},
                          {1048576, 0, -1}, {500000, 1000, 4000}};
    for (const Case& c : cases) EXPECT_EQ(c.kbits, zaz_download_speed_kbits(c.bytes, c.ms)) << c.ms;
}

TEST_F(DownloadTest, InternetCheckReportsWhetherTheServerAnswered) {
    EXPECT_EQ(1, ZAZ_CheckInternetConnection(url("").c_str()));
    EXPECT_EQ(1, ZAZ_CheckInternetConnection(url("missing.bin").c_str()));  // an answer all the same
    zaz_internet_set_portal(("http://127.0.0.1:" + std::to_string(m_server.port())).c_str());
    EXPECT_EQ(1, ZAZ_CheckInternetConnection(nullptr));
    int port = m_server.port();
    m_server.stop();
    EXPECT_EQ(0, ZAZ_CheckInternetConnection(("http://127.0.0.1:" + std::to_string(port) + "/").c_str()));
}

// The ping script gets the host as one argument, whatever it holds.
TEST_F(DownloadTest, PingRunsTheScriptWithArguments) {
    writeFile("/sys/quolt/net/reachable", "192.0.2.7\n");
    EXPECT_EQ(0, ZAZ_InternetPing("192.0.2.7", 3));
    std::string hostile = "192.0.2.7; touch " + path("/pinged");
    EXPECT_NE(0, ZAZ_InternetPing(hostile.c_str(), 1));
    EXPECT_FALSE(exists("/pinged"));
    std::vector<std::string> calls = toolCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("iceinternetping 192.0.2.7 3", calls[0]);
    EXPECT_EQ("iceinternetping '192.0.2.7; touch <root>/pinged' 1", calls[1]);
}

TEST_F(DownloadTest, ConnectivityReportNamesTheReceiver) {
    zaz_internet_set_portal(("http://127.0.0.1:" + std::to_string(m_server.port())).c_str());
    testing::internal::CaptureStdout();
    ZAZ_InternetPostConnectivityLog();
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("ZAZ_DiagnosticGetMacAddress returned null"));
    EXPECT_EQ("", requests());

    writeFile("/sys/class/net/eth0/address", "02:00:0a:51:00:01\n");
    Profile_SetCustomerName("quolt");
    ZAZ_InternetPostConnectivityLog();
    EXPECT_EQ("{\"method\": \"POST\", \"path\": \"/tvservice.aspx\", \"agent\": "
              "\"INTRO (QUOLT;QLTBX;297;kt41;02:00:0a:51:00:01) OUTRO\", \"range\": null, "
              "\"body\": \"02:00:0a:51:00:01\"}\n",
              requests());
}

TEST_F(DownloadTest, ClockOffsetComesFromNtpdate) {
    EXPECT_EQ(0, ZAZ_InternetGetTimeOffset());  // no server answers
    struct Case {
        const char* offset;
        int seconds;
    };
    const Case cases[] = {{"-12.75", -12}, {"3600.4", 3600}, {"0.000123", 0}};
    for (const Case& c : cases) {
        writeFile("/sys/quolt/net/ntp-offset", std::string(c.offset) + "\n");
        EXPECT_EQ(c.seconds, ZAZ_InternetGetTimeOffset()) << c.offset;
    }
    EXPECT_NE(std::string::npos, readFile("/tmp/ntpdate_result.txt").find("ntpdate["));
    EXPECT_EQ("ntpdate -q pool.ntp.org", toolCalls().back());
}

TEST_F(DownloadTest, FixedAnswers) {
    EXPECT_EQ(0, ZAZ_IsStartUrlValid());
    EXPECT_EQ(0, ZAZ_UpdateProfileFiles());
    EXPECT_EQ(0, ZAZ_IsIPTVEnabled());
    ZAZ_InternetPostChannelInfoLog();
    ZAZ_InternetPostPortalUrlLog();
    ZAZ_InternetPostExtendedTvLog();
    EXPECT_EQ("", requests());
}

}  // namespace

namespace {

// The browser plug-ins find these four by their plain C names.
TEST(BrowserPluginLinkage, FunctionsCarryCNames) {
    std::string command = std::string("nm -g --defined-only '") + QUOLT_BINARY_DIR +
                          "/porting/system/libporting_system.a' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string symbols;
    char line[512];
    while (fgets(line, sizeof line, pipe) != nullptr) symbols += line;
    pclose(pipe);
    if (symbols.empty()) GTEST_SKIP() << "nm cannot list the library";
    for (const char* name : {"ZAZ_DownloadInitialise", "ZAZ_DownloadStart", "ZAZ_SoftwareVersion",
                             "ZAZ_SoftwareMinorVersion"}) {
        EXPECT_NE(std::string::npos, symbols.find(std::string(" T ") + name + "\n")) << name;
    }
}

}  // namespace
