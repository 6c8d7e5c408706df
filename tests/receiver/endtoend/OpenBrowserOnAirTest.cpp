// The open internet browser in the running receiver with a profile that offers it: the main
// menu's "Internet" opens the theme's three windows (installed by tools/install-htmlui.sh, the
// tests' python server as the home page), and the navigation bar page shows the home page's
// address and title (also when the home page came first) and hears of each load once.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/PageServer.h"

#include <fcntl.h>
#include <unistd.h>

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
            std::ifstream in(root + "/http-server.log.err");  // http.server logs its requests to stderr
            std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

// A home page whose link is a large blue block at the top of the page, and a second page.
const char* const kLinkHome = R"(<!DOCTYPE html>
<html><head><title>The tests' home page</title></head><body style="background: #ffffff; margin: 0">
<a id="link" href="second.html" style="display: block; width: 100%; height: 400px; background: #2040c0; color: #ffff00">The second page</a>
<script>console.log('home page ready');</script>
</body></html>
)";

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
    // Blue loads the home page again: the bar hears of each load's start and then of its end,
    // once. (Whether it heard of the home page's first load depends on which page was ready
    // first, so the loads are told by the starts that follow the presses.)
    const size_t blues = receiver->mark();
    for (int load = 0; load < 2; ++load) {
        size_t before = receiver->mark();
        press(pcremote::kBlue);
        ASSERT_TRUE(receiver->waitFor("navigation bar: loading\n", 120, before)) << receiver->seen().substr(before);
        const size_t started = receiver->seen().find("navigation bar: loading\n", before);
        ASSERT_TRUE(receiver->waitFor("navigation bar: loaded ", 120, started)) << receiver->seen().substr(before);
    }
    ASSERT_TRUE(receiver->waitFor("\n", 10, receiver->seen().rfind("navigation bar: loaded ")));
    const std::string afterBlue = receiver->seen().substr(blues);
    int finished = 0;
    for (size_t at = afterBlue.find("navigation bar: loaded "); at != std::string::npos; at = afterBlue.find("navigation bar: loaded ", at + 1)) {
        const std::string line = afterBlue.substr(at, afterBlue.find('\n', at) - at);
        finished += line.find(" (stopped)") == std::string::npos;
    }
    EXPECT_EQ(2, finished) << afterBlue;
    // The bar's page and the home page each refused nothing: the bar is one of the receiver's pages.
    EXPECT_EQ(std::string::npos, seen.find(" refused to file:")) << seen;
    EXPECT_EQ(std::string::npos, seen.find("theme page ")) << "a theme page's script failed: " << seen;
}

