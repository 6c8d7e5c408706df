// The open internet browser in the running receiver with a profile that offers it: the main
// menu's "Internet" opens the theme's three windows (installed by tools/install-htmlui.sh, the
// tests' python server as the home page), and the navigation bar page shows the home page's
// address and title (also when the home page came first) and hears of each load once; the theme's
// pages (dialogs, logins, the keyboard, downloads, the speed dial, history, suggestions, settings)
// driven from the remote and the simulated mouse.
#include "tests/receiver/endtoend/OpenBrowserOnAir.h"

namespace {

using openbrowseronair::OpenBrowserOnAir;
using openbrowseronair::kHome;
using openbrowseronair::kLoginHome;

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

// The page behind the login tells the keyboard status of its own keyboard and asks where the last
// key came from.
const char* const kPrivatePage = R"(<!DOCTYPE html>
<html><head><title>Private</title></head><body>
<object id="status" type="application/keyboard_status_object"></object><p>Logged in</p>
<script>
var keyboardStatus = document.getElementById("status");
keyboardStatus.SmartTVKeyboardOpened();
keyboardStatus.NativeKeyboardOpen();
keyboardStatus.SmartTVKeyboardClosed();
console.log("page: private page, the last key from the remote " + keyboardStatus.isLastKeySentFromRC());
</script></body></html>
)";

