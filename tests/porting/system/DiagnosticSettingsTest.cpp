// Diagnostic queries, settings limits and the small platform queries.
#include "porting/system/zaz_diagnostic.h"
#include "porting/system/zaz_settings.h"
#include "porting/system/zaz_socket.h"

#include "NetworkTestSupport.h"
#include "PortingTestSupport.h"

#include <sched.h>
#include <thread>

namespace {

using DiagnosticSettingsTest = PortingRootTest;

TEST_F(DiagnosticSettingsTest, MacAddressTextFromTheInterfaceFile) {
    EXPECT_EQ(nullptr, ZAZ_DiagnosticGetMacAddress());
    writeFile("/sys/class/net/eth0/address", "02:00:0a:51:00:01\n");
    EXPECT_STREQ("02:00:0a:51:00:01", ZAZ_DiagnosticGetMacAddress());
    writeFile("/sys/class/net/eth0/address", "02:00:0a:51:00:01:ff:ee\n");
    EXPECT_STREQ("02:00:0a:51:00:01", ZAZ_DiagnosticGetMacAddress());
}

TEST_F(DiagnosticSettingsTest, MemoryFigures) {
    EXPECT_GT(ZAZ_DiagnosticGetFreeMemInfo(), 0);
    testing::internal::CaptureStdout();
    mem_monitor();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, printed.find("\n************************************\n>> Reserved Memory(Driver, Kernel, etc.):\n"));
    EXPECT_NE(std::string::npos, printed.find("\n>> UserSpace Memory:\nMemTotal:"));
    EXPECT_NE(std::string::npos, printed.find("MemFree:"));
    EXPECT_NE(std::string::npos, printed.find("Cached:"));
}

TEST_F(DiagnosticSettingsTest, FixedDiagnosticAnswers) {
    char output[100];
    memset(output, 'x', sizeof output);
    EXPECT_EQ(0, ZAZ_DiagnosticGetEncryptedMacAddress("02:00:0a:51:00:01", output, 10));
    EXPECT_EQ('x', output[0]);
    EXPECT_EQ(0, ZAZ_DiagnosticGetEncryptedMacAddress("02:00:0a:51:00:01", output, 100));
    EXPECT_EQ(std::string(100, '\0'), std::string(output, 100));

    int (*const zero[])(void) = {ZAZ_DiagnosticIsInTestMode, ZAZ_DiagnosticStartPids, ZAZ_DiagnosticStopPids,
                                 ZAZ_DiagnosticIsEdidAvailable, ZAZ_DiagnosticIsHdcpAvailable,
                                 ZAZ_DiagnosticIsDDRSettingsAvailable, ZAZ_DiagnosticEnableUSBLogging,
                                 ZAZ_EraseFlashNvramPartition, ZAZ_BurnBootloaderToFlash, ZAZ_LockLoaderOnSPI};
    for (auto query : zero) EXPECT_EQ(0, query());
    int (*const one[])(void) = {ZAZ_DiagnosticIsTunerI2CHealty, ZAZ_DiagnosticIsHdmiI2CHealty,
                                ZAZ_DiagnosticIsIFI2CHealty, ZAZ_DiagnosticTestNetwork};
    for (auto query : one) EXPECT_EQ(1, query());
    ZAZ_DiagnosticSetMacAddress("00:00:00:00:00:00");
}

TEST_F(DiagnosticSettingsTest, SettingsLimits) {
    EXPECT_EQ(1000, ZAZ_SettingsMaxNumberOfServices());
    EXPECT_EQ(100, ZAZ_SettingsMaxNumberOfMultiplexes());
    EXPECT_EQ(0x800000, ZAZ_SettingsDsmccCacheLimit());
    EXPECT_EQ(0x500000, ZAZ_SettingsEitCacheLimit());
    EXPECT_EQ(0x40000, ZAZ_SettingsFreesatMaxMhegNvmSize());
    EXPECT_EQ(1, ZAZ_AACSSet(3));

    struct Case {
        int pvrFeatures;  // -1: not in the profile
        int reminders;
    };
    for (Case c : {Case{-1, 256}, Case{1, 4096}, Case{2, 256}, Case{0, 256}}) {
        SoftwareProfile profile;
        if (c.pvrFeatures >= 0) profile.builder().setNumber("Config/Pvr", "PVRFeatures", static_cast<uint32_t>(c.pvrFeatures));
        profile.attach();
        EXPECT_EQ(c.reminders, ZAZ_SettingsMaxRemindersStorage()) << c.pvrFeatures;
    }
}

TEST_F(DiagnosticSettingsTest, CountryCodeIsKeptAsGiven) {
    EXPECT_EQ(0, ZAZ_CountryGetCode());
    ZAZ_CountrySetCode(-42);
    EXPECT_EQ(-42, ZAZ_CountryGetCode());
    ZAZ_CountrySetCode(0);
}

// The splash picture is one intra-coded MPEG-2 picture of 720 x 576, as ffprobe decodes it.
TEST_F(DiagnosticSettingsTest, SplashPictureIsOneIntraPicture) {
    const unsigned char* data = nullptr;
    uint32_t size = 0;
    int kind = 0;
    ASSERT_EQ(1, ZAZ_GetDataServiceSplashIframe(&data, &size, &kind));
    EXPECT_EQ(2, kind);
    ASSERT_GT(size, 12u);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    EXPECT_EQ(std::string("\x00\x00\x01\xB3", 4), bytes.substr(0, 4));
    EXPECT_EQ(std::string("\x00\x00\x01\xB7", 4), bytes.substr(size - 4));
    EXPECT_EQ(720, (data[4] << 4) | (data[5] >> 4));
    EXPECT_EQ(576, ((data[5] & 0x0F) << 8) | data[6]);

    if (system("command -v ffprobe >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffprobe is not installed";
    writeFile("/splash.m2v", bytes);
    std::string command = "ffprobe -v error -show_frames -of compact=p=0 '" + path("/splash.m2v") + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string frames;
    char line[4096];
    while (fgets(line, sizeof line, pipe) != nullptr) frames += line;
    EXPECT_EQ(0, pclose(pipe));
    size_t first = frames.find("media_type=video");
    EXPECT_NE(std::string::npos, first) << frames;
    EXPECT_EQ(std::string::npos, frames.find("media_type=video", first + 1)) << frames;
    EXPECT_NE(std::string::npos, frames.find("width=720|height=576")) << frames;
    EXPECT_NE(std::string::npos, frames.find("pict_type=I")) << frames;
}

// In a network namespace of its own a thread sees only the loopback interface: no node id, no
// local address and no hardware address.
TEST_F(DiagnosticSettingsTest, NoInterfaceMeansNoAddresses) {
    int unshared = -1, nodeResult = -1, local = -1, mac = 0;
    uint8_t node[6] = {1, 2, 3, 4, 5, 6};
    std::thread alone([&] {
        unshared = unshare(CLONE_NEWNET);
        if (unshared != 0) return;
        nodeResult = ZAZ_GetNodeIdForUUID(node);
        uint32_t address = 0;
        local = ZAZ_SocketGetLocalAddress(&address);
        uint8_t hardware[6];
        mac = ZAZ_SocketGetMacAddress(hardware);
    });
    alone.join();
    if (unshared != 0) GTEST_SKIP() << "network namespaces are not allowed here";
    EXPECT_EQ(0, nodeResult);
    EXPECT_EQ(0, memcmp(node, "\x01\x02\x03\x04\x05\x06", 6));
    EXPECT_EQ(0, local);
    EXPECT_EQ(-1, mac);
}

}  // namespace
