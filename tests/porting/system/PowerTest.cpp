// Standby and power: active standby, passive standby woken by the remote or the time, its
// call-back given back and its monotonic count, the wake-up cause of the chip's status register,
// and deep standby in a child process whose next start reports why it woke.
#include "tests/porting/system/KeyTestSupport.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipPower.h"
#include "platform/chip/ChipResult.h"
#include "platform/chip/IrInput.h"
#include "platform/kernel/plat_clock.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_scart.h"
#include "porting/media/zaz_section_filter.h"
#include "porting/system/zaz_power.h"
#include "porting/system/zaz_remote_control.h"
#include "utilities/os/quolt_root.h"

#include <atomic>
#include <cstdio>

namespace powertest {

namespace {

using namespace keytest;

enum { SLB1 = 21, SLB2 = 22, HDMI_5V = 23 };

class PowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChipPower::instance().reset();
        zaz_set_power_mode(1);
    }
    void TearDown() override {
        ChipPower::instance().reset();
        zaz_set_power_mode(1);
    }

    std::string path(const std::string& boxPath) const { return m_folder.path(boxPath); }
    void makeFolder(const std::string& boxPath) const { m_folder.makeFolder(boxPath); }
    void writeFile(const std::string& boxPath, const std::string& text) const { m_folder.writeFile(boxPath, text); }
    std::string readFile(const std::string& boxPath) const { return m_folder.readFile(boxPath); }
    bool exists(const std::string& boxPath) const { return m_folder.exists(boxPath); }

    RootFolder m_folder;

    void startRemote() {
        m_profiles.attach();
        ASSERT_EQ(1, ZAZ_RemoteInit());
        ZAZ_RemoteRegisterKeypressFunction(KeyRecorder::callback, &m_keys);
    }

    // Passive standby on a thread of its own.
    void standby(unsigned seconds) {
        m_standby = std::thread([this, seconds] { m_result.store(ZAZ_HardwareStandby(seconds)); });
        ASSERT_TRUE(eventually([] { return ZAZ_GetPowerMode() == 0; }));
    }
    int standbyResult() {
        m_standby.join();
        return m_result.load();
    }

    // The wake-up status register as the next start finds it.
    static void startWithWakeStatus(unsigned bits) {
        std::string folder = quoltRootPath("/sys/quolt/power");
        ASSERT_EQ(0, system(("mkdir -p '" + folder + "'").c_str()));
        std::ofstream(folder + "/wakeup-status") << bits << "\n";
        ChipPower::instance().reset();
        ASSERT_EQ(CHIP_OK, ChipPower::instance().start());
    }

    Profiles m_profiles;
    KeyRecorder m_keys;
    std::thread m_standby;
    std::atomic<int> m_result{0};
};

TEST_F(PowerTest, PassiveStandbyEndsWithItsTimeAndPowersUpAgain) {
    startRemote();
    standby(1);
    EXPECT_EQ(ZAZ_STANDBY_TIMER_EXPIRED, standbyResult());
    EXPECT_EQ(1, ZAZ_GetPowerMode());
}