// The three windows lie at the layout's rectangles; the arrows move the pointer by 5, then 10 and
// on up to 40 pixels while they follow each other quickly; a page behind a login opens the login
// dialog titled "host:port", whose name and password typed on the keyboard page reach the server,
// and the page that opens tells the keyboard status.
TEST_F(OpenBrowserOnAir, theWindowsLieAtTheirRectanglesTheArrowsSpeedUpAndALoginReachesTheServer) {
    receiverroot::TraceLevels levels{"platform/browser/console=3,app/demoappscreens=3,daved/msg_processor=3,daved/operadialogwindowmanager=3,"
                                     "daved/operakeyboarddialogwindow=3,daved/operaauthenticationdialogwindow=3,daved/plugin_exports=3"};
    prepare(kLoginHome, std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/login_page_server.py");
    ASSERT_FALSE(HasFatalFailure());
    mkdir((root + "/site/private").c_str(), 0755);
    std::ofstream(root + "/site/private/page.html") << kPrivatePage;
    size_t from = 0;
    ASSERT_TRUE(openBrowser(from)) << receiver->seen().substr(from);

    // The layout's rectangles (browser plane, 1280 x 720): the navigation bar 0,0,1280,64, the page
    // 0,64,1280,616 and the status bar 0,680,1280,40; on the screen one and a half times that. The
    // bars' panel colour ends where the page's white and blue begin.
    EXPECT_TRUE(screenShows("openbrowser-windows.png",
                            "0,0,1920,96~26344a*40000 0,92,1920,95~26344a*3000 0,97,1920,100!26344a "
                            "0,97,960,100~ffffff*2500 960,97,1920,100~2040c0*2500 0,1015,1920,1019~ffffff*7000 "
                            "0,1015,1920,1019!26344a 0,1021,1920,1080~26344a*80000 0,1021,1920,1024!ffffff"))
        << receiver->seen().substr(from);

    // The arrows: with the timers' clock held every press follows the one before within 250 ms, so
    // the steps grow by 5 from 5 up to 40; down 8 times (5 + 10 + ... + 40 = 180), then right.
    holdTimers(true);
    for (int press = 0; press < 8; ++press) ASSERT_TRUE(pressTaken(pcremote::kDown)) << press;
    int x = 0;
    for (int step : {5, 10, 15, 20, 25, 30, 35, 40, 40}) {
        ASSERT_TRUE(pressTaken(pcremote::kRight)) << step;
        x += step;
        EXPECT_TRUE(pointerAt(x, 180)) << "after a step of " << step;
    }
    holdTimers(false);

    // The mouse into the blue block (+ 7 x 70) and a click: the login dialog for the server.
    ASSERT_TRUE(openMouse()) << "no reader of the mouse device";
    std::vector<unsigned char> toLink;
    for (int i = 0; i < 7; ++i) toLink.insert(toLink.end(), {0x08, 100, 0});
    size_t asked = receiver->mark();
    ASSERT_TRUE(mouse(toLink));
    ASSERT_TRUE(mouse(kClick));
    const std::string host = "127.0.0.1:" + std::to_string(server->port());
    ASSERT_TRUE(receiver->waitFor("dialog title: " + host + "\n", 120, asked)) << receiver->seen().substr(asked);
    ASSERT_TRUE(receiver->waitFor("(2 buttons, 2 inputs)", 120, asked)) << receiver->seen().substr(asked);
    EXPECT_TRUE(serverSaw("\"GET /private/page.html HTTP/1.1\" 401")) << "the server never refused the page";
    // The name field has the focus: the keyboard page takes "12"; up from its first row reaches
    // its OK; down in the dialog leads to the password field, whose keyboard takes "34".
    const struct {
        const char* type;
        int digits[2];
    } fields[] = {{"text", {1, 2}}, {"password", {3, 4}}};
    for (const auto& field : fields) {
        const bool name = std::string(field.type) == "text";
        size_t opened = name ? asked : receiver->mark();
        if (!name) {
            ASSERT_TRUE(pressTaken(pcremote::kDown));
        }
        ASSERT_TRUE(receiver->waitFor(std::string("keyboard shows: ") + field.type + ", 47 keys", 120, opened)) << receiver->seen().substr(opened);
        for (int digit : field.digits) ASSERT_TRUE(pressTaken(digit)) << digit;
        ASSERT_TRUE(receiver->waitFor("keyboard: 2 characters", 60, opened)) << receiver->seen().substr(opened);
        ASSERT_TRUE(pressTaken(pcremote::kUp));
        size_t answered = receiver->mark();
        press(pcremote::kSelect);
        ASSERT_TRUE(receiver->waitFor("daved/operakeyboarddialogwindow: answer 1 for field", 60, answered)) << receiver->seen().substr(answered);
        ASSERT_TRUE(receiver->waitFor(" closed (1 open)", 60, answered)) << receiver->seen().substr(answered);
    }
    // Select in the password field answers OK: the server sees the name and the password.
    size_t answered = receiver->mark();
    press(pcremote::kSelect);
    EXPECT_TRUE(receiver->waitFor("daved/operaauthenticationdialogwindow: answer 1 for " + host, 60, answered)) << receiver->seen().substr(answered);
    EXPECT_TRUE(serverSaw("/private/page.html Authorization: Basic MTI6MzQ=")) << "no Authorization header of 12 and 34";  // base64 of "12:34"
    EXPECT_TRUE(serverSaw("\"GET /private/page.html HTTP/1.1\" 200")) << "the page was never served";
    // The page's keyboard status: its own keyboard (2), the native one (1), closed (0); the last
    // key (select) came from the remote.
    ASSERT_TRUE(receiver->waitFor("page: private page, the last key from the remote true", 120, answered)) << receiver->seen().substr(answered);
    const std::string seen = receiver->seen().substr(answered);
    const size_t own = seen.find("keyboard_open_status:2\n"), native = seen.find("keyboard_open_status:1\n", own),
                 closed = seen.find("keyboard_open_status:0\n", native);
    EXPECT_TRUE(own != std::string::npos && native != std::string::npos && closed != std::string::npos) << seen;
}

// A home page that keeps a cookie, with a link to a zip file in a blue block.
const char* const kDownloadsHome = R"(<!DOCTYPE html>
<html><head><title>The tests' home page</title></head><body style="background: #ffffff; margin: 0">
<a href="file.zip" style="position: absolute; left: 0; top: 0; width: 640px; height: 400px; background: #2040c0"></a>
<script>document.cookie = "visit=1; path=/"; console.log('home page ready');</script>
</body></html>
)";

