// The my-button key held for five and a half seconds: its long key once, and no short press when
// it is let go.
#include "tests/porting/system/KeyTestSupport.h"

#include "platform/chip/IrInput.h"
#include "porting/system/zaz_remote_control.h"

namespace {

using namespace keytest;

TEST(LongPressTest, HoldingMyButtonFiveSecondsGivesTheLongKeyOnce) {
    Profiles profiles;
    profiles.attach();
    ASSERT_EQ(1, ZAZ_RemoteInit());
    KeyRecorder keys;
    ZAZ_RemoteRegisterKeypressFunction(KeyRecorder::callback, &keys);
    IrInput::instance().hold(56, 5500);  // KeyMyButton of the PC remote
    ASSERT_TRUE(keys.waitForCount(1));
    IrInput::instance().waitIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The key's thread takes a repeat that has not come within 120 ms of the one before for a
    // release: a PC too loaded to send the repeats in time holds no key for five seconds.
    unsigned late = IrInput::instance().longestRepeatInterval();
    if (late >= 120) GTEST_SKIP() << "a repeat frame came " << late << " ms after the one before it";
    EXPECT_EQ((std::vector<ZAZ_keypressId>{606}), keys.keys());
}

}  // namespace
