// The factory test menu driven by a test dialog as the middleware's would drive it: keys pass the
// selected item's verifier, UP and DOWN give the item the leave key and move the cursor, the
// listener's actions move, hide, show and press OK, Exit closes the menu, and the values the
// dialog draws are the items' own value fields in the descriptor the menu handed it.
#include "porting/media/zaz_output_volume.h"
#include "porting/media/zaz_scart.h"
#include "porting/system/KeyVerifierManager.h"
#include "porting/system/zaz_ip.h"
#include "porting/system/zaz_keys.h"
#include "porting/system/zaz_production_protocol.h"
#include "porting/system/zaz_production_test.h"
#include "porting/system/zaz_remote_control.h"
#include "porting/system/zaz_removable.h"
#include "porting/system/zaz_test_channels.h"
#include "porting/system/zaz_test_menu.h"
#include "porting/system/zaz_vcp.h"
#include "tests/porting/system/PortingTestSupport.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

enum { UP = 522, DOWN = 523, LEFT = 524, RIGHT = 525, OK = 526, EXIT = 528 };

// The dialog: the cursor, the keys refused, hidden or shown, closed with the menu's answer.
class TestDialog {
public:
    void open() {
        ZAZ_TestMenuListenerPair pair{listener, this};
        testing::internal::CaptureStdout();
        menu = ZAZ_TestMenuOpen(&pair, this);
        testing::internal::GetCapturedStdout();
        ZAZ_RemoteRegisterKeypressFunction(keyCallback, this);
    }

    // A key pressed on the remote control; the console's output of it is returned.
    std::string press(int key) {
        testing::internal::CaptureStdout();
        ZAZ_CallKeyPressFunction(key);
        return testing::internal::GetCapturedStdout();
    }

    // The value the dialog draws beside the item: the descriptor's item value.
    const char* value(int index) const { return __atomic_load_n(&menu->items[index].value, __ATOMIC_ACQUIRE); }

    void moveTo(int index) {
        while (cursor != index) press(cursor < index ? DOWN : UP);
    }

    ZAZ_TestMenuDescriptor* menu = nullptr;
    int cursor = 0;
    bool hidden = false;
    bool closed = false;
    int closeResult = -1;
    std::vector<int> refused;

private:
    static void listener(uint32_t action, ZAZ_TestMenuActionData* data, void* self) {
        TestDialog& dialog = *static_cast<TestDialog*>(self);
        switch (action) {
            case ZAZ_TEST_MENU_SHOW: dialog.hidden = false; break;
            case ZAZ_TEST_MENU_HIDE: dialog.hidden = true; break;
            case ZAZ_TEST_MENU_MOVE_CURSOR: dialog.cursor = data->index; break;
            default: break;
        }
    }

    static void keyCallback(ZAZ_keypressId key, void* self) {
        TestDialog& dialog = *static_cast<TestDialog*>(self);
        if (key == EXIT) {
            dialog.closed = true;
            dialog.closeResult = ZAZ_TestMenuClose();
            return;
        }
        ZAZ_TestMenuItem& item = dialog.menu->items[dialog.cursor];
        if (!item.verifier(key)) {
            dialog.refused.push_back(key);
            return;
        }
        if (key == UP || key == DOWN) {
            item.action(dialog.cursor, ZAZ_TEST_MENU_LEAVE_KEY, item.userData);
            dialog.cursor = (dialog.cursor + (key == DOWN ? 1 : ZAZ_TEST_MENU_ITEMS - 1)) % ZAZ_TEST_MENU_ITEMS;
            return;
        }
        item.action(dialog.cursor, key, item.userData);
    }
};

class TestMenuTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        std::ifstream in(std::string(QUOLT_PC_PROFILE_IMAGES) + "/hwprofile.bin", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        void* buffer = malloc(bytes.size());
        memcpy(buffer, bytes.data(), bytes.size());
        ASSERT_TRUE(ProfileManager::getInstance().attachProfile(
            new ROMProfile(static_cast<ROMProfileHeader*>(buffer), bytes.size(), false)));
        ProfileCacheEntry::resetAll();
        zaz_output_set_settle_waits(false);
        ASSERT_EQ(1, AVSwitchInit());
        ASSERT_EQ(1, ZAZ_RemoteInit());
        zaz_test_menu_reset();
        zaz_test_channels_reset();
        dialog.open();
    }
    void TearDown() override {
        if (!dialog.closed) ZAZ_TestMenuClose();
        zaz_keys_clear_callbacks();
        zaz_test_menu_reset();
        zaz_vcp_reset_for_test();
        ZAZ_ScartOnOff(0, 0);
        zaz_scart_reset_for_test();
        PortingRootTest::TearDown();
    }

    TestDialog dialog;
};

}  // namespace

TEST_F(TestMenuTest, OpenedMenuHasItsItemsAndTheFlag) {
    ASSERT_NE(nullptr, dialog.menu);
    EXPECT_EQ(16u, dialog.menu->count);
    EXPECT_EQ(0u, dialog.menu->zero);
    EXPECT_EQ(0, strncmp("Test Menu (Q3318)  sw ver: v", dialog.menu->title, 28)) << dialog.menu->title;
    EXPECT_STREQ("HDD read/write test", dialog.menu->items[10].name);
    EXPECT_EQ(1, is_test_menu_open.load());
    EXPECT_STREQ("NOK", dialog.value(13));  // no eth0 address file
    EXPECT_STREQ("Disconnected", dialog.value(12));
}

