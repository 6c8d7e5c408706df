// The production commands that switch the outputs: SCART video mode and aspect on the simulated
// GPIO lines and displays, and the HDMI resolution with a simulated sink.
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_hdmi_private.h"
#include "porting/media/zaz_output_volume.h"
#include "porting/media/zaz_scart.h"
#include "porting/media/zaz_vbi.h"
#include "porting/system/zaz_vcp.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/porting/system/production/ProductionTestSupport.h"
#include "tests/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using productiontest::withInt;

class ProductionScartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileImageBuilder builder("hwprofile");
        builder.setText("BoardConfig", "BoardType", "TEST_BOARD");
        builder.setNumber("BoardConfig/TEST_BOARD", "SCART_FB_CONT", 20);
        builder.setNumber("BoardConfig/TEST_BOARD", "SCART_SLB1_CONT", 21);
        builder.setNumber("BoardConfig/TEST_BOARD", "SCART_SLB2_CONT", 22);
        builder.setNumber("BoardConfig/TEST_BOARD", "HDMI_5V_CONT", 23);
        ASSERT_TRUE(m_profiles.attach(builder.build()));
        zaz_output_set_settle_waits(false);
        ChipPlatform::instance().clearEnvironment();
        zaz_scart_reset_for_test();
        zaz_vbi_reset_for_test();
        for (unsigned i = 0; i < 2; ++i) ChipPlatform::instance().display(i)->reset();
        ASSERT_EQ(1, AVSwitchInit());
    }
    void TearDown() override {
        ZAZ_ScartOnOff(0, 0);
        zaz_scart_reset_for_test();
        zaz_vbi_reset_for_test();
        ChipPlatform::instance().clearEnvironment();
    }
    AttachedProfiles m_profiles;
};

}  // namespace

TEST_F(ProductionScartTest, Pin16SetsTheVideoModeAndPin8TheAspect) {
    struct Case {
        int value;
        const char* reply;
        ZAZ_ScartVideoOutputMode mode;
    } modes[] = {{0, "#*PIN16 : CVBS\r\n", ZAZ_SCART_CVBS},
                 {2, "#*PIN16 : SVIDEO\r\n", ZAZ_SCART_SVIDEO},
                 {1, "#*PIN16 : RGB\r\n", ZAZ_SCART_RGB},
                 {0, "#*PIN16 : CVBS\r\n", ZAZ_SCART_CVBS},
                 {7, "#*PIN16 : NOK\r\n", ZAZ_SCART_RGB}};  // RGB set, NOK replied
    for (const Case& c : modes) {
        EXPECT_EQ(c.reply, withInt(vcpPin16, c.value)) << c.value;
        EXPECT_EQ(c.mode, get_scart_video_output_mode()) << c.value;
    }
    struct Aspect {
        int value;
        const char* reply;
    } aspects[] = {{1, "#*PIN 8 : 4:3\r\n"}, {2, "#*PIN 8 : 16:9\r\n"}, {0, "#*PIN 8 : OFF!\r\n"}, {3, "#*PIN 8 : NOK\r\n"}};
    for (const Aspect& c : aspects) EXPECT_EQ(c.reply, withInt(vcpPin8, c.value)) << c.value;
}

namespace {

HdmiOutput::Status sinkWith1080iAnd720p() {
    HdmiOutput::Status s = {};
    s.connected = true;
    s.maxPcmChannels = 2;
    s.hdmiReceiver = true;
    s.videoFormatSupported[27] = true;  // 1080i
    s.videoFormatSupported[35] = true;  // 720p
    s.preferredVideoFormat = 27;
    return s;
}

class ProductionHdmiTest : public ::testing::Test {
protected:
    void SetUp() override {
        zaz_output_set_settle_waits(false);
        ZAZ_HDMIInit();
        zaz_hdmi_reset_for_test();
        hdmi_output()->reset();
        hdmi_output()->attachSink(sinkWith1080iAnd720p());
        zaz_hdmi_on_off(1);
        ASSERT_EQ(1, zaz_hdmi_state().connected);
    }
    void TearDown() override {
        zaz_hdmi_reset_for_test();
        ChipNotifier::instance().waitIdle();
        hdmi_output()->reset();
        for (unsigned i = 0; i < 2; ++i) ChipPlatform::instance().display(i)->reset();
    }
};

}  // namespace

TEST_F(ProductionHdmiTest, AResolutionAlreadyInUseIsReplied) {
    EXPECT_EQ("", withInt(vcpHdmiResolution, 0));  // 720p applied: no reply
    EXPECT_EQ(ZAZ_HDMI_720P, ZAZ_HDMIGetCurrentHDMIVideoOutputResolution());
    EXPECT_EQ("", withInt(vcpHdmiResolution, 1));
    EXPECT_EQ("#*HDMI Resolution: 1080i\n\r\n", withInt(vcpHdmiResolution, 1));
    EXPECT_EQ(ZAZ_HDMI_1080I, ZAZ_HDMIGetCurrentHDMIVideoOutputResolution());
    // Any other index requests code 0: the first time a change, then the code in use.
    withInt(vcpHdmiResolution, 9);
    EXPECT_EQ("#*HDMI Resolution: NOK\n\r\n", withInt(vcpHdmiResolution, 9));
}
