// The remote control over the simulated RC-5 remote and the chip's IR receiver, with the PC
// product's remote (system address 8; KeySelect is command 87, KeyVolumeUp 16, KeyRadio 64,
// KeyMyButton 56): repeats of held keys, toggles, addresses, the my-button long press, the
// console's test keys and the test station's replies. The fixture stops the clock the repeats
// and long presses count on, and moves it on itself: the frames of a hold come exactly 114 ms
// apart however loaded the machine is.
#include "tests/porting/system/KeyTestSupport.h"

#include "platform/chip/IrInput.h"
#include "porting/system/zaz_production_protocol.h"
#include "porting/system/zaz_remote_control.h"
#include "tests/support/StoppedStepClock.h"

namespace remotecontroltest {

namespace {

using namespace keytest;

const unsigned kSelect = 87;
const unsigned kVolumeUp = 16;
const unsigned kRadio = 64;
const unsigned kMyButton = 56;

class RemoteControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profiles.software().setNumber("Config/TestMenu", "Pin", 1234567);
        m_profiles.attach();
        ASSERT_EQ(1, ZAZ_RemoteInit());
        ZAZ_RemoteRegisterKeypressFunction(KeyRecorder::callback, &m_keys);
    }

    // Whatever a test left held is let go before the clock runs again.
    void TearDown() override { pause(); }

    // Presses a key once: its frame is received and its call-back has run.
    static void press(unsigned command, unsigned address = 8) {
        IrInput::instance().press(command, address);
        IrInput::instance().waitIdle();
    }

    // Holds a key for the given number of repeat frames after the first.
    void hold(unsigned command, unsigned repeats) {
        IrInput::instance().hold(command, repeats * IrInput::FRAME_INTERVAL_MS);
        m_clock.advance(repeats * IrInput::FRAME_INTERVAL_MS);
        IrInput::instance().waitIdle();
    }

    // Lets 300 ms pass: past the repeat window, and a held my-button is let go.
    void pause() {
        m_clock.advance(300);
        IrInput::instance().waitIdle();
    }

    StoppedStepClock m_clock;
    Profiles m_profiles;
    KeyRecorder m_keys;
};

TEST_F(RemoteControlTest, HeldKeysGiveOneKeyOrEverySecondRepeatFrame) {
    // Seven frames of one hold: repeats are frames within 250 ms of the one before.
    hold(kSelect, 6);
    EXPECT_EQ((std::vector<ZAZ_keypressId>{526}), m_keys.keys());
    pause();
    m_keys.clear();
    ZAZ_KeyRepeatOn(526);
    EXPECT_EQ(1, ZAZ_IsKeyRepeatOn(526));
    hold(kSelect, 6);
    // The first frame, then the third, fifth and seventh.
    EXPECT_EQ((std::vector<ZAZ_keypressId>{526, 526, 526, 526}), m_keys.keys());
    ZAZ_KeyRepeatOff(526);
    EXPECT_EQ(0, ZAZ_IsKeyRepeatOn(526));
}

TEST_F(RemoteControlTest, AFrameOfTheSameKeyAfterTheRepeatWindowIsANewPress) {
    // The remote's toggle bit stays as it was (a remote that lost a press): the same code twice.
    IrInput::instance().sendFrame(IrInput::Rc5Frame{8, kSelect, false});
    IrInput::instance().waitIdle();
    m_clock.advance(249);
    IrInput::instance().sendFrame(IrInput::Rc5Frame{8, kSelect, false});
    IrInput::instance().waitIdle();
    EXPECT_EQ((std::vector<ZAZ_keypressId>{526}), m_keys.keys());
    m_clock.advance(250);
    IrInput::instance().sendFrame(IrInput::Rc5Frame{8, kSelect, false});
    IrInput::instance().waitIdle();
    EXPECT_EQ((std::vector<ZAZ_keypressId>{526, 526}), m_keys.keys());
}