TEST_F(TestMenuTest, TvSatItemAcceptsOnlyTheKeyOfItsState) {
    dialog.moveTo(5);
    EXPECT_STREQ("SAT", dialog.value(5));
    dialog.press(LEFT);
    EXPECT_EQ(std::vector<int>{LEFT}, dialog.refused);
    dialog.press(RIGHT);
    EXPECT_STREQ("SAT", dialog.value(5));
    dialog.press(RIGHT);
    EXPECT_EQ((std::vector<int>{LEFT, RIGHT}), dialog.refused);
    dialog.press(LEFT);
    EXPECT_STREQ("TV", dialog.value(5));
}

TEST_F(TestMenuTest, CvbsRgbItemTogglesWithItsOwnKeys) {
    dialog.moveTo(4);
    EXPECT_STREQ("RGB", dialog.value(4));
    dialog.press(LEFT);
    EXPECT_EQ(std::vector<int>{LEFT}, dialog.refused);
    dialog.press(RIGHT);
    EXPECT_STREQ("CVBS", dialog.value(4));
    EXPECT_EQ(static_cast<ZAZ_ScartVideoOutputMode>(ZAZ_SCART_CVBS), get_scart_video_output_mode());
    dialog.press(RIGHT);
    EXPECT_EQ((std::vector<int>{LEFT, RIGHT}), dialog.refused);
    // Leaving puts RGB back.
    dialog.press(DOWN);
    EXPECT_STREQ("RGB", dialog.value(4));
    EXPECT_EQ(static_cast<ZAZ_ScartVideoOutputMode>(ZAZ_SCART_RGB), get_scart_video_output_mode());
}

TEST_F(TestMenuTest, LeavingTheHdcpItemChecksAgain) {
    dialog.moveTo(14);
    dialog.press(OK);
    EXPECT_STREQ("NOK", dialog.value(14));
    makeFolder("/root/rootfs_rarely_rw");
    writeFile(ZAZ_HDCP_KEYS_FILE, "keys");
    dialog.press(DOWN);
    EXPECT_STREQ("OK", dialog.value(14));
}

TEST_F(TestMenuTest, RemoteControlTestNamesTheKeys) {
    dialog.moveTo(2);
    dialog.press(OK);
    EXPECT_STREQ("IN PROGRESS (press OK to end)", dialog.value(2));
    EXPECT_NE(std::string::npos, dialog.press(581).find("#*Lib\r\n"));
    EXPECT_STREQ("Lib", dialog.value(2));
    EXPECT_NE(std::string::npos, dialog.press(536).find("#*INVALID\r\n"));
    EXPECT_STREQ("INVALID", dialog.value(2));
    EXPECT_NE(std::string::npos, dialog.press(OK).find("#*OK (select)\r\n"));
    EXPECT_STREQ("OK", dialog.value(2));
    // The dialog has the keys again.
    dialog.press(DOWN);
    EXPECT_EQ(3, dialog.cursor);
}

TEST_F(TestMenuTest, UsbItemFollowsPlugAndUnplug) {
    makeFolder("/stick");
    ASSERT_EQ(0, system(("quolt-usb plug sdc '" + path("/stick") + "'").c_str()));
    EXPECT_TRUE(testsupport::waitFor([this] { return strcmp(dialog.value(11), "Connected") == 0; }, 30000));
    ASSERT_EQ(0, system("quolt-usb unplug sdc"));
    EXPECT_TRUE(testsupport::waitFor([this] { return strcmp(dialog.value(11), "Not connected") == 0; }, 30000));
    zaz_removable_stop();
    testing::internal::CaptureStdout();
    vcpCheckUsbPlugged(nullptr);
    EXPECT_EQ("#*Removable Device Not Exist\r\n", testing::internal::GetCapturedStdout());
}

TEST_F(TestMenuTest, FactoryResetClosesTheMenuAndCloseReturnsTheRequest) {
    dialog.moveTo(15);
    dialog.press(OK);
    EXPECT_STREQ("Resetting", dialog.value(15));
    EXPECT_TRUE(dialog.closed);
    EXPECT_EQ(1, dialog.closeResult);
    EXPECT_EQ(0, is_test_menu_open.load());
}

TEST_F(TestMenuTest, NetworkItemFollowsTheStatusOfEth0) {
    ZAZ_IPParams status = {};
    status.link = 1;
    status.state = ZAZ_IP_STATE_DHCP;
    snprintf(status.ipAddress, sizeof status.ipAddress, "192.168.7.21");
    snprintf(status.interfaceName, sizeof status.interfaceName, "eth0");
    testing::internal::CaptureStdout();
    onTestMenuNetworkStatus(&status);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_STREQ("192.168.7.21", dialog.value(12));
    EXPECT_NE(std::string::npos, log.find("192.168.7.21\n"));
    // The same status again changes nothing.
    zaz_test_menu_set_value(12, "unchanged");
    onTestMenuNetworkStatus(&status);
    EXPECT_STREQ("unchanged", dialog.value(12));
    dialog.moveTo(12);
    dialog.press(OK);
    EXPECT_STREQ("OK", dialog.value(12));

    status.link = 0;
    status.ipAddress[0] = '\0';
    testing::internal::CaptureStdout();
    onTestMenuNetworkStatus(&status);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Network not connected\n"));
    EXPECT_STREQ("Not connected", dialog.value(12));
    dialog.press(OK);
    EXPECT_STREQ("NOK", dialog.value(12));
}
