// The open internet browser in the running receiver with a profile that offers it: the fixture
// the browser's on-air suites share (the tests' python server as the home page, the theme and
// plug-ins installed into the root folder, the simulated mouse, the pointer read from the screen).
#pragma once

#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/PageServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>

namespace openbrowseronair {


inline const char* const kHome = R"(<!DOCTYPE html>
<html><head><title>The tests' home page</title></head><body style="background: #ffffff">
<p><a href="second.html">The second page</a></p><script>console.log('home page ready');</script>
</body></html>
)";

// A home page with a link to a page behind the login of tests/receiver/peers/login_page_server.py,
// in a blue block on the right; the left half white (where the arrows move the pointer).
inline const char* const kLoginHome = R"(<!DOCTYPE html>
<html><head><title>The tests' home page</title></head><body style="background: #ffffff; margin: 0">
<a href="private/page.html" style="position: absolute; left: 640px; top: 0; width: 640px; height: 400px; background: #2040c0"></a>
<script>console.log('home page ready');</script>
</body></html>
)";

class OpenBrowserOnAir : public DemoAppOnAirTest {
protected:
    // The pages, the theme with the server's home page, the plug-ins and the profile that offers
    // the browser.
    // A server script given serves the site instead of python's http.server (with its arguments).
    void prepare(const char* homePage = kHome, const std::string& serverScript = std::string()) {
        std::string site = root + "/site";
        mkdir(site.c_str(), 0755);
        std::ofstream(site + "/home.html") << homePage;
        server.reset(new testsupport::PageServer(site, serverScript));
        ASSERT_NE(0, server->port()) << "the page server did not start";
        home = "http://127.0.0.1:" + std::to_string(server->port()) + "/home.html";
        const std::string daved = root + "/root/rootfs_frequent_rw/browser/daved_dir";
        ASSERT_EQ(0, system(("mkdir -p '" + daved + "/plugins' && cp " + std::string(QUOLT_PLUGINS_DIR) + "/*.so '" + daved + "/plugins/'").c_str()));
        ASSERT_EQ(0, system((std::string(QUOLT_INSTALL_HTMLUI) + " " + QUOLT_BUILD_DIR + " '" + daved + "'").c_str()));
        ASSERT_EQ(0, system(("sed -i 's|^HOME_PAGE .*|HOME_PAGE " + home + "|' '" + daved + "/htmlui/default/layout.ini'").c_str()));
        ASSERT_TRUE(switchProfile("OpenBrowser {\n            Active = 0", "OpenBrowser {\n            Active = 1"));
    }
    // The root's software profile compiled again with the first `off` text replaced by `on`.
    bool switchProfile(const std::string& off, const std::string& on) {
        return receiverroot::editInstalledProfile(root, [&](std::string& profile) {
            size_t at = profile.find(off);
            if (at == std::string::npos) return false;
            profile.replace(at, off.size(), on);
            return true;
        });
    }
    // The receiver started on a channel, then the main menu's "Internet": true once the home
    // page and the bar's title show.
    bool openBrowser(size_t& from) {
        std::string watched;
        startAndWatch(watched);
        if (HasFatalFailure()) return false;
        if (!receiver->waitFor("app/demoapp: the web browser runs", 60, 0)) return false;
        from = receiver->mark();
        press(pcremote::kMenu);
        if (!receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) return false;
        if (!focusEntry(9, pcremote::kDown, 22)) return false;
        press(pcremote::kSelect);
        return receiver->waitFor("internet browser opens", 60, from) && receiver->waitFor("home page ready", 120, from) &&
               receiver->waitFor("navigation bar: title The tests' home page\n", 120, from);
    }
    // The bar shows `address` (a line printed after `from`).
    bool barShows(const std::string& address, size_t from) {
        return receiver->waitFor("navigation bar: address " + address + "\n", 120, from);
    }
    // The server's request log holds `request` ("GET /second.html") `times` times at least.
    bool serverSaw(const std::string& request, int times = 1) {
        for (int tries = 0; tries < 600; ++tries) {
            const std::string log = serverLog();
            int seen = 0;
            for (size_t at = log.find(request); at != std::string::npos; at = log.find(request, at + 1)) ++seen;
            if (seen >= times) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The simulated mouse: the root folder's /dev/mice, whose reader the browser's start opened.
    bool openMouse() {
        m_mouse = open((root + "/dev/mice").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return m_mouse >= 0;
    }
    bool mouse(const std::vector<unsigned char>& packets) {
        return m_mouse >= 0 && write(m_mouse, packets.data(), packets.size()) == ssize_t(packets.size());
    }
    // Presses the key and waits until the browser took it (the remote drops a key equal to one
    // still waiting in its queue).
    bool pressTaken(int rc) {
        size_t from = receiver->mark();
        press(rc);
        // The browser's answer for the key: "key N taken by ..." or "key N not taken by ...".
        const std::string answer = " by the web browser\n";
        if (!receiver->waitFor(answer, 60, from)) return false;
        const size_t end = receiver->seen().find(answer, from);
        return end >= 6 && receiver->seen().compare(end - 6, 6, " taken") == 0 &&
               (end < 10 || receiver->seen().compare(end - 10, 10, " not taken") != 0);
    }
    // Whether the pointer's tip shows at (x, y) of the browser plane (1280 x 720, the screen's
    // 1920 x 1080 at two thirds), in the page's white area (tests/receiver/peers/pointer_at.py).
    bool pointerAt(int x, int y) {
        const std::string at = std::to_string(x * 3 / 2) + "," + std::to_string(y * 3 / 2);
        return displayPasses("openbrowser-arrows.png", 0, std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/pointer_at.py",
                             "0,100,900,1010 " + at);
    }
    // Mouse packets that take the pointer to the plane's top left corner, then to (x, y) of the
    // browser plane (a packet's movement is 0.7 of its value, rounded), and a left click there.
    bool clickAt(int x, int y) {
        std::vector<unsigned char> packets;
        for (int i = 0; i < 20; ++i) packets.insert(packets.end(), {0x08, 0x9c, 100});  // 70 left, 70 up
        for (int* left : {&x, &y}) {
            for (; *left > 0;) {
                int value = 100;
                if (*left < 70) {
                    for (value = 0; value < 100 && std::lround(value * 0.7) != *left; ++value) {}
                }
                *left -= int(std::lround(value * 0.7));
                const unsigned char v = left == &x ? (unsigned char)value : (unsigned char)(-value);  // upwards positive
                packets.insert(packets.end(), {0x08, left == &x ? v : (unsigned char)0, left == &y ? v : (unsigned char)0});
            }
        }
        packets.insert(packets.end(), kClick.begin(), kClick.end());
        return mouse(packets);
    }
    // The page `file` of the theme (its name, "bookmarks.html") loaded in a window after `from`.
    bool themePageLoaded(const std::string& file, size_t from) {
        return receiver->waitFor("/htmlui/default/" + file + " (status 0)\n", 120, from);
    }
    // The server's request log (http.server logs its requests to stderr).
    std::string serverLog() {
        std::ifstream in(root + "/http-server.log.err");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void TearDown() override {
        if (m_mouse >= 0) close(m_mouse);
        DemoAppOnAirTest::TearDown();
    }
    const std::vector<unsigned char> kMoves = {0x08, 100, 0x9c, 0x08, 100, 0x9c, 0x08, 100, 0x9c};  // 3 x (70, 70) pixels
    const std::vector<unsigned char> kClick = {0x09, 0, 0, 0x08, 0, 0};
    std::unique_ptr<testsupport::PageServer> server;
    std::string home;
    int m_mouse = -1;
};

}  // namespace openbrowseronair
