// The hidden test menu's middleware object over the porting layer's menu: its rows as items, keys
// passed to a row, notifications reaching the listener, and the PIN checker built from the
// setting "Config/TestMenu" "Pin".
#include "ivra/AnyTestMenuListener.h"
#include "ivra/IVRATestMenu.h"
#include "ivra/IVRATestMenuPinChecker.h"
#include "porting/system/zaz_test_menu.h"
#include "tests/support/AttachedSoftwareProfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class TestMenuRecorder : public AnyTestMenuListener {
public:
    void menuExecuteAction(ZAZ_TestMenuAction action, const ZAZ_TestMenuActionData* data) override {
        actions.push_back({action, data != nullptr ? data->index : -1});
    }
    struct Heard {
        ZAZ_TestMenuAction action;
        int index;
    };
    std::vector<Heard> actions;
};

}  // namespace

TEST(TestMenuPinChecker, AcceptsTheCodeDigitByDigit) {
    struct Case {
        const char* name;
        unsigned pin;
        std::vector<unsigned> digits;
        std::vector<bool> results;
    } cases[] = {
        {"the seven digits", 1234567, {1, 2, 3, 4, 5, 6, 7}, {false, false, false, false, false, false, true}},
        {"a wrong first digit, the eighth dropped, then the code",
         1234567,
         {9, 2, 3, 4, 5, 6, 7, 1, 1, 2, 3, 4, 5, 6, 7},
         {false, false, false, false, false, false, false, false, false, false, false, false, false, false, true}},
        {"a digit of 10 clears the entry", 12, {1, 10, 1, 2}, {false, false, false, true}},
        {"a PIN of 0 matches nothing", 0, {0, 0, 1}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IVRATestMenuPinChecker checker(c.pin);
        EXPECT_EQ(c.pin, checker.pin());
        for (size_t i = 0; i < c.digits.size(); ++i) EXPECT_EQ(c.results[i], checker.nextDigit(c.digits[i])) << i;
    }
    IVRATestMenuPinChecker checker(12);
    EXPECT_FALSE(checker.nextDigit(1));
    checker.reset();
    EXPECT_FALSE(checker.nextDigit(2));
}

TEST(TestMenu, PinComesFromTheSetting) {
    ProfileImageBuilder software("swprofile");
    software.setNumber("Config/TestMenu", "Pin", 2468135);
    AttachedSoftwareProfile profile(software);
    ASSERT_TRUE(profile.attached);
    IVRATestMenu menu;
    EXPECT_EQ(2468135u, menu.pinChecker().pin());
    for (unsigned digit : {2u, 4u, 6u, 8u, 1u, 3u}) EXPECT_FALSE(menu.pinChecker().nextDigit(digit));
    EXPECT_TRUE(menu.pinChecker().nextDigit(5));
}

TEST(TestMenu, RowsKeysAndNotificationsOfThePortingLayersMenu) {
    zaz_test_menu_reset();
    IVRATestMenu menu;
    EXPECT_FALSE(menu.close()) << "never opened";
    EXPECT_EQ(nullptr, menu.title());
    EXPECT_EQ(0u, menu.size());
    EXPECT_TRUE(menu.item(0).empty());

    TestMenuRecorder listener;
    ASSERT_TRUE(menu.open(listener));
    ASSERT_NE(nullptr, menu.title());
    ASSERT_EQ(static_cast<unsigned>(ZAZ_TEST_MENU_ITEMS), menu.size());
    IVRATestMenu::Item first = menu.item(0);
    EXPECT_STREQ("Front panel key test", first.name());
    EXPECT_STREQ("select", first.value());
    EXPECT_FALSE(first.type());
    EXPECT_TRUE(first.active());

    // Past the last row: an empty item carrying its index that refuses every key.
    IVRATestMenu::Item past = menu.item(menu.size());
    EXPECT_EQ(menu.size(), past.index());
    EXPECT_EQ(nullptr, past.name());
    EXPECT_EQ(nullptr, past.value());
    EXPECT_FALSE(past.active());
    EXPECT_FALSE(past.type());
    EXPECT_FALSE(past.verify(ZAZ_KEY_SELECT));
    EXPECT_FALSE(past.action(ZAZ_KEY_SELECT));

    // The CVBS/RGB row: a two-state row changed with right (to CVBS) but not with left.
    unsigned cvbsRow = 0;
    while (cvbsRow < menu.size() && std::strcmp(menu.item(cvbsRow).name(), "CVBS/RGB (pin16) test") != 0) ++cvbsRow;
    ASSERT_LT(cvbsRow, menu.size());
    IVRATestMenu::Item cvbs = menu.item(cvbsRow);
    EXPECT_TRUE(cvbs.type());
    EXPECT_FALSE(cvbs.action(ZAZ_KEY_LEFT));
    EXPECT_STREQ("RGB", cvbs.value());
    EXPECT_TRUE(cvbs.action(ZAZ_KEY_RIGHT));
    EXPECT_STREQ("CVBS", menu.item(cvbsRow).value());

    // The porting layer's notifications reach the listener that opened the menu.
    zaz_test_menu_send_action(ZAZ_TEST_MENU_REDRAW, 3, 0);
    ASSERT_FALSE(listener.actions.empty());
    EXPECT_EQ(static_cast<ZAZ_TestMenuAction>(ZAZ_TEST_MENU_REDRAW), listener.actions.back().action);
    EXPECT_EQ(3, listener.actions.back().index);

    menu.close();
    size_t heard = listener.actions.size();
    zaz_test_menu_send_action(ZAZ_TEST_MENU_REDRAW, 4, 0);
    EXPECT_EQ(heard, listener.actions.size()) << "nothing after close";
    EXPECT_EQ(static_cast<unsigned>(ZAZ_TEST_MENU_ITEMS), menu.size()) << "the last menu stays readable";
    zaz_test_menu_reset();
}
