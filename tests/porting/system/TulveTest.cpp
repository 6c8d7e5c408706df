// The internet software download: update servers of the software profile, files fetched by FTP
// from a pyftpdlib server on 127.0.0.1 with credentials, stop requests, and remote paths kept
// inside the download folder.
#include "porting/system/zaz_tulve.h"

#include "NetworkTestSupport.h"
#include "PortingTestSupport.h"
#include "porting/system/zaz_download.h"
#include "porting/system/zaz_filesystem.h"

#include <chrono>
#include <thread>

namespace {

const char kUser[] = "update";
const char kPassword[] = "Pw-7f3b9c";

std::string bytes(size_t size, unsigned seed) {
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 131 + seed) % 251);
    return text;
}

class TulveTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        zaz_fs_set_initialised(true);
        zaz_tulve_reset();
        m_image = bytes(200000, 7);
        writeFile("/ftp/quolt_box/ping.me", "pong\n");
        writeFile("/ftp/quolt_box/images/update.bin", m_image);
        writeFile("/ftp/quolt_box/images/big.bin", bytes(4 * 1024 * 1024, 3));
        writeFile("/ftp/quolt_box_007/ping.me", "pong 7\n");
        m_profile.builder().setText("Oad/DcfName", "Name", "quolt_box.dcf");
        m_profile.builder().setText("Oad/Oui", "Id", "0009E5");
    }

    void TearDown() override {
        m_server.stop();
        ZAZ_DownloadLimit(0);
        ZAZ_DownloadSetLowSpeedLimit(10, 35);
        zaz_tulve_reset();
        zaz_fs_set_initialised(false);
        SoftwareProfile::detach();
        PortingRootTest::TearDown();
    }

    // Starts the FTP server (at about rate bytes per second when given) and lists it as update
    // server 1 of the software profile, with server 0 a secure FTP server that is not used.
    void startServer(int rate = 0, const char* password = kPassword) {
        std::vector<std::string> arguments = {"--root", path("/ftp"), "--user", kUser, "--password", kPassword};
        if (rate > 0) arguments.insert(arguments.end(), {"--rate", std::to_string(rate)});
        ASSERT_TRUE(m_server.start("ftp_peer.py", arguments));
        std::string address = "127.0.0.1:" + std::to_string(m_server.port());
        ProfileImageBuilder& b = m_profile.builder();
        b.setText("Oad/WebDownloadDetails", "ServerType1", "SERVER_FTP_SECURE_TYPE");
        b.setText("Oad/WebDownloadDetails", "Address1", address);
        b.setText("Oad/WebDownloadDetails", "UserName1", kUser);
        b.setText("Oad/WebDownloadDetails", "Password1", kPassword);
        b.setText("Oad/WebDownloadDetails", "ServerType2", "SERVER_FTP_BASIC_TYPE");
        b.setText("Oad/WebDownloadDetails", "Address2", address);
        b.setText("Oad/WebDownloadDetails", "UserName2", kUser);
        b.setText("Oad/WebDownloadDetails", "Password2", password);
        m_profile.attach();
    }

    PeerProcess m_server;
    SoftwareProfile m_profile;
    std::string m_image;
};

TEST_F(TulveTest, ServersAreCountedUpToTheFirstWithoutAddress) {
    m_profile.attach();
    EXPECT_EQ(0, ZAZ_TulveGetRegisteredUpdateServerCount());
    for (int n = 1; n <= 3; ++n) {
        m_profile.builder().setText("Oad/WebDownloadDetails", "Address" + std::to_string(n), "192.0.2." + std::to_string(n));
    }
    m_profile.builder().setText("Oad/WebDownloadDetails", "Address5", "192.0.2.5");
    m_profile.attach();
    EXPECT_EQ(3, ZAZ_TulveGetRegisteredUpdateServerCount());
    for (int n = 1; n <= 100; ++n) {
        m_profile.builder().setText("Oad/WebDownloadDetails", "Address" + std::to_string(n), "192.0.2.1");
    }
    m_profile.attach();
    EXPECT_EQ(-1, ZAZ_TulveGetRegisteredUpdateServerCount());
}