TEST_F(RemoteControlTest, MyButtonGivesItsKeyOnReleaseOrTheLongKeyOnceAfterFiveSeconds) {
    struct Case {
        unsigned holdMs;
        std::vector<ZAZ_keypressId> keys;
    };
    const Case cases[] = {
        {0, {605}},      // a brief press
        {2000, {605}},   // held, let go before five seconds
        {4900, {605}},   // the last repeat at 4788 ms
        {5500, {606}},   // the long key once, and no short press when it is let go
        {12000, {606}},  // held on: still once
    };
    for (const Case& test : cases) {
        m_keys.clear();
        IrInput::instance().hold(kMyButton, test.holdMs);
        unsigned repeats = test.holdMs / IrInput::FRAME_INTERVAL_MS;
        m_clock.advance(repeats * IrInput::FRAME_INTERVAL_MS);
        IrInput::instance().waitIdle();
        // Nothing before the release.
        if (test.keys.front() == 605) {
            EXPECT_TRUE(m_keys.keys().empty()) << test.holdMs;
        }
        pause();
        EXPECT_EQ(test.keys, m_keys.keys()) << test.holdMs;
    }
}

TEST_F(RemoteControlTest, FramesGiveKeysByAddressCommandAndToggle) {
    struct Case {
        const char* what;
        std::vector<IrInput::Rc5Frame> frames;
        std::vector<ZAZ_keypressId> keys;
    };
    const Case cases[] = {
        {"two presses with a changed toggle bit", {{8, kSelect, false}, {8, kSelect, true}}, {526, 526}},
        {"a repeated frame of one press", {{8, kVolumeUp, false}, {8, kVolumeUp, false}}, {544}},
        {"another system address", {{9, kSelect, true}}, {}},
        {"a command no key carries", {{8, 99, false}}, {}},
        {"an extended command (preamble B)", {{8, kRadio, true}}, {553}},
        {"keys in turn", {{8, kSelect, false}, {8, kVolumeUp, false}, {8, kSelect, false}}, {526, 544, 526}},
    };
    for (const Case& test : cases) {
        m_keys.clear();
        for (const IrInput::Rc5Frame& frame : test.frames) IrInput::instance().sendFrame(frame);
        IrInput::instance().waitIdle();
        EXPECT_EQ(test.keys, m_keys.keys()) << test.what;
        pause();
    }
}

TEST_F(RemoteControlTest, RestoringThePreviousCallBackTwiceKeepsThePrevious) {
    KeyRecorder temporary;
    ZAZ_RemoteRegisterKeypressFunction(KeyRecorder::callback, &temporary);
    press(kSelect);
    EXPECT_EQ(1u, temporary.keys().size());
    EXPECT_EQ(1, ZAZ_RestorePreviousKeypressFunction());
    EXPECT_EQ(1, ZAZ_RestorePreviousKeypressFunction());
    press(kVolumeUp);
    EXPECT_EQ((std::vector<ZAZ_keypressId>{544}), m_keys.keys());
    EXPECT_EQ(1u, temporary.keys().size());
}

TEST_F(RemoteControlTest, ConsoleKeysAndTheTestMenuPin) {
    ASSERT_TRUE(typeCommand("key_ok"));
    ASSERT_TRUE(typeCommand("key_stby"));
    EXPECT_EQ((std::vector<ZAZ_keypressId>{526, 543}), m_keys.keys());
    m_keys.clear();
    // The PIN setting's seven digits.
    EXPECT_EQ(1234567, ZAZ_TestMenuPin());
    ASSERT_TRUE(typeCommand("testmenu"));
    EXPECT_EQ((std::vector<ZAZ_keypressId>{513, 514, 515, 516, 517, 518, 519}), m_keys.keys());
}

TEST_F(RemoteControlTest, TheProductionCommandsTypeThePinAndNameIt) {
    zaz_init_production_protocol();
    ASSERT_NE(nullptr, DebugCommandList::instance().find("1234567"));
    EXPECT_EQ(nullptr, DebugCommandList::instance().find("7250913"));
    ASSERT_TRUE(typeCommand("1234567"));
    EXPECT_EQ((std::vector<ZAZ_keypressId>{513, 514, 515, 516, 517, 518, 519}), m_keys.keys());
}

TEST_F(RemoteControlTest, WithTheTestMenuOpenKeysAreRepliedToTheTestStation) {
    is_test_menu_open = 1;
    testing::internal::CaptureStdout();
    press(kSelect);
    std::string output = testing::internal::GetCapturedStdout();
    is_test_menu_open = 0;
    EXPECT_NE(std::string::npos, output.find("#*select\r\n")) << output;
    EXPECT_EQ(std::string::npos, output.find("-> key_code")) << output;
    EXPECT_EQ((std::vector<ZAZ_keypressId>{526}), m_keys.keys());
    pause();
    testing::internal::CaptureStdout();
    press(kVolumeUp);
    output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string::npos, output.find("#*")) << output;
    EXPECT_NE(std::string::npos, output.find("-> key_code:544  [KeyVolumeUp]")) << output;
}

