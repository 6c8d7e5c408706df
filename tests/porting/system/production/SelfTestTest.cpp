// The production self-tests and loaders: serial loopback against a socat echo, the heap test, the
// Ethernet carrier file, the file-presence tests and the X-Modem loaders against sx.
#include "porting/system/zaz_production_test.h"
#include "porting/system/zaz_serial.h"
#include "tests/porting/system/production/ProductionTestSupport.h"
#include "tests/porting/system/production/SerialTestSupport.h"
#include "utilities/os/zidad_debug.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using serialtest::PtyPair;

namespace {

using productiontest::readFile;
using productiontest::writeFile;

void makeFolders(const std::string& boxFolder) {
    std::string path = quoltRootPath(boxFolder.c_str());
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    mkdir(path.c_str(), 0755);
}

// The loaders start the console again after a transfer: it reads end of input here and stops.
class ConsoleOnNullInput {
public:
    ConsoleOnNullInput() {
        m_saved = dup(0);
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        close(null);
    }
    ~ConsoleOnNullInput() {
        ZIDAD_DebugStopConsole();
        dup2(m_saved, 0);
        close(m_saved);
    }

private:
    int m_saved;
};

class SelfTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(line.ready());
        ASSERT_GE(line.station(), 0);
    }
    void TearDown() override { zaz_UartShutdown(); }

    ConsoleOnNullInput console;
    PtyPair line;
};

}  // namespace

TEST_F(SelfTestTest, SerialLoopbackPassesAgainstAnEchoAndFailsWithout) {
    EXPECT_EQ(0, ZAZ_TestRS232());
    zaz_UartShutdown();
    pid_t echo = serialtest::spawn({"socat", line.stationPath() + ",raw,echo=0", "PIPE"});
    ASSERT_GT(echo, 0);
    EXPECT_EQ(1, ZAZ_TestRS232());
    kill(echo, SIGTERM);
    serialtest::finish(echo);
}

TEST_F(SelfTestTest, HeapTestPasses) { EXPECT_EQ(1, ZAZ_TestRAM()); }

TEST_F(SelfTestTest, EthernetCarrierCases) {
    makeFolders("/sys/class/net/eth0");
    struct Case {
        const char* content;
        int result;
    } cases[] = {{"1\n", 1}, {"0\n", 0}, {"0\n1\n", 1}, {"1\n0\n", 0}, {"up\n", 0}};
    EXPECT_EQ(0, ZAZ_TestEthernet());  // no carrier file
    for (const Case& c : cases) {
        writeFile(quoltRootPath("/sys/class/net/eth0/carrier"), c.content);
        EXPECT_EQ(c.result, ZAZ_TestEthernet()) << c.content;
    }
}

TEST_F(SelfTestTest, MacAddressTextAndFilePresence) {
    char text[32] = {};
    EXPECT_EQ(0, ZAZ_TestMACAddress(text, 0));
    makeFolders("/sys/class/net/eth1");
    writeFile(quoltRootPath("/sys/class/net/eth1/address"), "00:09:8a:f4:26:57\n");
    EXPECT_EQ(1, ZAZ_TestMACAddress(text, 1));
    EXPECT_STREQ("00:09:8a:f4:26:57", text);

    EXPECT_EQ(0, ZAZ_TestHDCPKey());
    EXPECT_EQ(0, ZAZ_CIPlusTestCredentials());
    EXPECT_EQ(0, ZAZ_TestProductInfo());
    EXPECT_EQ(0, ZAZ_DiagnosticIsCIPlusCreditAvailable());
    makeFolders("/root/rootfs_rarely_rw");
    writeFile(quoltRootPath(ZAZ_CIPLUS_CREDENTIALS_FILE), "c");
    EXPECT_EQ(1, ZAZ_CIPlusTestCredentials());
    EXPECT_EQ(0, ZAZ_TestHDCPKey());  // the tests never create files
}