TEST_F(PowerTest, OnlyDigitPowerAndProgrammeKeysWakeAndTheRemoteComesBack) {
    startRemote();
    standby(60);
    IrInput::instance().press(16);  // volume up
    IrInput::instance().waitIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(0, ZAZ_GetPowerMode());
    IrInput::instance().press(5);  // the digit 5
    EXPECT_EQ(ZAZ_STANDBY_WOKEN_BY_KEY, standbyResult());
    EXPECT_EQ(1, ZAZ_GetPowerMode());
    // The middleware saw nothing of the standby's keys and has the remote again.
    EXPECT_TRUE(m_keys.keys().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    IrInput::instance().press(87);
    IrInput::instance().waitIdle();
    EXPECT_EQ((std::vector<ZAZ_keypressId>{526}), m_keys.keys());
}

// A wake request from the caller ends passive standby like a wake key: one made before the call
// listens (the key reached the caller first) and one made while it waits; cleared, the next
// standby waits for its time again.
TEST_F(PowerTest, TheCallersWakeRequestEndsPassiveStandbyMadeBeforeOrDuringIt) {
    startRemote();
    ZAZ_HardwareStandbyWakeRequest(1);
    EXPECT_EQ(ZAZ_STANDBY_WOKEN_BY_KEY, ZAZ_HardwareStandby(60));
    EXPECT_EQ(1, ZAZ_GetPowerMode());
    ZAZ_HardwareStandbyWakeRequest(0);

    standby(60);
    ZAZ_HardwareStandbyWakeRequest(1);
    EXPECT_EQ(ZAZ_STANDBY_WOKEN_BY_KEY, standbyResult());
    ZAZ_HardwareStandbyWakeRequest(0);

    standby(1);
    EXPECT_EQ(ZAZ_STANDBY_TIMER_EXPIRED, standbyResult());
}

TEST_F(PowerTest, BroadcastTimeSteppingTheClockDoesNotEndPassiveStandby) {
    startRemote();
    standby(60);
    plat_set_time_of_day(plat_time_of_day() + 86400);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(0, ZAZ_GetPowerMode());
    plat_set_time_of_day(plat_time_of_day() - 2 * 86400);
    IrInput::instance().press(32);  // programme up
    EXPECT_EQ(ZAZ_STANDBY_WOKEN_BY_KEY, standbyResult());
    plat_reset_time_of_day();
}

TEST_F(PowerTest, ActiveStandbySwitchesTheOutputsOffOnce) {
    ProfileImageBuilder builder(PROFILE_HARDWARE);
    builder.setText("BoardConfig", "BoardType", "TEST_BOARD");
    builder.setNumber("BoardConfig/TEST_BOARD", "SCART_SLB1_CONT", SLB1);
    builder.setNumber("BoardConfig/TEST_BOARD", "SCART_SLB2_CONT", SLB2);
    ROMProfile* profile = loadedProfile(builder.build());
    ASSERT_TRUE(ProfileManager::getInstance().attachProfile(profile));
    ProfileCacheEntry::resetAll();
    zaz_scart_reset_for_test();
    ASSERT_EQ(1, AVSwitchInit());
    ZAZ_ScartOnOff(0, 1);
    GpioBank& gpio = ChipPlatform::instance().gpio();
    gpio.clearHistory();
    EXPECT_EQ(1, ZAZ_HardwareActiveStandby(0));
    EXPECT_EQ(0, ZAZ_GetPowerMode());
    std::vector<int> afterFirst = gpio.history(0, SLB1);
    EXPECT_FALSE(afterFirst.empty());
    EXPECT_EQ(1, ZAZ_HardwareActiveStandby(0));
    EXPECT_EQ(afterFirst, gpio.history(0, SLB1));
    EXPECT_EQ(1, ZAZ_HardwareActiveStandby(7));
    EXPECT_EQ(2, ZAZ_GetPowerMode());
    EXPECT_EQ(1, ZAZ_HardwareActiveStandby(1));
    EXPECT_EQ(1, ZAZ_GetPowerMode());
    zaz_scart_reset_for_test();
    ProfileManager::getInstance().detachProfile(profile);
    delete profile;
}

TEST_F(PowerTest, TheWakeUpStatusGivesTheCauseAndThePowerUpReason) {
    struct Case {
        unsigned bits;
        int cause;
        int reason;
    };
    const Case cases[] = {
        {(1u << 1) | (1u << 3), ZAZ_WAKE_IR, 1},
        {0, ZAZ_WAKE_UNKNOWN, 0},
        {1u << 3, ZAZ_WAKE_TIMER, 2},
        {(1u << 5) | (1u << 3), ZAZ_WAKE_GPIO, 1},
        {1u << 7, ZAZ_WAKE_UNKNOWN, 0},
    };
    for (const Case& test : cases) {
        startWithWakeStatus(test.bits);
        EXPECT_EQ(test.cause, ZAZ_LowPowerModeQueryExitType()) << test.bits;
        EXPECT_EQ(test.reason, ZAZ_HardwarePowerUpReason()) << test.bits;
    }
    int key = -1;
    EXPECT_EQ(1, ZAZ_LowPowerModeQueryKeypress(&key));
    EXPECT_EQ(0, key);
    EXPECT_EQ(0u, ZAZ_LowPowerModeQueryVersion());
}

TEST_F(PowerTest, ARefusedDeepStandbyLeavesTheSystemRunning) {
    startRemote();
    ZAZ_LowPowerModeInit();
    ChipPower::instance().failNextStandbySettings(CHIP_ERROR_INJECTED);
    makeFolder("/sys/devices/platform/brcmstb");
    EXPECT_EQ(0, ZAZ_LowPowerModeSleep(30));
    EXPECT_FALSE(exists(ZAZ_HALT_MODE_FILE));
    // The remote's wake-up filter is the profile's.
    IrInput::DataFilter filter;
    ASSERT_TRUE(IrInput::instance().dataFilter(&filter));
    EXPECT_EQ(12u, filter.pattern);
    EXPECT_EQ(127u, filter.mask);
}

void* sectionBuffer(void*, uint32_t size) { return malloc(size); }
void sectionReady(void*, uint32_t, void* buffer) { free(buffer); }
void releaseBuffer(void*, void* buffer) { free(buffer); }

// What the box does on its way into deep standby, its standard output in the file: ends with the
// halt (exit status 0), or 5 when the section filter cannot be set up.
void enterDeepStandby(const std::string& output) {
    int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    ZAZ_RemoteInit();
    ZAZ_LowPowerModeInit();
    ZAZ_FilterBankHandle bank = ZAZ_FilterBankInit(0);
    ZAZ_SectionFilterRequest request = {};
    request.pid = 0x11;
    request.anyTableId = request.anyExtension = request.anyVersion = 1;
    request.requestBuffer = sectionBuffer;
    request.sectionReady = sectionReady;
    request.releaseBuffer = releaseBuffer;
    if (bank == nullptr || ZAZ_RequestFilter(bank, &request) == nullptr) _exit(5);
    ZAZ_LowPowerModeSleep(600);
    _exit(6);  // not reached: the system halts
}

// The halt ends the process, so deep standby runs in a child process. The child is started
// afresh (it runs this test again up to the standby, in the same root folder): a fork of this
// process could hold threads of the tests before it, and the child of such a fork may not start
// threads of its own.
class PowerDeepStandby : public PowerTest {};

TEST_F(PowerDeepStandby, DeepStandbyHaltsAndTheNextStartKnowsWhy) {
    m_profiles.attach();
    writeFile("/sys/quolt/power/wake-by", "ir\n");
    makeFolder("/sys/devices/platform/brcmstb");
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(enterDeepStandby(path("/standby-output.txt")), ::testing::ExitedWithCode(0), "");
    std::string printed = readFile("/standby-output.txt");
    EXPECT_NE(std::string::npos, printed.find("Killing filter 0\n")) << printed;
    EXPECT_EQ(std::string("1\0", 2), readFile(ZAZ_HALT_MODE_FILE));
    // The next start: the remote's key woke the box.
    ChipPower::instance().reset();
    ASSERT_EQ(CHIP_OK, ChipPower::instance().start());
    EXPECT_EQ(ZAZ_WAKE_IR, ZAZ_LowPowerModeQueryExitType());
    EXPECT_EQ(1, ZAZ_HardwarePowerUpReason());
    // A cold start after it knows nothing of a wake.
    ChipPower::instance().reset();
    ASSERT_EQ(CHIP_OK, ChipPower::instance().start());
    EXPECT_EQ(0, ZAZ_HardwarePowerUpReason());
}

}  // namespace

}  // namespace powertest