// The keys and the pointer: red zooms in by 10 (110 read back from the page's window), green
// out, at 500 red does nothing; mouse packets move the pointer drawn on the UI plane and a left
// click on the page's link loads it (the server's log); yellow and previous go back; info gives
// the arrows to the links, and down on the bar with no further item moves the focus to the page.
TEST_F(OpenBrowserOnAir, theRemotesKeysZoomAndGoBackAndTheMouseClicksALink) {
    receiverroot::TraceLevels levels{"platform/browser/console=3,app/demoappscreens=3,daved/operainternetbrowser=3,daved/msg_processor=3"};
    prepare(kLinkHome);
    ASSERT_FALSE(HasFatalFailure());
    std::ofstream(root + "/site/second.html") << "<!DOCTYPE html><html><head><title>Second</title></head><body>"
                                                  "<p>The second page</p><script>console.log('second page ready');</script></body></html>";
    size_t from = 0;
    ASSERT_TRUE(openBrowser(from)) << receiver->seen().substr(from);
    const std::string second = home.substr(0, home.rfind('/')) + "/second.html";
    // A set on HDMI: the service's picture is on the screen under the planes (the browser's
    // pages cover it while they show).
    size_t plugged = receiver->mark();
    receiver->type("hdmi_sink\n");
    ASSERT_EQ("1", lineAfter("hdmi: a set is plugged in, connected ", plugged, 60));

    // The pointer: nothing drawn until the mouse moves it into the link's block; then its white
    // and black arrow shows there on the blue (the screen is 1920 x 1080, the planes 1280 x 720).
    EXPECT_TRUE(screenShows("openbrowser-before-pointer.png", "150,150,450,450!ffffff 150,150,450,450~2040c0*10000")) << receiver->seen().substr(from);
    ASSERT_TRUE(openMouse()) << "no reader of the mouse device";
    size_t moved = receiver->mark();
    ASSERT_TRUE(mouse(kMoves));
    EXPECT_TRUE(screenShows("openbrowser-pointer.png", "150,150,450,450~ffffff*150 150,150,450,450~000000*40 150,150,450,450~2040c0*10000"))
        << receiver->seen().substr(moved);
    size_t clicked = receiver->mark();
    ASSERT_TRUE(mouse(kClick));
    EXPECT_TRUE(barShows(second, clicked)) << receiver->seen().substr(clicked);
    EXPECT_TRUE(serverSaw("\"GET /second.html HTTP/1.1\" 200")) << "the server never saw the link's request";

    // Yellow goes back; a second click and previous go back too.
    size_t back = receiver->mark();
    press(pcremote::kYellow);
    EXPECT_TRUE(barShows(home, back)) << receiver->seen().substr(back);
    ASSERT_TRUE(receiver->waitFor("home page ready", 120, back));
    clicked = receiver->mark();
    ASSERT_TRUE(mouse(kClick));
    EXPECT_TRUE(barShows(second, clicked)) << receiver->seen().substr(clicked);
    back = receiver->mark();
    press(pcremote::kPrevious);
    EXPECT_TRUE(barShows(home, back)) << receiver->seen().substr(back);

    // Zoom: red 110, green 100; up to 500, where red changes nothing.
    EXPECT_EQ("110", pressFor(pcremote::kRed, "daved/operainternetbrowser: zoom "));
    EXPECT_EQ("100", pressFor(pcremote::kGreen, "daved/operainternetbrowser: zoom "));
    for (int zoom = 110; zoom <= 500; zoom += 10)
        ASSERT_EQ(std::to_string(zoom), pressFor(pcremote::kRed, "daved/operainternetbrowser: zoom ")) << zoom;
    EXPECT_EQ("500 stays (510 refused)", pressFor(pcremote::kRed, "daved/operainternetbrowser: zoom "));

    // Info: the arrows leave the pointer (hidden); down from the bar's buttons reaches the page.
    EXPECT_EQ("off: the arrows move among the links", pressFor(pcremote::kInfo, "daved/msg_processor: pointer "));
    EXPECT_EQ("1", pressFor(pcremote::kDown, "daved/operainternetbrowser: focus on window ")) << receiver->seen().substr(from);
    EXPECT_EQ("on: the arrows move it", pressFor(pcremote::kInfo, "daved/msg_processor: pointer "));

    // The mouse on the bar's exit button (x 1213 to 1253, y 12 to 51 of the plane) and a click:
    // the browser closes, nothing is left of the pointer where it stood, and the service's
    // colour bars show again (75 %: yellow, cyan and green).
    std::vector<unsigned char> toExit;
    for (int i = 0; i < 14; ++i) toExit.insert(toExit.end(), {0x08, 100, 0});  // 210 + 14 x 70
    toExit.insert(toExit.end(), {0x08, 50, 0});                                 // + 35 = 1225
    for (int i = 0; i < 4; ++i) toExit.insert(toExit.end(), {0x08, 0, 100});    // up to the top
    toExit.insert(toExit.end(), {0x08, 0, 0xce});                               // down 35
    size_t closing = receiver->mark();
    ASSERT_TRUE(mouse(toExit));
    ASSERT_TRUE(mouse(kClick));
    ASSERT_TRUE(receiver->waitFor("daved/msg_processor: open internet browser closed", 120, closing)) << receiver->seen().substr(closing);
    EXPECT_TRUE(screenShows("openbrowser-closed-pointer.png", "1760,0,1920,160!ffffff")) << "the pointer stays on the screen";
    EXPECT_TRUE(screenShows("openbrowser-closed.png", "455,80,590,220~bfbf00*15000 620,200,840,650~00bfbf*80000 880,200,1090,650~00bf00*80000"))
        << "the live picture does not come back";
}

