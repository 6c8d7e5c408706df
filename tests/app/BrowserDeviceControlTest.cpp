// The settings the browser plug-ins change, over a running UI: a change the UI queue takes is made
// on the UI thread; one it refuses (the queue closed in standby) is answered false, and the copy
// the engine side reads keeps the value the receiver still has.
#include "app/BrowserDeviceControl.h"

#include "app/UserPreferences.h"
#include "porting/media/zaz_scart.h"
#include "tests/app/PreferencesControl.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "utilities/FunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>

namespace {

using uiframeworktestsupport::StartedApp;

TEST(BrowserDeviceControl, AChangeTheUIQueueRefusesIsAnsweredFalseAndNotKept) {
    StartedApp s;
    ASSERT_TRUE(s.started);
    apptest::PreferencesControl store;
    UserPreferences preferences(store.facade);
    preferences.initialise();
    BrowserDeviceControl control(s.app.framework(), preferences, s.control.facade, nullptr);
    auto uiVolume = [&] {
        int volume = -1;
        s.app.onUIThread([&] { volume = int(preferences.getVolume()); });
        return volume;
    };

    int before = -1;
    ASSERT_TRUE(control.getSetting(AnyBrowserDeviceControl::VOLUME, before));
    const int taken = before == 40 ? 45 : 40;
    ASSERT_TRUE(control.setSetting(AnyBrowserDeviceControl::VOLUME, taken));
    EXPECT_TRUE(testsupport::waitFor([&] { return uiVolume() == taken; }));
    // A menu language other than the one shown: the first of these the menus offer.
    const std::string shown = control.menuLanguage();
    std::string other;
    for (const char* code : {"eng", "deu", "cym", "gla", "gle", "fra"})
        if (code != shown && control.setMenuLanguage(code)) {
            other = code;
            break;
        }
    ASSERT_FALSE(other.empty()) << "no second menu language";

    s.task().standbyStatus(AnyStandbyClient::ENTERING_STANDBY);
    EXPECT_FALSE(control.setSetting(AnyBrowserDeviceControl::VOLUME, taken + 5));
    int now = -1;
    ASSERT_TRUE(control.getSetting(AnyBrowserDeviceControl::VOLUME, now));
    EXPECT_EQ(taken, now) << "the refused value stayed in the copy";
    EXPECT_FALSE(control.setMenuLanguage(shown));
    EXPECT_EQ(other, control.menuLanguage());
    s.task().standbyStatus(AnyStandbyClient::LEFT_STANDBY);

    EXPECT_EQ(taken, uiVolume()) << "nothing of the refused change was made";
}

// The UI thread carries out one change while a page's second waits behind it: the refresh after
// the first keeps the second's value as the page wrote it (the page reads it back at once).
TEST(BrowserDeviceControl, AChangeStillWaitingKeepsThePagesValueThroughAnotherChangesRefresh) {
    StartedApp s;
    ASSERT_TRUE(s.started);
    apptest::PreferencesControl store;
    UserPreferences preferences(store.facade);
    preferences.initialise();
    BrowserDeviceControl control(s.app.framework(), preferences, s.control.facade, nullptr);
    int tv = -1, scart = -1;
    ASSERT_TRUE(control.getSetting(AnyBrowserDeviceControl::TV_TYPE, tv));
    ASSERT_TRUE(control.getSetting(AnyBrowserDeviceControl::SCART_MODE, scart));
    const int newTv = tv == 1 ? 0 : 1;
    const int newScart = scart == ZAZ_SCART_CVBS ? ZAZ_SCART_RGB : ZAZ_SCART_CVBS;

    // Two stops of the UI thread: before the first change and between the two.
    std::promise<void> first, second;
    std::shared_future<void> firstGo(first.get_future()), secondGo(second.get_future());
    std::atomic<bool> inFirst{false}, inSecond{false};
    AnyCommandThread* ui = s.app.framework().commandThread();
    ASSERT_NE(nullptr, ui);
    ui->enqueueCommand(new FunctionCommand([&] {
        inFirst = true;
        firstGo.wait();
    }));
    ASSERT_TRUE(testsupport::waitFor([&] { return inFirst.load(); }));
    ASSERT_TRUE(control.setSetting(AnyBrowserDeviceControl::TV_TYPE, newTv));
    ui->enqueueCommand(new FunctionCommand([&] {
        inSecond = true;
        secondGo.wait();
    }));
    ASSERT_TRUE(control.setSetting(AnyBrowserDeviceControl::SCART_MODE, newScart));
    first.set_value();
    ASSERT_TRUE(testsupport::waitFor([&] { return inSecond.load(); }));

    int readTv = -1, readScart = -1;
    EXPECT_TRUE(control.getSetting(AnyBrowserDeviceControl::TV_TYPE, readTv));
    EXPECT_TRUE(control.getSetting(AnyBrowserDeviceControl::SCART_MODE, readScart));
    EXPECT_EQ(newTv, readTv);
    EXPECT_EQ(newScart, readScart) << "the first change's refresh put back the receiver's old value";
    second.set_value();
    int uiScart = -1;
    EXPECT_TRUE(testsupport::waitFor([&] {
        s.app.onUIThread([&] { uiScart = int(preferences.getScartVideoOutputMode()); });
        return uiScart == newScart;
    }));
    EXPECT_TRUE(control.getSetting(AnyBrowserDeviceControl::SCART_MODE, readScart));
    EXPECT_EQ(newScart, readScart);
}

}  // namespace
