// The open internet browser over WPE WebKit: opened ten times with the receiver's theme, each time
// a script dialog of its home page open on the theme's dialog page when it closes; every dialog
// goes with it. Run under the sanitizers: the browser's and the dialogs' windows made and
// deleted over the engine's own, with WebKit's web processes behind them.
#include "daved/DavedBrowserCore.h"
#include "daved/DavedDialogWindowManager.h"
#include "daved/DavedMessageProcessor.h"
#include "porting/media/zaz_osd.h"
#include "profile/ProfileAccessors.h"
#include "tests/daved/QuietBrowserProviders.h"
#include "tests/support/WaitFor.h"
#include "utilities/FunctionCommand.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using testsupport::waitFor;

using quietbrowser::Indicator;
using quietbrowser::Language;
using quietbrowser::Listener;
using quietbrowser::Status;

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace

TEST(OpenBrowserOverWebKit, opensAndClosesTenTimesWithAScriptDialogOpen) {
    std::string root = std::getenv("QUOLT_ROOT");
    std::string daved = root + "/browser/daved_dir";
    ASSERT_TRUE(run("mkdir -p '" + daved + "/plugins' '" + root + "/browser/fonts' '" + root + "/browser/home' '" + root +
                    "/dev' '" + root + "/lib/modules' && cp '" + std::string(QUOLT_PLUGINS_DIR) + "'/*.so '" + daved + "/plugins/'"));
    ASSERT_TRUE(run("'" + std::string(QUOLT_SOURCE_DIR) + "/tools/install-htmlui.sh' '" + QUOLT_BINARY_DIR + "' '" + daved + "'"));
    std::string home = root + "/home.html";
    std::ofstream(home) << "<html><body><script>window.onload = function () { alert('waiting'); };</script></body></html>";
    ASSERT_TRUE(run("sed -i 's|^HOME_PAGE .*|HOME_PAGE file://" + home + "|' '" + daved + "/htmlui/default/layout.ini'"));
    std::ofstream(root + "/lib/modules/hid.ko") << "x";
    std::ofstream(root + "/lib/modules/usbhid.ko") << "x";
    mkfifo((root + "/dev/mice").c_str(), 0600);
    setenv("DAVED_DIR", daved.c_str(), 1);
    setenv("DAVED_HOME", (root + "/browser/home").c_str(), 1);
    setenv("PATH", (std::string(QUOLT_STANDIN_TOOLS) + ":" + (getenv("PATH") ? getenv("PATH") : "")).c_str(), 1);
    Profile_SetCustomerName("");
    zaz_OsdInit();
    ASSERT_TRUE(QuoltTimerInitialise());
    Listener listener;
    Indicator indicator;
    Language language;
    Status status;
    DavedMessageProcessor* processor = DavedMessageProcessor::getInstance();
    DavedBrowserCore* core = new DavedBrowserCore;
    ASSERT_TRUE(core->registerListener(&listener));
    ASSERT_TRUE(core->initialise(indicator, language, status));
    ASSERT_TRUE(waitFor([&] { return listener.initDone.load(); }));
    auto onCommandThread = [&](std::function<void()> work) {
        std::atomic<bool> done{false};
        EXPECT_TRUE(processor->sendCommand(new FunctionCommand([&] {
            work();
            done.store(true);
        })));
        EXPECT_TRUE(waitFor([&] { return done.load(); }));
    };
    auto dialogs = [&] {
        int count = -1;
        onCommandThread([&] { count = DavedDialogWindowManager::getInstance()->getActiveDialogCount(); });
        return count;
    };
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(core->createInternetBrowser()) << round;
        // The home page's alert opens the theme's dialog page over the browser.
        ASSERT_TRUE(waitFor([&] { return dialogs() == 1; }, 120000)) << round;
        ASSERT_TRUE(core->destroyInternetBrowser()) << round;
        // The dialog goes once its page's window has (the window's release is a later command).
        EXPECT_TRUE(waitFor([&] { return dialogs() == 0; })) << round;
        onCommandThread([&] { EXPECT_EQ(nullptr, processor->getInternetBrowser()); });
    }
    core->finalise();
    delete core;
    QuoltTimerTerminate();
    unsetenv("DAVED_DIR");
    unsetenv("DAVED_HOME");
}