// A page's alert, confirm and prompt each open the theme's dialog page over the browser, which
// takes the remote's keys while it shows: select on OK ends the alert, right and select answer
// Cancel (confirm gives false), digits typed into the prompt's field and select return them.
TEST_F(OpenBrowserOnAir, aPagesAlertConfirmAndPromptAreAnsweredFromTheRemote) {
    receiverroot::TraceLevels levels{"platform/browser/console=3,app/demoappscreens=3,daved/msg_processor=3,daved/operadialogwindowmanager=3,daved/operakeyboarddialogwindow=3"};
    const char* const dialogs = R"page(<!DOCTYPE html>
<html><head><title>The tests' home page</title></head><body style="background: #ffffff; margin: 0">
<div id="ask" style="width: 100%; height: 400px; background: #2040c0" onclick="ask()"></div>
<script>
function ask() {
  alert("one");
  console.log("page: alert ended");
  console.log("page: confirm " + confirm("two"));
  console.log("page: prompt [" + prompt("three", "") + "]");
}
console.log('home page ready');
</script>
</body></html>
)page";
    prepare(dialogs);
    ASSERT_FALSE(HasFatalFailure());
    size_t from = 0;
    ASSERT_TRUE(openBrowser(from)) << receiver->seen().substr(from);
    ASSERT_TRUE(openMouse());
    size_t asked = receiver->mark();
    ASSERT_TRUE(mouse(kMoves));
    ASSERT_TRUE(mouse(kClick));
    ASSERT_TRUE(receiver->waitFor("dialog shows: one (1 buttons, 0 inputs)", 120, asked)) << receiver->seen().substr(asked);
    EXPECT_TRUE(screenShows("openbrowser-alert.png", "150,150,450,450!2040c0@8")) << "the dialog page covers the page";
    const std::string alertLine = lineAfter("daved/operadialogwindow: dialog window ", asked, 60);
    const std::string alertWindow = alertLine.substr(0, alertLine.find(' '));
    ASSERT_FALSE(alertWindow.empty()) << receiver->seen().substr(asked);
    size_t answered = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("page: alert ended", 120, answered)) << receiver->seen().substr(answered);
    ASSERT_TRUE(receiver->waitFor("dialog shows: two (2 buttons, 0 inputs)", 120, answered)) << receiver->seen().substr(answered);
    // The alert's page closes its window after answering, so the close may come before the
    // confirm's window is made ("0 open") or after it ("1 open"): either way it goes.
    ASSERT_TRUE(receiver->waitFor("dialog window " + alertWindow + " closed (", 60, answered)) << "the alert's window stays";
    answered = receiver->mark();
    press(pcremote::kRight);
    ASSERT_TRUE(receiver->waitFor("key 525 taken by the web browser", 60, answered));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("page: confirm false", 120, answered)) << receiver->seen().substr(answered);
    ASSERT_TRUE(receiver->waitFor("dialog shows: three (2 buttons, 1 inputs)", 120, answered)) << receiver->seen().substr(answered);
    // The prompt's field has the focus: the keyboard page opens over the dialog and takes the
    // digits; right to its OK (after its 47 keys) commits them into the field, whose select
    // answers the prompt.
    ASSERT_TRUE(receiver->waitFor("keyboard shows: text, 47 keys", 120, answered)) << receiver->seen().substr(answered);
    for (int digit : {4, 2}) {
        size_t typed = receiver->mark();
        press(digit);
        ASSERT_TRUE(receiver->waitFor(" taken by the web browser", 60, typed)) << receiver->seen().substr(typed);
    }
    ASSERT_TRUE(receiver->waitFor("keyboard: 2 characters", 60, answered)) << receiver->seen().substr(answered);
    for (int key = 0; key < 47; ++key) {
        size_t moved = receiver->mark();
        press(pcremote::kRight);
        ASSERT_TRUE(receiver->waitFor("key 525 taken by the web browser", 60, moved));
    }
    answered = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("daved/operakeyboarddialogwindow: answer 1 for field", 60, answered)) << receiver->seen().substr(answered);
    ASSERT_TRUE(receiver->waitFor(" closed (1 open)", 60, answered)) << receiver->seen().substr(answered);
    press(pcremote::kSelect);
    EXPECT_TRUE(receiver->waitFor("page: prompt [42]", 120, answered)) << receiver->seen().substr(answered);
    // No click reached the page meanwhile: it asked once.
    EXPECT_EQ(std::string::npos, receiver->seen().find("dialog shows: one", receiver->seen().find("dialog shows: one", asked) + 1));
}

}  // namespace
