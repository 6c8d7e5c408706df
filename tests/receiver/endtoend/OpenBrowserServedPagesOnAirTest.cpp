// The open internet browser with pages of the tests' server on several host names (GLib's
// resolver gives every "*.localhost" name the loopback address, so the one python server serves
// them all): the address entry's suggestions from the history, a login cancelled, the plug-in
// objects a served page may create, and the keyboard status after a keyboard's key from the
// virtual remote.
#include "tests/receiver/endtoend/OpenBrowserOnAir.h"
#include "tests/support/BrowserPluginObjectsPage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <regex>

namespace {

// A home page whose blue block at the top left links to the first of the visits.
const char* const kVisitsHome = R"(<!DOCTYPE html>
<html><head><title>The tests' home page</title></head><body style="background: #ffffff; margin: 0">
<a id="link" style="position: absolute; left: 0; top: 0; width: 640px; height: 400px; background: #2040c0"></a>
<script>
document.getElementById("link").href = "http://quote1.localhost:" + location.port + "/visit.html?0";
console.log('home page ready');
</script>
</body></html>
)";

// One page for every visit: once loaded it goes on to the next host of the list (the query gives
// its place), eight hosts with a page each, three pages of one host, then a host with "www.".
const char* const kVisit = R"(<!DOCTYPE html>
<html><head><title>A visit</title></head><body>
<script>
var hosts = ["quote1", "quote2", "quote3", "quote4", "quote5", "quote6", "quote7", "quote8", "quolt", "quolt", "quolt", "www.quiz"];
var place = Number(location.search.slice(1));
console.log("page: visit " + place + " at " + location.host);
if (place + 1 < hosts.length) {
  window.addEventListener("load", function () {
    setTimeout(function () { location.href = "http://" + hosts[place + 1] + ".localhost:" + location.port + "/visit.html?" + (place + 1); }, 0);
  });
}
</script></body></html>
)";

// A served page that tries the six objects of the browser's plug-ins and logs the ones it got;
// its blue button logs where the last key came from.
const std::string kObjectsHome = std::string(R"(<!DOCTYPE html>
<html><head><title>The tests' home page</title></head><body style="background: #ffffff; margin: 0">
)") + testsupport::kBrowserPluginObjects + R"(<button id="ask" style="position: absolute; left: 0; top: 0; width: 640px; height: 400px; background: #2040c0"></button>
<script>)" + testsupport::kBrowserPluginObjectsMade + R"(console.log("page: objects made: " + made.join(" "));
document.getElementById("ask").addEventListener("click", function () {
  console.log("page: the last key from the remote " + document.getElementById("keyboard").isLastKeySentFromRC());
});
console.log('home page ready');
</script></body></html>
)";

class OpenBrowserServedPagesOnAir : public openbrowseronair::OpenBrowserOnAir {
protected:
    void TearDown() override {
        OpenBrowserOnAir::TearDown();
        unsetenv("QUOLT_VIRTUAL_REMOTE_PORTS");
    }
    // The software profile with the virtual remote on, its servers on ports the system chooses
    // (another receiver on the machine may hold the usual ones).
    void offerVirtualRemote() {
        ASSERT_TRUE(switchProfile("VirtualRemote = 0", "VirtualRemote = 1"));
        setenv("QUOLT_VIRTUAL_REMOTE_PORTS", "0,0,0", 1);
    }
    // The virtual remote's key port that the running receiver printed; 0 when none.
    int virtualRemoteKeyPort() {
        static const std::regex ports(R"(virtual remote: discovery on UDP port \d+, keys on TCP port (\d+), )");
        if (!receiver->waitFor(", pointer on TCP port ", 60, 0)) return 0;
        std::smatch m;
        const std::string& seen = receiver->seen();
        return std::regex_search(seen, m, ports) ? std::stoi(m[1]) : 0;
    }
    // Sends `code` (decimal text) to the virtual remote's key server, as a phone's keyboard does.
    static bool sendVirtualKey(int port, const std::string& code) {
        int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool sent = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    send(s, code.data(), code.size(), MSG_NOSIGNAL) == ssize_t(code.size());
        close(s);
        return sent;
    }
    // Presses `rc` on the on-screen keyboard and waits until its text is `length` characters long.
    bool typeOnKeyboard(int rc, size_t length) {
        size_t from = receiver->mark();
        press(rc);
        return receiver->waitFor("keyboard: " + std::to_string(length) + " characters\n", 60, from);
    }
};

