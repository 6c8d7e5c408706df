// SystemTimeClockIF over the porting layer's STC module: the PCR PID kept at this level, remapping,
// refused PIDs clearing the clock, and the source change allowed only without a PCR PID.
#include "slx/av/SystemTimeClockIF.h"

#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_video.h"

#include <gtest/gtest.h>

namespace {

ZAZ_StcState portingState() {
    ZAZ_StcState state;
    zaz_stc_state(&state);
    return state;
}

class Remapper : public AnyMediaPidRemapper {
public:
    bool remapPid(unsigned& pid) override {
        if (pid != from) return false;
        pid = to;
        return true;
    }
    unsigned from = 0;
    unsigned to = 0;
};

class SystemTimeClockIFTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZAZ_StcHandle stc = ZAZ_StcOpen(0);
        ZAZ_StcClearPcrPid(stc);
        ZAZ_StcSelectSource(stc, 0);
        ASSERT_TRUE(m_clock.initialise());
        ASSERT_TRUE(m_clock.open());
    }
    void TearDown() override { m_clock.close(); }

    SystemTimeClockIF m_clock{0};
};

TEST_F(SystemTimeClockIFTest, SettingTheCurrentPidAgainDoesNotCallThePortingLayer) {
    ASSERT_TRUE(m_clock.setPcrPid(0x100));
    EXPECT_EQ(0x100u, m_clock.getPcrPid());
    EXPECT_TRUE(portingState().active);
    // Cleared behind the interface's back: a repeat that reached the porting layer would set it.
    ZAZ_StcClearPcrPid(ZAZ_StcOpen(0));
    EXPECT_TRUE(m_clock.setPcrPid(0x100));
    EXPECT_FALSE(portingState().active);
    // So does a PID that the remapper maps onto the current one.
    Remapper remapper;
    remapper.from = 0x300;
    remapper.to = 0x100;
    m_clock.setPidRemapper(&remapper);
    EXPECT_TRUE(m_clock.setPcrPid(0x300));
    EXPECT_FALSE(portingState().active);
    EXPECT_EQ(0x100u, m_clock.getPcrPid());
    m_clock.setPidRemapper(nullptr);
}

TEST_F(SystemTimeClockIFTest, ARemappedPidIsTheOneSet) {
    Remapper remapper;
    remapper.from = 0x300;
    remapper.to = 0x123;
    m_clock.setPidRemapper(&remapper);
    ASSERT_TRUE(m_clock.setPcrPid(0x300));
    EXPECT_EQ(0x123u, m_clock.getPcrPid());
    EXPECT_EQ(0x123u, portingState().pcrPid);
}

TEST_F(SystemTimeClockIFTest, InvalidPidsAreRefusedAndClearTheClock) {
    for (unsigned pid : {8191u, 2u, 15u}) {
        SCOPED_TRACE(pid);
        ASSERT_TRUE(m_clock.setPcrPid(0x100));
        EXPECT_TRUE(portingState().active);
        EXPECT_FALSE(m_clock.setPcrPid(pid));
        EXPECT_EQ(unsigned(SystemTimeClockIF::NO_PCR_PID), m_clock.getPcrPid());
        EXPECT_FALSE(portingState().active);
    }
    // 0, 1 and 16 to 8190 are valid at this level.
    EXPECT_TRUE(m_clock.setPcrPid(1));
    EXPECT_TRUE(m_clock.clearPcrPid());
    EXPECT_TRUE(m_clock.setPcrPid(16));
}

TEST_F(SystemTimeClockIFTest, TheSourceChangesOnlyWithoutAPcrPid) {
    EXPECT_TRUE(m_clock.setTransportStreamSource(1));
    EXPECT_EQ(1u, portingState().source);
    ASSERT_TRUE(m_clock.setPcrPid(0x100));
    EXPECT_FALSE(m_clock.setTransportStreamSource(0));
    EXPECT_EQ(1u, portingState().source);
    EXPECT_TRUE(m_clock.clearPcrPid());
    EXPECT_TRUE(m_clock.clearPcrPid());  // nothing set: true without the porting layer
    EXPECT_TRUE(m_clock.setTransportStreamSource(0));
}

TEST_F(SystemTimeClockIFTest, APortingFailureLeavesNoPcrPid) {
    // The porting layer refuses a new PID while another is active.
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(ZAZ_StcOpen(0), 0x200));
    EXPECT_FALSE(m_clock.setPcrPid(0x100));
    EXPECT_EQ(unsigned(SystemTimeClockIF::NO_PCR_PID), m_clock.getPcrPid());
    EXPECT_FALSE(portingState().active);
}

// After a close and a new open the PID is set anew: the porting layer's was cleared by the close.
TEST_F(SystemTimeClockIFTest, AfterACloseThePidIsSetAgainInThePortingLayer) {
    ASSERT_TRUE(m_clock.setPcrPid(0x100));
    EXPECT_TRUE(m_clock.close());
    EXPECT_FALSE(portingState().active);
    EXPECT_EQ(unsigned(SystemTimeClockIF::NO_PCR_PID), m_clock.getPcrPid());
    ASSERT_TRUE(m_clock.open());
    EXPECT_TRUE(m_clock.setPcrPid(0x100));
    EXPECT_TRUE(portingState().active);
}

TEST(SystemTimeClockIFLifeTest, ClosingWhatWasNeverOpenedFails) {
    SystemTimeClockIF clock(0);
    ASSERT_TRUE(clock.initialise());
    EXPECT_FALSE(clock.close());
    EXPECT_EQ(unsigned(SystemTimeClockIF::NO_PCR_PID), clock.getPcrPid());
    zidad_uint64s value;
    EXPECT_FALSE(clock.getDecoderClock(&value));
    ASSERT_TRUE(clock.open());
    EXPECT_TRUE(clock.open());  // later calls only report
    EXPECT_TRUE(clock.close());
    EXPECT_FALSE(clock.close());
}

}  // namespace