TEST_F(TulveTest, DownloadsWithCredentialsIntoTheDownloadFolder) {
    startServer();
    if (HasFatalFailure()) return;
    EXPECT_EQ(1, ZAZ_TulveCheckServerConnection(1, 0));
    EXPECT_EQ("pong\n", readFile("/root/tulve/ping.me"));
    EXPECT_TRUE(exists("/root/tulve/0009E5/images"));
    EXPECT_EQ(0, ZAZ_TulveCheckServerConnection(0, 0));  // a secure FTP server is not used

    int status = -1;
    char local[ZAZ_TULVE_PATH_SIZE + 256] = {};
    EXPECT_EQ(0, ZAZ_TulveDownload(1, "/images/update.bin", &status, local, sizeof local));
    EXPECT_EQ(0, status);
    EXPECT_EQ(path("/root/tulve/images/update.bin"), local);
    EXPECT_TRUE(readFile("/root/tulve/images/update.bin") == m_image);
    EXPECT_EQ(-1, ZAZ_TulveGetActiveDownloadFileSize());
    EXPECT_EQ(0, ZAZ_TulveIsDownloadActive());

    // Reading back from the active download file.
    std::string piece(16, '\0');
    EXPECT_EQ(1, ZAZ_TulveReadBytesFromRam(&piece[0], 16, 100000));
    EXPECT_EQ(m_image.substr(100000, 16), piece);
    EXPECT_EQ(0, ZAZ_TulveReadBytesFromRam(&piece[0], 16, 199990));

    EXPECT_EQ(1, ZAZ_TulveDownload(1, "/images/missing.bin", &status, nullptr, 0));
    EXPECT_EQ(1, status);
    EXPECT_EQ(1, ZAZ_TulveDownload(0, "/images/update.bin", &status, nullptr, 0));
    EXPECT_EQ(1, ZAZ_TulveDeleteDownloadedFile(local));
    EXPECT_FALSE(exists("/root/tulve/images/update.bin"));
    EXPECT_EQ(1, ZAZ_TulveDeleteDownloadedFile(local));  // gone already
}

TEST_F(TulveTest, WrongPasswordFailsAndNoPasswordIsPrinted) {
    startServer(0, "not-the-password");
    if (HasFatalFailure()) return;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, ZAZ_TulveCheckServerConnection(1, 0));
    EXPECT_EQ(1, ZAZ_TulveDownload(1, "/images/update.bin", nullptr, nullptr, 0));
    EXPECT_EQ(1, ZAZ_TulveDownload(1, "/../images/update.bin", nullptr, nullptr, 0));
    std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string::npos, printed.find("not-the-password"));
    EXPECT_EQ(std::string::npos, printed.find(kPassword));
}

// The directory postfix picks the update folder "<DCF name>_<3 digits>".
TEST_F(TulveTest, PostfixSelectsTheUpdateFolder) {
    startServer();
    if (HasFatalFailure()) return;
    EXPECT_EQ(1, ZAZ_TulveCheckServerConnection(1, 7));
    EXPECT_EQ("pong 7\n", readFile("/root/tulve/ping.me"));
    EXPECT_EQ(1, ZAZ_TulveDownload(1, "/images/update.bin", nullptr, nullptr, 0));  // not in quolt_box_007
    EXPECT_EQ(0, ZAZ_TulveCheckServerConnection(1, 999));
    EXPECT_EQ(1, ZAZ_TulveCheckServerConnection(1, 0));
    EXPECT_EQ("pong\n", readFile("/root/tulve/ping.me"));
}