// After twelve visits to ten hosts of the tests' server (eight with a page each, three pages of one
// host, then one with "www."), "qu" typed on the address entry's keyboard lists the hosts newest
// first, each once and without "www.", and no more than nine of them.
TEST_F(OpenBrowserServedPagesOnAir, theAddressEntrySuggestsEachHostOnceWithoutItsWwwAndNoMoreThanNine) {
    receiverroot::TraceLevels levels{"platform/browser/console=3,platform/browser/engine=3,app/demoappscreens=3,app/demoapp=4,"
                                     "daved/operadialogwindowmanager=3,daved/operakeyboarddialogwindow=3"};
    prepare(kVisitsHome);
    ASSERT_FALSE(HasFatalFailure());
    std::ofstream(root + "/site/visit.html") << kVisit;
    size_t from = 0;
    ASSERT_TRUE(openBrowser(from)) << receiver->seen().substr(from);
    const std::string port = std::to_string(server->port());

    // The visits, each to its end (a visit counts once its page has loaded).
    ASSERT_TRUE(openMouse());
    size_t visiting = receiver->mark();
    ASSERT_TRUE(clickAt(320, 264));
    ASSERT_TRUE(receiver->waitFor("loaded http://www.quiz.localhost:" + port + "/visit.html?11 (status 0)\n", 180, visiting))
        << receiver->seen().substr(visiting);
    const char* const hosts[] = {"quote1", "quote2", "quote3", "quote4", "quote5", "quote6", "quote7", "quote8", "quolt", "quolt", "quolt", "www.quiz"};
    for (int place = 0; place < 12; ++place) {
        const std::string visit = "page: visit " + std::to_string(place) + " at " + hosts[place] + ".localhost:" + port + "\n";
        EXPECT_NE(std::string::npos, receiver->seen().find(visit, visiting)) << visit;
        EXPECT_TRUE(serverSaw("\"GET /visit.html?" + std::to_string(place) + " HTTP/1.1\" 200")) << place;
    }

    // The address (x 207 to 683 of the bar) opens its entry page, whose field's keyboard starts on
    // "1": down to "q", select; right six times to "u", select.
    size_t typing = receiver->mark();
    ASSERT_TRUE(clickAt(400, 32));
    ASSERT_TRUE(receiver->waitFor("keyboard shows: text, 47 keys", 120, typing)) << receiver->seen().substr(typing);
    ASSERT_TRUE(pressTaken(pcremote::kDown));
    ASSERT_TRUE(typeOnKeyboard(pcremote::kSelect, 8)) << receiver->seen().substr(typing);  // "http://q"
    ASSERT_FALSE(lineAfter("address entry suggests: ", typing, 60).empty()) << receiver->seen().substr(typing);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(pressTaken(pcremote::kRight)) << i;
    size_t typed = receiver->mark();
    ASSERT_TRUE(typeOnKeyboard(pcremote::kSelect, 9)) << receiver->seen().substr(typed);  // "http://qu"
    std::string expected = "quiz.localhost:" + port + ", quolt.localhost:" + port;
    for (int n = 8; n >= 2; --n) expected += ", quote" + std::to_string(n) + ".localhost:" + port;
    EXPECT_EQ(expected, lineAfter("address entry suggests: ", typed, 60)) << receiver->seen().substr(typed);
}