// The theme's pages driven like a viewer does (the mouse on the bar's buttons, the remote in the
// dialog pages): a fresh bookmark store holds the speed dial's nine default sites; a zip file
// opens the download error page with its address; clearing the cookies leaves the next request
// without one; the bookmark list's "Add to speed dial" puts the page into slot 4 with a thumbnail
// PNG; the speed dial shows nine tiles and the history lists the visits; the address entry
// suggests the server's host once and opens it; clearing all data deletes the viewer's bookmarks and the
// thumbnails made, not the predefined ones, and the speed dial shows its default sites at once.
TEST_F(OpenBrowserOnAir, theThemesPagesHandleADownloadTheSpeedDialTheHistoryAndClearingData) {
    receiverroot::TraceLevels levels{"platform/browser/console=3,platform/browser/engine=3,app/demoappscreens=3,daved/operainternetbrowser=3,"
                                     "daved/operadownloadmanager=3,daved/operadialogwindowmanager=3"};
    prepare(kDownloadsHome, std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/login_page_server.py");
    ASSERT_FALSE(HasFatalFailure());
    std::ofstream(root + "/site/file.zip") << "PK\x05\x06" << std::string(18, '\0');  // an empty archive
    const std::string davedHome = root + "/root/rootfs_frequent_rw/browser/daved_home";
    const std::string thumbnails = root + "/root/rootfs_frequent_rw/browser/daved_dir/htmlui/thumbnails";
    size_t from = 0;
    ASSERT_TRUE(openBrowser(from)) << receiver->seen().substr(from);
    const std::string site = home.substr(0, home.rfind('/') + 1);

    // A fresh bookmark store: the speed dial's nine default sites.
    auto bookmarks = [&] {
        std::ifstream in(davedHome + "/bookmarks.ini");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::ifstream sites(std::string(QUOLT_SOURCE_DIR) + "/daved/htmlui/default/speeddial.ini");
    int defaults = 0;
    for (std::string line; std::getline(sites, line);) {
        if (line.empty() || line[0] == '#') continue;
        ++defaults;
        EXPECT_NE(std::string::npos, bookmarks().find(line.substr(0, line.find(' ')))) << line << " not in the store:\n" << bookmarks();
    }
    EXPECT_EQ(9, defaults);

    // The zip file: the download error page names it; OK closes it.
    ASSERT_TRUE(openMouse());
    size_t clicked = receiver->mark();
    ASSERT_TRUE(clickAt(320, 264));
    EXPECT_TRUE(receiver->waitFor("download error page: " + site + "file.zip\n", 120, clicked)) << receiver->seen().substr(clicked);
    EXPECT_NE(std::string::npos, receiver->seen().find("(application/zip): refused", clicked));
    ASSERT_TRUE(themePageLoaded("download_error.html", clicked));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(" closed (0 open)", 60, clicked)) << receiver->seen().substr(clicked);
    EXPECT_TRUE(serverSaw("/file.zip Cookie: visit=1")) << "the page's cookie never went with a request";

    // The bar's buttons (browser plane, y 32): bookmarks 973, speed dial 1040, history 1106,
    // settings 1171. Settings, right to "Clear cookies", select; previous closes the page; blue
    // loads the home page again, without the cookie.
    const auto settings = [&](int rights) {
        size_t opened = receiver->mark();
        ASSERT_TRUE(clickAt(1171, 32));
        ASSERT_TRUE(themePageLoaded("settings.html", opened)) << receiver->seen().substr(opened);
        for (int i = 0; i < rights; ++i) ASSERT_TRUE(pressTaken(pcremote::kRight));
        press(pcremote::kSelect);
        ASSERT_TRUE(receiver->waitFor("settings: done\n", 60, opened)) << receiver->seen().substr(opened);
        press(pcremote::kPrevious);
        ASSERT_TRUE(receiver->waitFor(" closed (0 open)", 60, opened)) << receiver->seen().substr(opened);
    };
    ASSERT_NO_FATAL_FAILURE(settings(1));
    size_t reloaded = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("home page ready", 120, reloaded)) << receiver->seen().substr(reloaded);
    EXPECT_TRUE(serverSaw("\"GET /home.html HTTP/1.1\" 200", 2));
    EXPECT_EQ(std::string::npos, serverLog().find("/home.html Cookie:")) << "the cookie stayed:\n" << serverLog();

    // Bookmarks, "Add to speed dial" (right of "Add this page"), the slots' fourth: slot 3 holds
    // the home page with a thumbnail of 246 x 128 named by the time.
    size_t added = receiver->mark();
    ASSERT_TRUE(clickAt(973, 32));
    ASSERT_TRUE(themePageLoaded("bookmarks.html", added)) << receiver->seen().substr(added);
    ASSERT_TRUE(pressTaken(pcremote::kRight));
    press(pcremote::kSelect);
    ASSERT_TRUE(themePageLoaded("addspeeddial.html", added)) << receiver->seen().substr(added);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pressTaken(pcremote::kRight));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("daved/operainternetbrowser: speed dial 3: " + home + "\n", 60, added)) << receiver->seen().substr(added);
    const std::regex named("\\d+\\.png");
    std::string thumbnail;
    shell("ls '" + thumbnails + "' > '" + root + "/thumbnails.txt'");
    std::ifstream listed(root + "/thumbnails.txt");
    for (std::string name; std::getline(listed, name);)
        if (std::regex_match(name, named)) thumbnail = thumbnails + "/" + name;
    ASSERT_FALSE(thumbnail.empty()) << "no thumbnail named by the time";
    EXPECT_EQ(0, system(("/usr/bin/python3 -c 'import sys; from PIL import Image; sys.exit(Image.open(sys.argv[1]).size != (246, 128))' '" + thumbnail + "'").c_str()));
    EXPECT_NE(std::string::npos, bookmarks().find(thumbnail.substr(thumbnail.rfind('/') + 1))) << bookmarks();
    ASSERT_TRUE(receiver->waitFor(" closed (0 open)", 60, receiver->seen().find("speed dial 3: ", added))) << "the slots stay";

    // The speed dial: nine tiles in the main window (the bar's title is the page's).
    size_t dial = receiver->mark();
    ASSERT_TRUE(clickAt(1040, 32));
    EXPECT_TRUE(receiver->waitFor("navigation bar: title Speed dial 9\n", 120, dial)) << receiver->seen().substr(dial);
    // The page's script names it before its pictures have loaded; its visit counts from the end
    // of the load, which the history below lists.
    ASSERT_TRUE(themePageLoaded("speeddial.html", dial)) << receiver->seen().substr(dial);
    EXPECT_TRUE(screenShows("openbrowser-speeddial.png", "0,97,1920,1015~26344a*20000"));

    // The history: the pages visited.
    size_t shown = receiver->mark();
    ASSERT_TRUE(clickAt(1106, 32));
    const std::string history = lineAfter("history shows ", shown, 120);
    EXPECT_NE(std::string::npos, history.find("The tests' home page")) << history;
    EXPECT_NE(std::string::npos, history.find("Speed dial 9")) << history;
    ASSERT_TRUE(themePageLoaded("history.html", shown));
    press(pcremote::kPrevious);
    ASSERT_TRUE(receiver->waitFor(" closed (0 open)", 60, shown)) << receiver->seen().substr(shown);

    // The address (x 207 to 683 of the bar): its entry page, whose field's keyboard takes "12";
    // the history's pages of the tests' server give their host once; up, select (the keyboard's
    // OK), down to the suggestion and select open it.
    size_t typing = receiver->mark();
    ASSERT_TRUE(clickAt(400, 32));
    ASSERT_TRUE(receiver->waitFor("keyboard shows: text, 47 keys", 120, typing)) << receiver->seen().substr(typing);
    for (int digit : {1, 2}) ASSERT_TRUE(pressTaken(digit)) << digit;
    const std::string host = home.substr(7, home.find('/', 7) - 7);
    EXPECT_TRUE(receiver->waitFor("address entry suggests: " + host + "\n", 60, typing)) << receiver->seen().substr(typing);
    ASSERT_TRUE(pressTaken(pcremote::kUp));
    size_t committed = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(" closed (1 open)", 60, committed)) << receiver->seen().substr(committed);
    ASSERT_TRUE(pressTaken(pcremote::kDown));
    press(pcremote::kSelect);
    EXPECT_TRUE(barShows("http://" + host + "/", committed)) << receiver->seen().substr(committed);
    ASSERT_TRUE(receiver->waitFor(" closed (0 open)", 60, committed)) << receiver->seen().substr(committed);

    // Clearing all data: the store starts afresh, holding the speed dial's default sites only,
    // which the speed dial shows at once; the thumbnail made goes, the predefined ones stay.
    ASSERT_NO_FATAL_FAILURE(settings(2));
    const std::string cleared = bookmarks();
    EXPECT_EQ(std::string::npos, cleared.find(home)) << cleared;
    EXPECT_EQ(std::string::npos, cleared.find(thumbnail.substr(thumbnail.rfind('/') + 1))) << cleared;
    int predefined = 0;
    for (size_t at = cleared.find("\tpredefined/"); at != std::string::npos; at = cleared.find("\tpredefined/", at + 1)) ++predefined;
    EXPECT_EQ(9, predefined) << cleared;
    EXPECT_NE(0, access(thumbnail.c_str(), F_OK)) << thumbnail;
    EXPECT_EQ(0, access((thumbnails + "/predefined/debian.png").c_str(), F_OK));
    size_t afresh = receiver->mark();
    ASSERT_TRUE(clickAt(1040, 32));
    EXPECT_TRUE(receiver->waitFor("navigation bar: title Speed dial 9\n", 120, afresh)) << receiver->seen().substr(afresh);
}

}  // namespace
