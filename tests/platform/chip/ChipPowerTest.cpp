// The chip's power model: a start that can be refused, and the wake-up status a deep sleep leaves
// in the root folder for the next start.
#include "platform/chip/ChipPower.h"
#include "platform/chip/ChipResult.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class ChipPowerTest : public ::testing::Test {
protected:
    void SetUp() override { ChipPower::instance().reset(); }
    void TearDown() override { ChipPower::instance().reset(); }

    // Sleeps with the settings and starts again: the wake-up status the new start reads.
    static uint32_t sleepAndWake(bool ir, bool gpio, unsigned timeout) {
        ChipPower& power = ChipPower::instance();
        EXPECT_EQ(CHIP_OK, power.setStandbySettings(ChipPower::StandbySettings{ChipPower::STANDBY_DEEP_SLEEP, ir, gpio, timeout}));
        power.reset();
        EXPECT_EQ(CHIP_OK, power.start());
        return power.readRegister(ChipPower::WAKEUP_STATUS_REGISTER);
    }

    const std::string m_root = testRootFolder();
};

TEST_F(ChipPowerTest, StartsUnlessRefused) {
    ChipPower& power = ChipPower::instance();
    power.failNextStart(CHIP_ERROR_INJECTED);
    EXPECT_EQ(CHIP_ERROR_INJECTED, power.start());
    EXPECT_FALSE(power.isStarted());
    ASSERT_EQ(0, system(("mkdir -p '" + m_root + "/sys/quolt/refuse' && touch '" + m_root +
                         "/sys/quolt/refuse/chip_platform_start'").c_str()));
    EXPECT_EQ(CHIP_ERROR_INJECTED, power.start());
    ASSERT_EQ(0, system(("rm '" + m_root + "/sys/quolt/refuse/chip_platform_start'").c_str()));
    EXPECT_EQ(CHIP_OK, power.start());
    EXPECT_TRUE(power.isStarted());
    EXPECT_EQ(0u, power.readRegister(ChipPower::WAKEUP_STATUS_REGISTER));
}

TEST_F(ChipPowerTest, TheNextStartReadsWhatEndedTheSleep) {
    EXPECT_EQ(uint32_t(ChipPower::WAKE_TIMER), sleepAndWake(true, true, 60));
    EXPECT_EQ(uint32_t(ChipPower::WAKE_IR), sleepAndWake(true, true, 0));
    EXPECT_EQ(uint32_t(ChipPower::WAKE_GPIO), sleepAndWake(false, true, 0));
    ChipPower::instance().planWake(ChipPower::WAKE_GPIO);
    EXPECT_EQ(uint32_t(ChipPower::WAKE_GPIO), sleepAndWake(true, true, 60));
    // A planned wake whose source is off does not happen.
    std::ofstream(m_root + "/sys/quolt/power/wake-by") << "gpio\n";
    EXPECT_EQ(uint32_t(ChipPower::WAKE_TIMER), sleepAndWake(true, false, 60));
    // The status is read once: a start without a sleep before it is a cold start.
    ChipPower::instance().reset();
    EXPECT_EQ(CHIP_OK, ChipPower::instance().start());
    EXPECT_EQ(0u, ChipPower::instance().readRegister(ChipPower::WAKEUP_STATUS_REGISTER));
    EXPECT_EQ(0u, ChipPower::instance().readRegister(0x1234));
}

TEST_F(ChipPowerTest, UnknownOrRefusedStandbySettingsChangeNothing) {
    ChipPower& power = ChipPower::instance();
    EXPECT_EQ(CHIP_ERROR_BAD_ARGUMENT, power.setStandbySettings(ChipPower::StandbySettings{7, true, true, 0}));
    power.failNextStandbySettings(CHIP_ERROR_INJECTED);
    EXPECT_EQ(CHIP_ERROR_INJECTED,
              power.setStandbySettings(ChipPower::StandbySettings{ChipPower::STANDBY_DEEP_SLEEP, true, true, 5}));
    ChipPower::StandbySettings settings;
    power.getStandbySettings(&settings);
    EXPECT_EQ(ChipPower::STANDBY_ON, settings.mode);
    std::ifstream status(m_root + "/sys/quolt/power/wakeup-status");
    EXPECT_FALSE(status.good());
}

}  // namespace