// A page behind a login, the login dialog cancelled (its name and password keyboards cancelled,
// then the dialog's Cancel): the page shows the server's refusal, and no credentials went.
TEST_F(OpenBrowserServedPagesOnAir, cancellingTheLoginShowsTheServersRefusal) {
    receiverroot::TraceLevels levels{"platform/browser/console=3,app/demoappscreens=3,app/demoapp=4,daved/operadialogwindowmanager=3,"
                                     "daved/operakeyboarddialogwindow=3,daved/operaauthenticationdialogwindow=3"};
    prepare(openbrowseronair::kLoginHome, std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/login_page_server.py");
    ASSERT_FALSE(HasFatalFailure());
    mkdir((root + "/site/private").c_str(), 0755);
    std::ofstream(root + "/site/private/page.html") << "<!DOCTYPE html><html><head><title>Private</title></head><body>"
                                                         "<script>console.log('page: private page');</script></body></html>";
    size_t from = 0;
    ASSERT_TRUE(openBrowser(from)) << receiver->seen().substr(from);
    const std::string host = "127.0.0.1:" + std::to_string(server->port());

    ASSERT_TRUE(openMouse());
    size_t asked = receiver->mark();
    ASSERT_TRUE(clickAt(960, 264));
    ASSERT_TRUE(receiver->waitFor("dialog title: " + host + "\n", 120, asked)) << receiver->seen().substr(asked);
    ASSERT_TRUE(receiver->waitFor("(2 buttons, 2 inputs)", 120, asked)) << receiver->seen().substr(asked);
    // Each field's keyboard: up from its first key to OK, right to Cancel, select; down in the
    // dialog leads from the name to the password field.
    for (const char* type : {"text", "password"}) {
        size_t opened = std::string(type) == "text" ? asked : receiver->mark();
        if (opened != asked) {
            ASSERT_TRUE(pressTaken(pcremote::kDown));
        }
        ASSERT_TRUE(receiver->waitFor(std::string("keyboard shows: ") + type + ", 47 keys", 120, opened)) << receiver->seen().substr(opened);
        ASSERT_TRUE(pressTaken(pcremote::kUp));
        ASSERT_TRUE(pressTaken(pcremote::kRight));
        size_t answered = receiver->mark();
        press(pcremote::kSelect);
        ASSERT_TRUE(receiver->waitFor("daved/operakeyboarddialogwindow: answer 2 for field", 60, answered)) << receiver->seen().substr(answered);
        ASSERT_TRUE(receiver->waitFor(" closed (1 open)", 60, answered)) << receiver->seen().substr(answered);
    }
    // Down from the password field to OK, right to Cancel, select.
    ASSERT_TRUE(pressTaken(pcremote::kDown));
    ASSERT_TRUE(pressTaken(pcremote::kRight));
    size_t cancelled = receiver->mark();
    press(pcremote::kSelect);
    EXPECT_TRUE(receiver->waitFor("daved/operaauthenticationdialogwindow: answer 2 for " + host, 60, cancelled))
        << receiver->seen().substr(cancelled);
    ASSERT_TRUE(receiver->waitFor(" closed (0 open)", 60, cancelled)) << receiver->seen().substr(cancelled);
    EXPECT_TRUE(receiver->waitFor("page: login refused", 120, cancelled)) << receiver->seen().substr(cancelled);
    EXPECT_TRUE(receiver->waitFor("navigation bar: title Refused\n", 120, cancelled)) << receiver->seen().substr(cancelled);
    EXPECT_TRUE(barShows("http://" + host + "/private/page.html", asked)) << receiver->seen().substr(asked);
    EXPECT_EQ(std::string::npos, serverLog().find("Authorization:")) << serverLog();
    EXPECT_EQ(std::string::npos, serverLog().find("\"GET /private/page.html HTTP/1.1\" 200")) << serverLog();
    EXPECT_EQ(std::string::npos, receiver->seen().find("page: private page", asked));
    EXPECT_TRUE(screenShows("openbrowser-login-cancelled.png", "0,97,1920,1015~ffffff*1500000"));
}

// A page of the tests' server gets the navigator and keyboard status objects, not the bookmark,
// history, zoom or dialog ones; its keyboard status tells a remote's key from a keyboard's (a
// character sent to the virtual remote's key server), asked by a mouse click after each.
TEST_F(OpenBrowserServedPagesOnAir, aServedPageGetsTheNavigatorAndKeyboardStatusAndTellsAKeyboardsKey) {
    receiverroot::TraceLevels levels{"platform/browser/console=3,app/demoappscreens=3,app/demoapp=4"};
    prepare(kObjectsHome.c_str());
    ASSERT_FALSE(HasFatalFailure());
    offerVirtualRemote();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = 0;
    ASSERT_TRUE(openBrowser(from)) << receiver->seen().substr(from);
    EXPECT_EQ("navigator keyboard", lineAfter("page: objects made: ", from, 60));
    const int keyPort = virtualRemoteKeyPort();
    ASSERT_NE(0, keyPort) << receiver->seen();
    ASSERT_TRUE(openMouse());

    // A remote's key (right moves the pointer), a click: from the remote. The keyboard's "a"
    // (character 97), a click: not from the remote. The remote's key again: from the remote.
    const struct {
        const char* key;
        const char* fromRemote;
    } steps[] = {{"right", "true"}, {"a", "false"}, {"right", "true"}};
    for (const auto& step : steps) {
        if (std::string(step.key) == "right") {
            ASSERT_TRUE(pressTaken(pcremote::kRight));
        } else {
            size_t sent = receiver->mark();
            ASSERT_TRUE(sendVirtualKey(keyPort, "97"));
            const std::string answer = lineAfter("app/demoapp: key 97 ", sent, 60);
            ASSERT_NE(std::string::npos, answer.find("by the web browser")) << receiver->seen().substr(sent);
        }
        size_t clicked = receiver->mark();
        ASSERT_TRUE(clickAt(320, 264));
        EXPECT_EQ(step.fromRemote, lineAfter("page: the last key from the remote ", clicked, 60)) << step.key;
    }
}

}  // namespace
