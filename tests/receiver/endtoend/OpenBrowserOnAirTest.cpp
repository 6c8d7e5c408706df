// The open internet browser in the running receiver with a profile that offers it: the main
// menu's "Internet" opens the theme's three windows (installed by tools/install-htmlui.sh, the
// tests' python server as the home page), and the navigation bar page shows the home page's
// address and title (also when the home page came first) and hears of each load once.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/PageServer.h"

namespace {

const char* const kHome = R"(<!DOCTYPE html>
<html><head><title>The tests' home page</title></head><body style="background: #ffffff">
<p><a href="second.html">The second page</a></p><script>console.log('home page ready');</script>
</body></html>
)";

class OpenBrowserOnAir : public DemoAppOnAirTest {
protected:
    // The pages, the theme with the server's home page, the plug-ins and the profile that offers
    // the browser.
    void prepare(const char* homePage = kHome) {
        std::string site = root + "/site";
        mkdir(site.c_str(), 0755);
        std::ofstream(site + "/home.html") << homePage;
        server.reset(new testsupport::PageServer(site));
        ASSERT_NE(0, server->port()) << "the page server did not start";
        home = "http://127.0.0.1:" + std::to_string(server->port()) + "/home.html";
        const std::string daved = root + "/root/rootfs_frequent_rw/browser/daved_dir";
        ASSERT_EQ(0, system(("mkdir -p '" + daved + "/plugins' && cp " + std::string(QUOLT_PLUGINS_DIR) + "/*.so '" + daved + "/plugins/'").c_str()));
        ASSERT_EQ(0, system((std::string(QUOLT_INSTALL_HTMLUI) + " " + QUOLT_BUILD_DIR + " '" + daved + "'").c_str()));
        ASSERT_EQ(0, system(("sed -i 's|^HOME_PAGE .*|HOME_PAGE " + home + "|' '" + daved + "/htmlui/default/layout.ini'").c_str()));
        ASSERT_TRUE(receiverroot::editInstalledProfile(root, [](std::string& profile) {
            const std::string off = "OpenBrowser {\n            Active = 0";
            size_t at = profile.find(off);
            if (at == std::string::npos) return false;
            profile.replace(at, off.size(), "OpenBrowser {\n            Active = 1");
            return true;
        }));
    }
    std::unique_ptr<testsupport::PageServer> server;
    std::string home;
};

TEST_F(OpenBrowserOnAir, theMainMenusInternetOpensTheThemesWindowsAndTheBarShowsTheHomePage) {
    receiverroot::TraceLevels levels{"platform/browser/console=3,platform/browser/engine/plugins=3,app/demoappscreens=3"};
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    // The browser starts once the broadcast gave the time: a scan and a channel first.
    std::string watched;
    startAndWatch(watched);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/demoapp: the web browser runs", 60, 0)) << receiver->seen();
    for (const char* type : {"browser-bookmark-plugin", "browser-history-plugin", "browser-navigator-plugin", "browser-zoom-plugin",
                             "keyboard_status_object", "browser-dialog-plugin"})
        EXPECT_NE(std::string::npos, receiver->seen().find(std::string(": object type application/") + type + "\n")) << type;
    size_t from = receiver->mark();
    press(pcremote::kMenu);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(focusEntry(9, pcremote::kDown, 22)) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("internet browser opens", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("home page ready", 120, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("navigation bar: title The tests' home page\n", 120, from)) << receiver->seen().substr(from);
    const std::string seen = receiver->seen().substr(from);
    EXPECT_NE(std::string::npos, seen.find("navigation bar: address " + home + "\n")) << seen;
    // Blue loads the home page again: the bar hears of each load once.
    for (int load = 1; load <= 2; ++load) {
        size_t before = receiver->mark();
        press(pcremote::kBlue);
        ASSERT_TRUE(receiver->waitFor("navigation bar: loaded " + std::to_string(load) + "\n", 120, before))
            << receiver->seen().substr(before);
    }
    EXPECT_EQ(std::string::npos, receiver->seen().find("navigation bar: loaded 3", from)) << receiver->seen().substr(from);
    // The bar's page and the home page each refused nothing: the bar is one of the receiver's pages.
    EXPECT_EQ(std::string::npos, seen.find(" refused to file:")) << seen;
    EXPECT_EQ(std::string::npos, seen.find("theme page ")) << "a theme page's script failed: " << seen;
}

}  // namespace
