// The production protocol's command set: a pexpect station drives the production box on a pty
// (uploads, versions, the test-menu opening, the factory reset); the handlers without a peer are
// called directly.
#include "porting/system/zaz_production_protocol.h"
#include "porting/system/zaz_vcp.h"
#include "tests/porting/system/production/ProductionTestSupport.h"
#include "tests/porting/system/production/SerialTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using productiontest::captured;
using productiontest::withInt;

std::string withText(void (*handler)(void*), const char* text) {
    std::string copy = text;
    return captured(handler, &copy[0]);
}

class ProductionProtocolTest : public ::testing::Test {
protected:
    void TearDown() override { zaz_vcp_reset_for_test(); }
};

}  // namespace

TEST_F(ProductionProtocolTest, StationDrivesTheBoxOverItsConsole) {
    // The box runs its hardware tools (flash_erase for the OAD flag) as the stand-ins.
    std::string command = std::string("PATH=\"") + QUOLT_STANDIN_TOOLS + ":$PATH\" /usr/bin/python3 " + QUOLT_PRODUCTION_PEERS +
                          "/station.py " + QUOLT_PRODUCTION_BOX + " 2>&1";
    FILE* station = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, station);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, station) != nullptr) output += buffer;
    int status = pclose(station);
    std::ifstream log(testRootFolder() + "/station.log");
    std::stringstream lines;
    lines << log.rdbuf();
    EXPECT_EQ(0, status) << output << "\n--- the line as the station saw it ---\n" << lines.str();
}

TEST_F(ProductionProtocolTest, Crc32IsTheStandardOne) {
    EXPECT_EQ(0xCBF43926u, vcpCrc32(reinterpret_cast<const unsigned char*>("123456789"), 9));
    EXPECT_EQ(0u, vcpCrc32(nullptr, 0));
}

TEST_F(ProductionProtocolTest, VersionTexts) {
    struct Case {
        int version;
        const char* text;
    } cases[] = {{0x10A, "v1.0a"}, {0, "v0.0"}, {0x129, "v1.29"}, {0x2305, "v23.05"}};
    for (const Case& c : cases) {
        char text[32];
        zaz_vcp_version_text(c.version, text, sizeof text);
        EXPECT_STREQ(c.text, text);
    }
}

TEST_F(ProductionProtocolTest, RemovableDeviceCountNeverGoesBelowZero) {
    removableDeviceCallbackVCP(nullptr, 1);
    removableDeviceCallbackVCP(nullptr, 2);
    removableDeviceCallbackVCP(nullptr, 2);
    EXPECT_EQ("#*Removable Device Not Exist\r\n", captured(vcpCheckUsbPlugged, nullptr));
    removableDeviceCallbackVCP(nullptr, 0);
    removableDeviceCallbackVCP(nullptr, 1);
    EXPECT_EQ("#*Removable Device Count: 2\r\n", captured(vcpCheckUsbPlugged, nullptr));
}

// Without the receiver's hooks the disk test command reports that it cannot run. (The receiver's
// hooks themselves are driven with the test channels, TestChannelsTest.)
TEST_F(ProductionProtocolTest, DiskCommandWithoutHooksRepliesNok) {
    EXPECT_EQ("#*hdd:nok\r\n", withInt(vcpHdd, 1));
    EXPECT_EQ("#*hdd: specify parameter\r\n", withInt(vcpHdd, 3));
}

TEST_F(ProductionProtocolTest, SecureAndFixedReplies) {
    EXPECT_EQ("#*secure: specify parameter 0 or 1\r\n", withText(vcpSecure, "x"));
    EXPECT_EQ("#*secure:nok \n \r\n", withText(vcpSecure, "1"));
    EXPECT_EQ("#*nok\r\n", captured(vcpNotImplemented, nullptr));
    EXPECT_EQ("#*hdcp_key:nok\r\n", captured(vcpHdcpKey, nullptr));
    EXPECT_EQ("#*ciplus:nok\r\n", captured(vcpCiPlusCheck, nullptr));
    EXPECT_EQ("#*serial_no:nok\r\n", captured(vcpGetSerialNumber, nullptr));
}

TEST_F(ProductionProtocolTest, UploadsOfBadShapeStoreNothing) {
    struct Case {
        const char* argument;
        const char* reply;
    } cases[] = {
        {"", VCP_REPLY_COMMAND_FAILED},
        {"0", VCP_REPLY_COMMAND_FAILED},
        {"00-09-df-86-34-25", VCP_REPLY_COMMAND_FAILED},
        {"00-09-df-86-34-25 ", VCP_REPLY_COMMAND_FAILED},
        {"00-09-df-86-34-25x1234", VCP_REPLY_COMMAND_FAILED},
        {"00-09-df-86-34-25 123456789", VCP_REPLY_COMMAND_FAILED},
        {"0g-09-df-86-34-25 1234", VCP_REPLY_COMMAND_FAILED},
        {"00-09-df-86-34-25 1234", VCP_REPLY_CRC_FAILED},
    };
    // Diagnostic lines may come first; the reply is the last line.
    for (const Case& c : cases) {
        std::string output = withText(vcpMacAddressUpload, c.argument);
        std::string reply = c.reply;
        EXPECT_TRUE(output.size() >= reply.size() && output.compare(output.size() - reply.size(), reply.size(), reply) == 0)
            << c.argument << ": " << output;
    }
    EXPECT_NE(std::string::npos, withInt(vcpHdcpKeysUpload, 0).find(VCP_REPLY_COMMAND_FAILED));
    EXPECT_NE(std::string::npos, withInt(vcpHdcpKeysUpload, 1153).find(VCP_REPLY_COMMAND_FAILED));
}