TEST_F(SelfTestTest, HdcpKeysLoadedBySxAreStoredOwnerOnly) {
    makeFolders("/root/rootfs_rarely_rw");
    std::string keys(1148, '\0');
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<char>(i * 7);
    // A file of an older version, readable by all and longer than the new keys.
    writeFile(quoltRootPath(ZAZ_HDCP_KEYS_FILE), std::string(4000, 'x'));
    chmod(quoltRootPath(ZAZ_HDCP_KEYS_FILE).c_str(), 0644);
    std::string file = testRootFolder() + "/keys.bin";
    writeFile(file, keys);
    pid_t sender = serialtest::spawn({"sx", "-q", "-b", "-k", file}, line.station(), line.station());
    ASSERT_GT(sender, 0);
    EXPECT_EQ(1, ZAZ_LoadHDCPKey());
    EXPECT_EQ(0, serialtest::finish(sender));
    std::string stored = readFile(quoltRootPath(ZAZ_HDCP_KEYS_FILE));
    ASSERT_EQ(1152u, stored.size());  // whole blocks, sx's fill included (1024 + 128)
    EXPECT_EQ(keys, stored.substr(0, keys.size()));
    struct stat info {};
    ASSERT_EQ(0, stat(quoltRootPath(ZAZ_HDCP_KEYS_FILE).c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    EXPECT_EQ(1, ZAZ_TestHDCPKey());
}

TEST_F(SelfTestTest, FailedTransferLeavesTheFileAlone) {
    makeFolders("/root/rootfs_rarely_rw");
    writeFile(quoltRootPath(ZAZ_PRODUCT_INFO_FILE), "before");
    std::string file = testRootFolder() + "/big.bin";
    writeFile(file, std::string(6000, 'b'));  // more than the 5120 bytes the loader takes
    pid_t sender = serialtest::spawn({"sx", "-q", "-b", "-k", file}, line.station(), line.station());
    EXPECT_EQ(0, ZAZ_LoadBarcode());
    serialtest::finish(sender, 100);
    EXPECT_EQ("before", readFile(quoltRootPath(ZAZ_PRODUCT_INFO_FILE)));
}

TEST_F(SelfTestTest, ProductInfoAndPairingStores) {
    makeFolders("/root/rootfs_rarely_rw");
    EXPECT_EQ(1, ZAZ_LoadProductInfo(123456789, 20));
    EXPECT_EQ(std::string("123456789") + std::string(11, '\0'), readFile(quoltRootPath(ZAZ_PRODUCT_INFO_FILE)));
    unsigned char info[20] = {};
    EXPECT_EQ(1, ZAZ_GetProductInfo(info, 9));
    EXPECT_EQ(0, memcmp(info, "123456789", 9));
    EXPECT_EQ(0, ZAZ_LoadBarcodeByUsingPairingProtocol(nullptr, 4));
    EXPECT_EQ(0, ZAZ_LoadBarcodeByUsingPairingProtocol(info, 0));
    const unsigned char keys[] = {1, 2, 3};
    EXPECT_EQ(1, ZAZ_LoadHDCPKeysByUsingPairingProtocol(keys, 3));
    EXPECT_EQ(std::string("\1\2\3"), readFile(quoltRootPath(ZAZ_HDCP_KEYS_FILE)));
}

namespace {

// The stand-in tools first on PATH for the test's lifetime.
class StandInPath {
public:
    StandInPath() {
        const char* path = getenv("PATH");
        m_path = path != nullptr ? path : "/usr/bin:/bin";
        setenv("PATH", (std::string(QUOLT_STANDIN_TOOLS) + ":" + m_path).c_str(), 1);
    }
    ~StandInPath() { setenv("PATH", m_path.c_str(), 1); }

private:
    std::string m_path;
};

}  // namespace

TEST_F(SelfTestTest, TelnetSwitchStartsAndStopsTheService) {
    StandInPath tools;
    std::string log = quoltRootPath("/var/log/standin-tools.log");
    EXPECT_EQ(0, ZAZ_DiagnosticIsTelnetEnabled());
    int on = 1;
    ZAZ_DiagnosticEnableTelnet(&on);
    EXPECT_EQ(1, ZAZ_DiagnosticIsTelnetEnabled());
    ZAZ_DiagnosticEnableTelnet(&on);  // running: not started twice
    ZAZ_DiagnosticEnableTelnet(nullptr);
    EXPECT_EQ(0, ZAZ_DiagnosticIsTelnetEnabled());
    ZAZ_DiagnosticEnableTelnet(nullptr);  // not running: nothing to stop
    EXPECT_EQ("ps -ef\nps -ef\nutelnetd -d\nps -ef\nps -ef\nps -ef\nkill 4242\nps -ef\nps -ef\n", readFile(log));
}