TEST_F(RemoteControlTest, SupportedKeysAndFixedAnswers) {
    for (ZAZ_keypressId key : {512, 535, 538, 543, 548, 560, 578, 589, 620}) EXPECT_EQ(1, ZAZ_IsKeySupported(key)) << key;
    for (ZAZ_keypressId key : {511, 536, 549, 552, 561, 579, 621, 715}) EXPECT_EQ(0, ZAZ_IsKeySupported(key)) << key;
    EXPECT_EQ(0, ZAZ_SetKeyRepeatParameters(500, 100));
    EXPECT_EQ(1, ZAZ_SetRCSystemCode(3));
    EXPECT_EQ(1, ZAZ_RemoteNonLinearPlaybackKeysSupported());
    EXPECT_EQ(&IrInput::instance(), zaz_rc_get_ir_handle());
}

// Remote models of another system address, and the two-table remotes.
TEST(RemoteModelsTest, ModelsAnswerTheirSystemAddresses) {
    struct Case {
        const char* type;
        unsigned address;
    };
    const Case cases[] = {{ZAZ_RC_MODEL_SYSTEM_27, 27}, {ZAZ_RC_MODEL_SYSTEM_14, 14}, {"ANY_OTHER", 8}};
    KeyRecorder keys;
    for (const Case& test : cases) {
        ProfileImageBuilder hardware(PROFILE_HARDWARE);
        hardware.setText("RemoteControl", "RcType", test.type);
        hardware.setNumber(std::string("RemoteControl/") + test.type, "KeySelect", 87);
        ASSERT_TRUE(ProfileManager::getInstance().attachProfile(loadedProfile(hardware.build())));
        ProfileCacheEntry::resetAll();
        ZAZ_RemoteInit();
        ZAZ_RemoteRegisterKeypressFunction(KeyRecorder::callback, &keys);
        EXPECT_EQ(test.address, zaz_rc_system_address()) << test.type;
        keys.clear();
        IrInput::instance().press(87, test.address == 8 ? 27 : 8);
        IrInput::instance().press(87, test.address);
        IrInput::instance().waitIdle();
        EXPECT_EQ((std::vector<ZAZ_keypressId>{526}), keys.keys()) << test.type;
        AnyProfile* attached = nullptr;
        ASSERT_TRUE(ProfileManager::getInstance().getProfile(PROFILE_HARDWARE, attached));
        ProfileManager::getInstance().detachProfile(attached);
        delete attached;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}

TEST(RemoteModelsTest, TwoTableRemotesMapTheirSecondTableOnAddressesZeroAndSix) {
    ProfileImageBuilder hardware(PROFILE_HARDWARE);
    hardware.setText("RemoteControl", "RcType", "Vorle_TV");
    hardware.setNumber("RemoteControl/Vorle_TV", "KeySelect", 87);
    hardware.setNumber("RemoteControl/Vorle_Vcr", "KeySelect", 23);
    hardware.setNumber("RemoteControl/Vorle_Vcr", "KeyVolumeUp", 16);
    ASSERT_TRUE(ProfileManager::getInstance().attachProfile(loadedProfile(hardware.build())));
    ProfileCacheEntry::resetAll();
    ZAZ_RemoteInit();
    EXPECT_EQ(0u, zaz_rc_system_address());
    EXPECT_EQ(526, mapPradikKey(87, 0));
    EXPECT_EQ(526, mapPradikKey(23, 1));
    EXPECT_EQ(ZAZ_KEY_NONE, mapPradikKey(23, 2));
    KeyRecorder keys;
    ZAZ_RemoteRegisterKeypressFunction(KeyRecorder::callback, &keys);
    IrInput::instance().press(23, 0);
    IrInput::instance().press(16, 6);
    IrInput::instance().press(87, 0);  // row 1 has no 87
    IrInput::instance().waitIdle();
    EXPECT_EQ((std::vector<ZAZ_keypressId>{526, 544}), keys.keys());
    AnyProfile* attached = nullptr;
    ASSERT_TRUE(ProfileManager::getInstance().getProfile(PROFILE_HARDWARE, attached));
    ProfileManager::getInstance().detachProfile(attached);
    delete attached;
    ProfileCacheEntry::resetAll();
}

}  // namespace

}  // namespace remotecontroltest