TEST_F(TulveTest, StopRequestEndsTheTransfer) {
    startServer(256 * 1024);  // the 4 MiB file takes about 16 s
    if (HasFatalFailure()) return;
    int result = -1;
    std::thread transfer([&] { result = ZAZ_TulveDownload(1, "/images/big.bin", nullptr, nullptr, 0); });
    bool seen = false;
    for (int i = 0; i < 6000 && !seen; ++i) {
        seen = ZAZ_TulveIsDownloadActive() == 1 && ZAZ_TulveGetActiveDownloadFileSize() > 0;
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(seen);
    ZAZ_TulveStopActiveDownloadAction();
    transfer.join();
    EXPECT_EQ(1, result);
    // The transfer ended part way: the file holds less than the server's (a stop seen only at the
    // end would leave it whole, however long a loaded machine took).
    EXPECT_LT(readFile("/root/tulve/images/big.bin").size(), size_t(4 * 1024 * 1024));
    EXPECT_EQ(0, ZAZ_TulveIsDownloadActive());

    // The stop request was used up: the next transfer runs.
    EXPECT_EQ(0, ZAZ_TulveDownload(1, "/images/update.bin", nullptr, nullptr, 0));
}

// The software download keeps to the limits of every download: a file over the size limit is
// refused and leaves nothing, and a server slower than the low-speed limit is given up.
TEST_F(TulveTest, DownloadLimitsApplyToTheSoftwareDownload) {
    startServer();
    if (HasFatalFailure()) return;
    ZAZ_DownloadLimit(100000);
    testing::internal::CaptureStdout();
    EXPECT_EQ(1, ZAZ_TulveDownload(1, "/images/update.bin", nullptr, nullptr, 0));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("larger than the download size limit"));
    EXPECT_FALSE(exists("/root/tulve/images/update.bin"));
    ZAZ_DownloadLimit(0);
    EXPECT_EQ(0, ZAZ_TulveDownload(1, "/images/update.bin", nullptr, nullptr, 0));
    EXPECT_TRUE(readFile("/root/tulve/images/update.bin") == m_image);
}

TEST_F(TulveTest, SlowServerHitsTheLowSpeedLimit) {
    startServer(8000);  // the 200 kB image would take 25 s
    if (HasFatalFailure()) return;
    ZAZ_DownloadSetLowSpeedLimit(100000, 1);
    EXPECT_EQ(1, ZAZ_TulveDownload(1, "/images/update.bin", nullptr, nullptr, 0));
}

// A remote path names a file below "/root/tulve"; one that leaves it is refused.
TEST_F(TulveTest, RemotePathsStayInsideTheDownloadFolder) {
    struct Case {
        const char* remote;
        const char* folder;
        const char* file;
    };
    const Case cases[] = {
        {"/images/a.bin", "/root/tulve/images/", "/root/tulve/images/a.bin"},
        {"/a.bin", "/root/tulve/", "/root/tulve/a.bin"},
        {"/x/../a.bin", "/root/tulve/x/../", "/root/tulve/x/../a.bin"},
        {"/../a.bin", nullptr, nullptr},
        {"/images/../../etc/passwd", nullptr, nullptr},
        {"a.bin", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const char* folder = ZAZ_TulveGetLocalFilePath(c.remote);
        const char* file = ZAZ_TulveGetLocalFilePathAndName(c.remote);
        if (c.folder == nullptr) {
            EXPECT_EQ(nullptr, folder) << c.remote;
            EXPECT_EQ(nullptr, file) << c.remote;
        } else {
            ASSERT_NE(nullptr, folder) << c.remote;
            ASSERT_NE(nullptr, file) << c.remote;
            EXPECT_EQ(path(c.folder), folder);
            EXPECT_EQ(path(c.file), file);
        }
    }
    EXPECT_EQ(nullptr, ZAZ_TulveGetLocalFilePath(nullptr));

    writeFile("/root/outside.bin", "keep");
    EXPECT_EQ(0, ZAZ_TulveDeleteDownloadedFile(path("/root/outside.bin").c_str()));
    EXPECT_EQ(0, ZAZ_TulveDeleteDownloadedFile(path("/root/tulve/../outside.bin").c_str()));
    EXPECT_TRUE(exists("/root/outside.bin"));
    int status = 0;
    EXPECT_EQ(1, ZAZ_TulveDownload(1, "/../outside.bin", &status, nullptr, 0));
    EXPECT_EQ(1, status);
    EXPECT_EQ("keep", readFile("/root/outside.bin"));
}

}  // namespace
