// The front panel over the simulated "/dev/fp": what each display request writes, the LED, the
// keys with the test station's replies, a closed or missing panel.
#include "tests/porting/system/KeyTestSupport.h"

#include "platform/chip/FrontPanelDevice.h"
#include "porting/system/zaz_front_panel.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_production_protocol.h"

#include <thread>

namespace frontpaneltest {

namespace {

using namespace keytest;

// The tests send requests through the porting functions and then read what the simulated device
// recorded: the bytes of each write, the control requests, the LED and the text a viewer would
// see. Device and porting module are shared by the whole process, so the fixture resets both and
// opens the panel before each test. Opening already writes "init", so every fixture test starts
// with one write in the log and compares against that. Keys travel the other way, from the device
// to a recorder installed as call-back.
typedef std::vector<uint8_t> Bytes;

class FrontPanelTest : public ::testing::Test {
protected:
    // The device is reset before the module opens it; otherwise writes of an earlier test would be
    // counted in this one.
    void SetUp() override {
        FrontPanelDevice::instance().reset();
        zaz_front_panel_reset();
        ASSERT_EQ(1, initialiseFrontPanel());
    }
    void TearDown() override {
        zaz_front_panel_reset();
        FrontPanelDevice::instance().reset();
    }

    // Gives an empty list when nothing was written, so a comparison fails cleanly instead of
    // reading the back of an empty vector.
    static Bytes lastWrite() {
        auto writes = FrontPanelDevice::instance().writes();
        return writes.empty() ? Bytes() : writes.back();
    }
};

TEST_F(FrontPanelTest, OpeningShowsInitAndRegistersTheThreeKeys) {
    EXPECT_EQ((Bytes{0xEF, 0xA7, 0xEF, 0x95}), lastWrite());
    EXPECT_EQ("init", FrontPanelDevice::instance().shownText());
    EXPECT_EQ((std::vector<unsigned>{1, 0, 2}), FrontPanelDevice::instance().requests());
    // Opening an open panel succeeds without a second "init"; the log still holds one write.
    EXPECT_EQ(1, initialiseFrontPanel());
    EXPECT_EQ(1u, FrontPanelDevice::instance().writes().size());
}

TEST_F(FrontPanelTest, DisplayRequestsWriteTheirSegmentCodes) {
    // The data pointer's type depends on the kind: an int for numbers, digits and the clock,
    // characters for text, four table indexes for symbols.
    int number7 = 7;
    int clock = 1234;
    int big = 56789;
    const uint8_t symbols[4] = {0, 10, 29, 37};
    const uint8_t beyondTable[4] = {1, 38, 200, 2};
    struct Case {
        const char* what;
        ZAZ_FrontPanelData data;
        Bytes written;
        std::string shown;
    };
    // The order of the rows matters. "Hi" writes two bytes only, so the last two places keep the
    // 89 of the 6789 before it. 56789 modulo 10000 gives that 6789. Text is cut after four
    // characters, and S shares its segments with 5, hence "5cAn". Symbol 37 still has a code while
    // 38 is blank (0xFF). Where a fifth byte is written it is 0x10 for the clock's colon and 0xFF
    // otherwise.
    const Case cases[] = {
        {"number 7", {ZAZ_FP_NUMBER, &number7}, {0x88, 0x88, 0x88, 0xE8}, "0007"},
        {"clock 12:34", {ZAZ_FP_CLOCK, &clock}, {0xEB, 0x92, 0xC2, 0xE1, 0x10}, "12:34"},
        {"digits modulo 10000", {ZAZ_FP_DIGITS, &big}, {0x84, 0xE8, 0x80, 0xC0, 0xFF}, "6789"},
        {"two characters", {ZAZ_FP_TEXT, "Hi"}, {0xA1, 0xEF}, "Hi89"},
        {"five characters", {ZAZ_FP_TEXT, "ScAnS"}, {0xC4, 0x97, 0xA0, 0xA7}, "5cAn"},
        {"unknown characters blank", {ZAZ_FP_TEXT, "#%&*"}, {0xFF, 0xFF, 0xFF, 0xFF}, "    "},
        {"symbols", {ZAZ_FP_SYMBOLS, symbols}, {0x88, 0xF7, 0xBF, 0xFA, 0xFF}, "0-??"},
        {"symbols beyond the table blank", {ZAZ_FP_SYMBOLS, beyondTable}, {0xEB, 0xFF, 0xFF, 0x92, 0xFF}, "1  2"},
        {"init", {ZAZ_FP_INIT, nullptr}, {0xEF, 0xA7, 0xEF, 0x95, 0xFF}, "init"},
        {"scan", {ZAZ_FP_SCAN, nullptr}, {0xC4, 0x9C, 0xA0, 0xA7, 0xFF}, "5CAn"},
        {"play", {ZAZ_FP_PLAY, nullptr}, {0xB0, 0x9D, 0xA0, 0xC1, 0xFF}, "PLAY"},
        {"err", {ZAZ_FP_ERR, nullptr}, {0xFF, 0x94, 0xB7, 0xB7, 0xFF}, " Err"},
        {"done", {ZAZ_FP_DONE, nullptr}, {0x83, 0x88, 0xA7, 0x94, 0xFF}, "d0nE"},
        {"inst", {ZAZ_FP_INST, nullptr}, {0xEF, 0xA7, 0xC4, 0x95, 0xFF}, "in5t"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(1, ZAZ_FrontPanelDisplay(&test.data)) << test.what;
        EXPECT_EQ(test.written, lastWrite()) << test.what;
        EXPECT_EQ(test.shown, FrontPanelDevice::instance().shownText()) << test.what;
    }
}

// Two unknown kinds, then known kinds without the data they need. A null pointer alone is no
// reason to refuse: "init" and the other fixed words are shown with one.
TEST_F(FrontPanelTest, RequestsThatCannotBeShownWriteNothing) {
    size_t before = FrontPanelDevice::instance().writes().size();
    const ZAZ_FrontPanelData refused[] = {
        {17, nullptr}, {-1, nullptr}, {ZAZ_FP_SYMBOLS, nullptr}, {ZAZ_FP_NUMBER, nullptr}, {ZAZ_FP_TEXT, nullptr},
    };
    for (const ZAZ_FrontPanelData& data : refused) EXPECT_EQ(0, ZAZ_FrontPanelDisplay(&data)) << data.kind;
    EXPECT_EQ(0, ZAZ_FrontPanelDisplay(nullptr));
    EXPECT_EQ(before, FrontPanelDevice::instance().writes().size());
}

TEST_F(FrontPanelTest, TheLedTakesRequestsThreeToFive) {
    FrontPanelDevice& device = FrontPanelDevice::instance();
    size_t before = device.requests().size();
    // Another LED number or a state beyond 2 also returns 1 but sends nothing. The result does not
    // tell whether the LED changed, so the number of device requests is compared.
    EXPECT_EQ(1, ZAZ_FrontPanelLed(3, 1));
    EXPECT_EQ(1, ZAZ_FrontPanelLed(10, 3));
    EXPECT_EQ(before, device.requests().size());
    // State 1 becomes device request 4 and state 2 request 5. ZAZ_HardwareLed() reaches the same
    // device.
    EXPECT_EQ(1, ZAZ_FrontPanelLed(10, 1));
    EXPECT_EQ(4u, device.requests().back());
    EXPECT_EQ(FrontPanelDevice::LED_ON, device.led());
    EXPECT_EQ(1, ZAZ_HardwareLed(10, 2));
    EXPECT_EQ(5u, device.requests().back());
    EXPECT_EQ(1, ZAZ_FrontPanelLed(10, 0));
    EXPECT_EQ(FrontPanelDevice::LED_OFF, device.led());
}

TEST_F(FrontPanelTest, AfterClosingThePanelShowsBlankAndTakesNoRequests) {
    // Closing blanks all five bytes before the device is closed; afterwards requests return 0,
    // while closing again still returns 1.
    EXPECT_EQ(1, deinitialiseFrontPanel());
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), lastWrite());
    EXPECT_FALSE(FrontPanelDevice::instance().isOpen());
    ZAZ_FrontPanelData init{ZAZ_FP_INIT, nullptr};
    EXPECT_EQ(0, ZAZ_FrontPanelDisplay(&init));
    EXPECT_EQ(0, ZAZ_FrontPanelLed(10, 1));
    EXPECT_EQ(1, deinitialiseFrontPanel());
}

// The UI's thread, the control task and the console (a hardware reset) show things at the same
// time: each request's bytes reach the panel whole, never mixed with another's (they were made up
// in one buffer without a lock).
TEST_F(FrontPanelTest, RequestsFromTwoThreadsAtOnceEachWriteTheirOwnBytes) {
    // A const int with a constant value can be used in the lambda without a capture; as a plain
    // variable it would have to be captured.
    const int rounds = 2000;
    auto show = [](ZAZ_FrontPanelData data) {
        for (int i = 0; i < rounds; ++i) ZAZ_FrontPanelDisplay(&data);
    };
    int clock = 1234;
    // The request holds only a pointer to clock, so the thread must be joined before clock goes
    // out of scope.
    std::thread other(show, ZAZ_FrontPanelData{ZAZ_FP_CLOCK, &clock});
    show(ZAZ_FrontPanelData{ZAZ_FP_DASHES, nullptr});
    other.join();
    const Bytes clockBytes{0xEB, 0x92, 0xC2, 0xE1, 0x10}, dashes{0xF7, 0xF7, 0xF7, 0xF7, 0xFF};
    std::vector<Bytes> writes = FrontPanelDevice::instance().writes();
    // One write from opening and 2000 from each thread make 4001, so a lost request is noticed as
    // well as a mixed one.
    ASSERT_EQ(static_cast<size_t>(1 + 2 * rounds), writes.size()) << "init, then every request";
    size_t mixed = 0;
    // Starts at 1 to pass over the "init" write. A write that equals neither expected sequence
    // counts as mixed.
    for (size_t i = 1; i < writes.size(); ++i) mixed += writes[i] != clockBytes && writes[i] != dashes;
    EXPECT_EQ(0u, mixed);
}

TEST_F(FrontPanelTest, KeysReachTheCallBackAndAreRepliedWhileTheTestMenuIsOpen) {
    KeyRecorder keys;
    zaz_keys_install_callback(ZAZ_KeypressCallback{KeyRecorder::callback, &keys});
    FrontPanelDevice& device = FrontPanelDevice::instance();
    testing::internal::CaptureStdout();
    device.pressKey(FrontPanelDevice::KEY_DOWN);
    device.pressKey(FrontPanelDevice::KEY_UP);
    device.pressKey(FrontPanelDevice::KEY_STANDBY);
    // Key presses are awaited before the output and the recorder are read.
    device.waitIdle();
    EXPECT_EQ(std::string::npos, testing::internal::GetCapturedStdout().find("#*"));
    // Until the remote passes the middleware's call-back here, keys go through the console's path.
    EXPECT_EQ((std::vector<ZAZ_keypressId>{682, 683, 543}), keys.keys());

    // The second recorder takes over from the first: after these three keys the first still holds
    // its own three, and the key pressed after restoring becomes its fourth.
    KeyRecorder panelKeys;
    ZAZ_FrontPanelRegisterKeypressFunction(KeyRecorder::callback, &panelKeys);
    is_test_menu_open = 1;
    testing::internal::CaptureStdout();
    device.pressKey(FrontPanelDevice::KEY_UP);
    device.pressKey(FrontPanelDevice::KEY_STANDBY);
    device.pressKey(FrontPanelDevice::KEY_DOWN);
    device.waitIdle();
    std::string replies = testing::internal::GetCapturedStdout();
    // The flag is global, so it is put back before anything else can run with the test menu open.
    is_test_menu_open = 0;
    EXPECT_EQ("#**up\r\n#**stby\r\n#**down\r\n", replies);
    EXPECT_EQ((std::vector<ZAZ_keypressId>{683, 543, 682}), panelKeys.keys());
    ZAZ_FrontPanelRestorePreviousKeypressFunction();
    device.pressKey(FrontPanelDevice::KEY_UP);
    device.waitIdle();
    EXPECT_EQ(4u, keys.keys().size());
    // The installed call-back points to the local recorder and must be gone before the recorder is
    // destroyed.
    zaz_keys_clear_callbacks();
}

// Does not use the fixture, whose SetUp() requires opening to succeed.
TEST(FrontPanelAbsentTest, ABoardWithoutPanelLeavesItClosed) {
    FrontPanelDevice::instance().reset();
    FrontPanelDevice::instance().setPresent(false);
    zaz_front_panel_reset();
    EXPECT_EQ(0, initialiseFrontPanel());
    ZAZ_FrontPanelData init{ZAZ_FP_INIT, nullptr};
    EXPECT_EQ(0, ZAZ_FrontPanelDisplay(&init));
    EXPECT_EQ(0, ZAZ_FrontPanelLed(10, 1));
    EXPECT_TRUE(FrontPanelDevice::instance().writes().empty());
    FrontPanelDevice::instance().reset();
}

// The type can be read and set without opening the panel. A value set through the hardware state
// is the one getFrontPanelType() returns.
TEST(FrontPanelTypeTest, HardwareStateKindZeroIsThePanelType) {
    int value = 0;
    EXPECT_EQ(1, ZAZ_HardwareGetState(ZAZ_HW_STATE_FRONT_PANEL_TYPE, &value));
    EXPECT_EQ(11, value);
    int type = 4;
    EXPECT_EQ(1, ZAZ_HardwareSetState(ZAZ_HW_STATE_FRONT_PANEL_TYPE, &type));
    EXPECT_EQ(4, getFrontPanelType());
    zaz_front_panel_reset();
}

}  // namespace

}  // namespace frontpaneltest
