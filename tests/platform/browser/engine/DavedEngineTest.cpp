// The browser engine over WPE WebKit, driven as the message processor drives it: one thread makes
// every call, slices until the page has loaded, pushes the screen and sends keys; the page's boxes
// must be in the buffer at their CSS places, transparent around them, and the keys' codes must
// reach its keydown.
#include "platform/browser/engine/DavedEngine.h"
#include "platform/browser/engine/DavedPlugins.h"
#include "tests/platform/browser/EngineThread.h"
#include "tests/support/PageServer.h"
#include "tests/support/SecureServer.h"

#include <glib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The program's rule for file: pages, as the receiver gives it: here every file: page but those
// named "refused...".
bool DavedBrowserPluginInterface_IsTrustedAddress(const char* address) { return std::strstr(address, "/refused") == nullptr; }

namespace {

struct Recorder {
    std::vector<int> events;
    std::vector<std::string> urls;
    std::string title;
    int finished = 0;
    int finishedStatus = -1;
    std::vector<GOGI_Rect> flushed;
    int flushes = 0;
    // Client-certificate requests: the hosts asked for, and the number each is answered with.
    std::vector<std::string> certificateHosts;
    int certificateAnswer = 0;
    // Content errors: the address and the status of each.
    std::vector<std::pair<std::string, int>> contentErrors;
};
Recorder* g_recorder = nullptr;

int onEvent(GOGI_Daved*, GOGI_DavedWindow*, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    g_recorder->events.push_back(event);
    if (event == GOGI_DAVED_EVT_URL_CHANGED && data) g_recorder->urls.push_back(reinterpret_cast<const char*>(data->word[0]));
    if (event == GOGI_DAVED_EVT_TITLE_CHANGED && data) g_recorder->title = reinterpret_cast<const char*>(data->word[0]);
    if (event == GOGI_DAVED_EVT_DIALOG && data && data->word[1] == GOGI_DIALOG_CLIENT_CERT_SELECT) {
        g_recorder->certificateHosts.push_back(reinterpret_cast<const char*>(data->word[4]));
        reinterpret_cast<GOGI_DialogCallback>(data->word[8])(reinterpret_cast<void*>(data->word[7]), 1, 1,
                                                             g_recorder->certificateAnswer);
        return 0;
    }
    if (event == GOGI_DAVED_EVT_CONTENT_ERROR && data)
        g_recorder->contentErrors.emplace_back(reinterpret_cast<const char*>(data->word[0]), gogi_event_status(data));
    if (event == GOGI_DAVED_EVT_LOADING_FINISHED && data) {
        ++g_recorder->finished;
        g_recorder->finishedStatus = gogi_event_status(data);
    }
    return 0;
}

int onFlush(const GOGI_Rect* rects, int count, GOGI_Screen*) {
    ++g_recorder->flushes;
    for (int i = 0; i < count; ++i) g_recorder->flushed.push_back(rects[i]);
    return 0;
}

const int W = 1280, H = 720;

std::string writePage(const std::string& name, const std::string& body) {
    std::string path = std::string(getenv("QUOLT_ROOT")) + "/" + name;
    std::ofstream(path) << body;
    return "file://" + path;
}

const char* kPage = R"(<!DOCTYPE html><html><head><style>
html, body { margin: 0; background: transparent; }
#a { position: absolute; left: 100px; top: 50px; width: 200px; height: 100px; background: rgb(255, 0, 0); }
#b { position: absolute; left: 600px; top: 400px; width: 80px; height: 60px; background: rgb(0, 0, 255); }
</style></head><body><div id="a"></div><div id="b"></div><script>
var codes = [];
document.addEventListener('keydown', function (e) { codes.push(e.keyCode); location.hash = codes.join('_'); });
</script></body></html>)";

// The engine over a screen of the plane's pixels, its call-backs the recorder's, with the protocol
// "dvb" added; false at the first step that fails.
bool startEngine(Recorder& recorder, std::vector<uint32_t>& plane, GOGI_Daved** engine, GOGI_Screen** screen) {
    const char* fonts[] = {"Tiresias", nullptr};
    return gogi_init(nullptr) == 0 && gogi_new_screen(W, H, W * 4, 100, plane.data(), &recorder, screen) == 0 &&
           gogi_set_flush_callback(onFlush, *screen) == 0 && op_create_daved(engine, onEvent, fonts, &recorder) == 0 &&
           op_add_protocol(*engine, "dvb", 1) == 0;
}

TEST(DavedEngine, pageBoxesAtTheirPlacesAndKeysReachTheScript) {
    Recorder recorder;
    g_recorder = &recorder;
    std::vector<uint32_t> plane(size_t(W) * H, 0x12345678u);
    std::string url = writePage("page.html", kPage);
    onOneThread([&] {
        GOGI_Daved* engine = nullptr;
        GOGI_Screen* screen = nullptr;
        ASSERT_TRUE(startEngine(recorder, plane, &engine, &screen));
        void* datum = nullptr;
        ASSERT_EQ(0, op_get_application_data(engine, &datum));
        EXPECT_EQ(&recorder, datum);
        op_run_slice(engine);  // this thread is now the engine's
        GOGI_DavedWindow* window = nullptr;
        ASSERT_EQ(0, op_create_window(engine, &window, &recorder, screen));
        ASSERT_EQ(0, op_set_window_rect(window, 0, 0, W, H));
        ASSERT_EQ(0, op_set_window_transparent(window, 1));
        ASSERT_EQ(0, op_set_default_background_color(window, 0, 255, 255, 255));
        ASSERT_EQ(0, op_set_focus(window));
        ASSERT_EQ(0, op_show_window(window));
        ASSERT_EQ(0, op_open_url(window, url.c_str()));
        auto at = [&](int x, int y) { return plane[size_t(y) * W + x]; };
        ASSERT_TRUE(runUntil(engine, screen, [&] {
            return recorder.finished > 0 && at(150, 100) == 0xFFFF0000u && at(640, 430) == 0xFF0000FFu;
        })) << std::hex << at(150, 100) << " " << at(640, 430);
        EXPECT_EQ(GOGI_LOAD_OK, recorder.finishedStatus);
        // The boxes' edges are where the style puts them; around them the plane is transparent.
        EXPECT_EQ(0xFFFF0000u, at(100, 50));
        EXPECT_EQ(0xFFFF0000u, at(299, 149));
        EXPECT_EQ(0u, at(99, 50));
        EXPECT_EQ(0u, at(300, 149));
        EXPECT_EQ(0u, at(100, 150));
        EXPECT_EQ(0u, at(1000, 600));
        EXPECT_EQ(0xFF0000FFu, at(600, 400));
        EXPECT_EQ(0u, at(680, 460));
        EXPECT_GT(recorder.flushes, 0);
        int frames = 0;
        for (int e : recorder.events) frames += e == GOGI_DAVED_EVT_SCREEN_CHANGED;
        EXPECT_GT(frames, 0);

        // Keys: native ones, the remapped ones and a queued one.
        const int keys[] = {GOGI_KEY_RED, GOGI_KEY_BACK, GOGI_KEY_PLAY, 48, 57, GOGI_KEY_YELLOW, GOGI_KEY_FAST_FWD,
                            GOGI_KEY_ENTER, GOGI_KEY_UP, 1280, GOGI_KEY_STOP, GOGI_KEY_REWIND, 1042};
        for (int key : keys) {
            ASSERT_EQ(0, gogi_keyboard_evt(0, key, 0));
            ASSERT_EQ(0, gogi_keyboard_evt(1, key, 0));
        }
        EXPECT_NE(0, gogi_keyboard_evt(0, GOGI_KEY_NONE, 0));
        std::string expected = url + "#403_461_415_48_57_405_417_13_38_1280_413_412_1042";
        ASSERT_TRUE(runUntil(engine, screen, [&] { return !recorder.urls.empty() && recorder.urls.back() == expected; }))
            << (recorder.urls.empty() ? "" : recorder.urls.back());

        // Hidden, the window leaves the plane transparent.
        ASSERT_EQ(0, op_hide_window(window));
        gogi_update_screen(screen);
        EXPECT_EQ(0u, at(150, 100));
        ASSERT_EQ(0, op_close_window(engine, window));
        EXPECT_EQ(0, op_terminate_daved(engine));
        EXPECT_EQ(0, gogi_shutdown());
    });
    g_recorder = nullptr;
}

// The pages a protocol handler of the test serves (dvb://pages/...), and every address asked of it.
struct ServedPages {
    std::vector<std::string> asked;
};

// A page whose box changes colour at every frame.
const char* kDrawingPage = R"(<!DOCTYPE html><html><head><style>
html, body { margin: 0; background: transparent; }
#a { position: absolute; left: 0; top: 0; width: 300px; height: 300px; background: rgb(0, 0, 0); }
</style></head><body><div id="a"></div><script>
var n = 0;
function step() { n++; document.getElementById('a').style.background = 'rgb(0, ' + (n % 256) + ', 0)'; requestAnimationFrame(step); }
step();
</script></body></html>)";

void servePage(GOGI_ProtocolRequest* request, const char* url, void* datum) {
    static_cast<ServedPages*>(datum)->asked.push_back(url);
    const std::string address(url);
    const char* page = address == "dvb://pages/drawing.html" ? kDrawingPage : address == "dvb://pages/boxes.html" ? kPage : nullptr;
    if (page != nullptr) {
        op_protocol_request_finish(request, page, std::strlen(page), "text/html");
    } else {
        op_protocol_request_fail(request, "not served");
    }
}

// WebKit keeps a closed window's view while a script run of it waits for the web process, and the
// page's frames still arrive: they find no window and are given back unseen (the window's memory
// is gone), and the next window's page draws where the closed one drew.
TEST(DavedEngine, framesOfAViewThatOutlivesItsClosedWindowAreDropped) {
    Recorder recorder;
    g_recorder = &recorder;
    ServedPages served;
    std::vector<uint32_t> plane(size_t(W) * H, 0x12345678u);
    onOneThread([&] {
        GOGI_Daved* engine = nullptr;
        GOGI_Screen* screen = nullptr;
        ASSERT_TRUE(startEngine(recorder, plane, &engine, &screen));
        ASSERT_EQ(0, op_set_protocol_handler(engine, "dvb", servePage, &served));
        op_run_slice(engine);  // this thread is now the engine's
        auto open = [&](const char* url) {
            GOGI_DavedWindow* window = nullptr;
            EXPECT_EQ(0, op_create_window(engine, &window, &recorder, screen));
            EXPECT_EQ(0, op_set_window_rect(window, 0, 0, W, H));
            EXPECT_EQ(0, op_set_window_transparent(window, 1));
            EXPECT_EQ(0, op_set_default_background_color(window, 0, 255, 255, 255));
            EXPECT_EQ(0, op_show_window(window));
            EXPECT_EQ(0, op_open_url(window, url));
            return window;
        };
        auto at = [&](int x, int y) { return plane[size_t(y) * W + x]; };

        GOGI_DavedWindow* drawing = open("dvb://pages/drawing.html");
        int flushes = recorder.flushes;
        ASSERT_TRUE(runUntil(engine, screen, [&] { return recorder.flushes > flushes + 3 && (at(150, 150) & 0xFF00FF00u) != 0; }));
        // The script keeps the page's process busy past the close, and asks for an address once it
        // has run.
        ASSERT_EQ(0, op_execute_atvef_javascript(drawing, "var t = Date.now(); while (Date.now() - t < 300) {} "
                                                          "new Image().src = 'dvb://pages/after-script.png'; 1;"));
        ASSERT_EQ(0, op_close_window(engine, drawing));
        auto askedFor = [&](const std::string& url) { return std::find(served.asked.begin(), served.asked.end(), url) != served.asked.end(); };
        ASSERT_TRUE(runUntil(engine, screen, [&] { return askedFor("dvb://pages/after-script.png"); }));

        GOGI_DavedWindow* boxes = open("dvb://pages/boxes.html");
        ASSERT_TRUE(runUntil(engine, screen, [&] { return at(150, 100) == 0xFFFF0000u && at(640, 430) == 0xFF0000FFu; }))
            << std::hex << at(150, 100) << " " << at(640, 430);
        EXPECT_EQ(0u, at(50, 200)) << "the closed window's box is not drawn";
        ASSERT_EQ(0, op_close_window(engine, boxes));
        EXPECT_EQ(0, op_terminate_daved(engine));
        EXPECT_EQ(0, gogi_shutdown());
    });
    g_recorder = nullptr;
}

// The fixture whose certificate bag decrypts without the password into valid padding (the
// reader that tries that first refuses it; tests/fixtures/certificates/README.md).
const char* kGammaPassword = "secret-gamma";
std::string gammaFile() { return std::string(QUOLT_FIXTURES_DIR) + "/certificates/gamma.p12"; }

// PKCS #12 files made by openssl: two good ones and one whose password is not the one given;
// the fixture with its password and with a wrong one.
TEST(DavedEngine, clientCertificatesCountTheGoodImportsOnly) {
    std::string root = getenv("QUOLT_ROOT");
    std::string make = "cd '" + root + "' && for n in one two three; do openssl req -x509 -newkey rsa:2048 -nodes "
                       "-keyout $n.key -out $n.crt -days 2 -subj /CN=$n.example.org 2>/dev/null && "
                       "openssl pkcs12 -export -in $n.crt -inkey $n.key -out $n.p12 -passout pass:secret-$n && "
                       "openssl pkcs12 -in $n.p12 -passin pass:secret-$n -noout || exit 1; done";
    ASSERT_EQ(0, system(make.c_str())) << "the certificates could not be made (a full disk?)";
    std::vector<uint32_t> plane(size_t(W) * H, 0);
    Recorder recorder;
    g_recorder = &recorder;
    onOneThread([&] {
        GOGI_Daved* engine = nullptr;
        ASSERT_EQ(0, op_create_daved(&engine, onEvent, nullptr, &recorder));
        GOGI_CertificateManager* manager = nullptr;
        ASSERT_EQ(0, op_create_certificate_manager(engine, 0, &manager));
        EXPECT_EQ(0, op_import_certificate_noninteractive(manager, (root + "/one.p12").c_str(), "secret-one", 1, 1));
        EXPECT_NE(0, op_import_certificate_noninteractive(manager, (root + "/two.p12").c_str(), "wrong", 1, 1));
        EXPECT_NE(0, op_import_certificate_noninteractive(manager, (root + "/missing.p12").c_str(), "", 1, 1));
        EXPECT_EQ(0, op_import_certificate_noninteractive(manager, (root + "/three.p12").c_str(), "secret-three", 1, 1));
        EXPECT_EQ(0, op_import_certificate_noninteractive(manager, gammaFile().c_str(), kGammaPassword, 1, 1));
        EXPECT_NE(0, op_import_certificate_noninteractive(manager, gammaFile().c_str(), "secret-three", 1, 1));
        EXPECT_NE(0, op_import_certificate_noninteractive(manager, gammaFile().c_str(), "", 1, 1));
        EXPECT_EQ(0, op_close_certificate_manager(manager, 1));
        EXPECT_EQ(0, op_terminate_daved(engine));
    });
    g_recorder = nullptr;
}

// A server certificate for 127.0.0.1 signed by no known authority (made by openssl in the root).
void makeServerCertificate(const std::string& root) {
    ASSERT_EQ(0, system(("cd '" + root + "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout server.key -out server.crt "
                         "-days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null").c_str()));
}

// The engine and a full-screen window on this thread, for loads of one address after another.
struct LoadingWindow {
    std::vector<uint32_t> plane = std::vector<uint32_t>(size_t(W) * H, 0);
    GOGI_Daved* engine = nullptr;
    GOGI_Screen* screen = nullptr;
    GOGI_DavedWindow* window = nullptr;
    Recorder& recorder;

    explicit LoadingWindow(Recorder& r) : recorder(r) {
        EXPECT_EQ(0, gogi_init(nullptr));
        EXPECT_EQ(0, gogi_new_screen(W, H, W * 4, 100, plane.data(), &recorder, &screen));
        EXPECT_EQ(0, op_create_daved(&engine, onEvent, nullptr, &recorder));
    }
    void open() {
        op_run_slice(engine);
        EXPECT_EQ(0, op_create_window(engine, &window, &recorder, screen));
        EXPECT_EQ(0, op_set_window_rect(window, 0, 0, W, H));
        EXPECT_EQ(0, op_show_window(window));
    }
    // The load status of the address (-1 when the load never finished).
    int load(const std::string& url) {
        int before = recorder.finished;
        recorder.finishedStatus = -1;
        EXPECT_EQ(0, op_open_url(window, url.c_str()));
        EXPECT_TRUE(runUntil(engine, screen, [&] { return recorder.finished > before; })) << url;
        return recorder.finishedStatus;
    }
    ~LoadingWindow() {
        if (window) {
            EXPECT_EQ(0, op_close_window(engine, window));
        }
        EXPECT_EQ(0, op_terminate_daved(engine));
        EXPECT_EQ(0, gogi_shutdown());
    }
};

// An HTTPS server (openssl s_server) whose certificate no known authority signed: the page does
// not load, and the load reports the refused certificate.
TEST(DavedEngine, aServerCertificateOfAnUnknownAuthorityFailsTheLoad) {
    std::string root = getenv("QUOLT_ROOT");
    makeServerCertificate(root);
    testsupport::SecureServer server(root + "/s_server", {"-www", "-cert", root + "/server.crt", "-key", root + "/server.key"});
    ASSERT_TRUE(server.up());
    Recorder recorder;
    g_recorder = &recorder;
    onOneThread([&] {
        LoadingWindow engine(recorder);
        engine.open();
        EXPECT_EQ(GOGI_LOAD_TLS_FAILED, engine.load(server.url()));
    });
    g_recorder = nullptr;
}

// A page that cannot be had (a port of the loopback where nothing listens any more) fails its load
// and is reported once as a content error with the failed status and its address; a page that
// loads reports none.
TEST(DavedEngine, aPageThatCannotBeHadIsReportedAsAContentError) {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(0, bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length));
    close(probe);  // bound and closed, never listened on: a connection is refused
    const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/gone.html";
    const std::string page = writePage("page.html", kPage);
    Recorder recorder;
    g_recorder = &recorder;
    onOneThread([&] {
        LoadingWindow engine(recorder);
        engine.open();
        EXPECT_EQ(GOGI_LOAD_OK, engine.load(page));
        EXPECT_TRUE(recorder.contentErrors.empty());
        EXPECT_EQ(GOGI_LOAD_FAILED, engine.load(refused));
        ASSERT_EQ(1u, recorder.contentErrors.size());
        EXPECT_EQ(refused, recorder.contentErrors[0].first);
        EXPECT_EQ(GOGI_LOAD_FAILED, recorder.contentErrors[0].second);
    });
    g_recorder = nullptr;
}

// A server that asks for a client certificate and accepts only "alpha" and the fixture "gamma"
// (its -CAfile, with -verify_return_error: a handshake without either fails). Its own certificate
// is trusted for 127.0.0.1 alone. The request reaches the receiver with the host; the load goes
// through only when the receiver answers with alpha's or gamma's number: none (0) and the other
// certificate fail it.
TEST(DavedEngine, aClientCertificateRequestIsAnsweredWithTheCertificateTheReceiverNames) {
    std::string root = getenv("QUOLT_ROOT");
    makeServerCertificate(root);
    ASSERT_EQ(0, system(("cd '" + root + "' && for n in alpha beta; do openssl req -x509 -newkey rsa:2048 -nodes "
                         "-keyout $n.key -out $n.crt -days 2 -subj /CN=$n.example.org 2>/dev/null && "
                         "openssl pkcs12 -export -in $n.crt -inkey $n.key -out $n.p12 -passout pass:secret-$n && "
                         "openssl pkcs12 -in $n.p12 -passin pass:secret-$n -noout || exit 1; done && "
                         "openssl pkcs12 -in '" + gammaFile() + "' -passin pass:" + kGammaPassword +
                         " -nokeys -clcerts -out gamma.crt && cat alpha.crt gamma.crt > accepted.crt").c_str()))
        << "the certificates could not be made (a full disk?)";
    // A server of its own for each load: s_server serves one connection at a time, and a
    // connection the engine kept from a failed handshake held the next load (under load, past
    // the wait). No session tickets: each load makes a whole handshake, and so a new request.
    auto serverFor = [&](int n) {
        return std::unique_ptr<testsupport::SecureServer>(new testsupport::SecureServer(
            root + "/s_server-" + std::to_string(n), {"-www", "-cert", root + "/server.crt", "-key", root + "/server.key", "-Verify", "1",
                                                      "-verify_return_error", "-CAfile", root + "/accepted.crt", "-no_ticket"}));
    };
    Recorder recorder;
    g_recorder = &recorder;
    onOneThread([&] {
        LoadingWindow engine(recorder);
        ASSERT_EQ(0, op_trust_server_certificate(engine.engine, (root + "/server.crt").c_str(), "127.0.0.1"));
        EXPECT_NE(0, op_trust_server_certificate(engine.engine, (root + "/missing.crt").c_str(), "127.0.0.1"));
        EXPECT_NE(0, op_trust_server_certificate(engine.engine, (root + "/server.crt").c_str(), ""));
        GOGI_CertificateManager* manager = nullptr;
        ASSERT_EQ(0, op_create_certificate_manager(engine.engine, 0, &manager));
        ASSERT_EQ(0, op_import_certificate_noninteractive(manager, (root + "/alpha.p12").c_str(), "secret-alpha", 1, 1));  // 1
        ASSERT_EQ(0, op_import_certificate_noninteractive(manager, (root + "/beta.p12").c_str(), "secret-beta", 1, 1));    // 2
        ASSERT_EQ(0, op_import_certificate_noninteractive(manager, gammaFile().c_str(), kGammaPassword, 1, 1));            // 3
        EXPECT_EQ(0, op_close_certificate_manager(manager, 1));
        engine.open();
        // The failing answers first: a good handshake could leave a session to resume.
        const struct {
            int answer;
            bool loads;
        } cases[] = {{0, false}, {2, false}, {1, true}, {3, true}};
        int n = 0;
        for (const auto& c : cases) {
            recorder.certificateAnswer = c.answer;
            size_t asked = recorder.certificateHosts.size();
            std::unique_ptr<testsupport::SecureServer> server = serverFor(++n);
            ASSERT_TRUE(server->up()) << server->errors();
            int status = engine.load(server->url("/?n=" + std::to_string(n)));
            EXPECT_EQ(c.loads, status == GOGI_LOAD_OK) << "answer " << c.answer << ": status " << status;
            ASSERT_GT(recorder.certificateHosts.size(), asked) << "answer " << c.answer << ": no request";
            EXPECT_EQ("127.0.0.1", recorder.certificateHosts.back());
        }
    });
    g_recorder = nullptr;
}

// The page bridge's calls: the handler answers on the engine's thread; "hold" keeps that thread
// three times as long as a page waits, so that call is unavailable (null) and its late answer does
// not become the next call's.
int onPageCall(GOGI_DavedWindow* window, const char* name, const char* argument, char* answer, int size) {
    if (std::string(name) == "hold") std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    if (std::string(name) == "refused") return -1;
    std::snprintf(answer, size_t(size), "%s:%s:%s", name, argument, window ? "window" : "none");
    return 0;
}

const char* kBridgePage = R"(<!DOCTYPE html><html><body><script>
function show(v) { return v === null ? 'null' : v; }
function run() {
  var parts = [show(quoltBridge.state('service')), show(quoltBridge.state('missing')),
               show(quoltBridge.call('echo', 'a b&c')), show(quoltBridge.call('refused', '')),
               show(quoltBridge.call('hold', ''))];
  document.title = parts.join('|');
}
document.addEventListener('keydown', function () {
  document.title = 'state ' + show(quoltBridge.state('service')) + ' ' + show(quoltBridge.call('echo', 'later'));
});
run();
</script></body></html>)";

// A page reads the state pushed before it started and after, and asks the receiver; the bridge's
// socket is in a 0700 folder of DAVED_HOME that another user cannot reach.
TEST(DavedEngine, thePageBridgeGivesPagesTheReceiversStateAndAnswers) {
    // The receiver's own wait (the test programs give pages a minute): "hold" outlasts it.
    const char* previous = getenv("QUOLT_PAGE_CALL_WAIT_MS");
    std::string kept = previous != nullptr ? previous : "";
    setenv("QUOLT_PAGE_CALL_WAIT_MS", "1000", 1);
    struct PutBack {
        std::string value;
        ~PutBack() { value.empty() ? unsetenv("QUOLT_PAGE_CALL_WAIT_MS") : setenv("QUOLT_PAGE_CALL_WAIT_MS", value.c_str(), 1); }
    } putBack{kept};
    std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);
    std::string url = writePage("bridge.html", kBridgePage);
    Recorder recorder;
    g_recorder = &recorder;
    onOneThread([&] {
        LoadingWindow engine(recorder);
        ASSERT_EQ(0, op_set_page_call_handler(engine.engine, onPageCall));
        ASSERT_EQ(0, op_push_page_state(engine.engine, "service", "Quolt One"));
        EXPECT_NE(0, op_push_page_state(engine.engine, "", "x"));
        engine.open();
        ASSERT_EQ(0, op_set_focus(engine.window));
        // The title is the page's word on what it got.
        auto title = [&] { return recorder.title; };
        engine.load(url);
        ASSERT_TRUE(runUntil(engine.engine, engine.screen, [&] { return title().find('|') != std::string::npos; })) << title();
        EXPECT_EQ("Quolt One|null|echo:a b&c:window|null|null", title());
        // A change reaches the running page; once the engine's thread is free again a call gets
        // its own answer, not the late one of "hold".
        ASSERT_EQ(0, op_push_page_state(engine.engine, "service", "Quolt Two"));
        ASSERT_TRUE(runUntil(engine.engine, engine.screen, [&] {
            gogi_keyboard_evt(0, GOGI_KEY_RED, 0);
            gogi_keyboard_evt(1, GOGI_KEY_RED, 0);
            return title() == "state Quolt Two echo:later:window";
        })) << title();

        // The folder is the receiver's alone: another user cannot reach the socket.
        std::vector<std::string> folders;
        GDir* dir = g_dir_open((root + "/daved").c_str(), 0, nullptr);
        ASSERT_NE(nullptr, dir);
        while (const char* name = g_dir_read_name(dir))
            if (std::string(name).rfind("pagebridge-", 0) == 0) folders.push_back(root + "/daved/" + name);
        g_dir_close(dir);
        ASSERT_EQ(1u, folders.size());
        struct stat info = {};
        ASSERT_EQ(0, stat(folders[0].c_str(), &info));
        EXPECT_EQ(0700u, info.st_mode & 0777u);
        if (geteuid() == 0) {
            std::string socketPath = folders[0] + "/socket";
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
            pid_t child = fork();
            if (child == 0) {
                // As nobody: the connection must fail.
                if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
                int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                _exit(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? 1 : 0);
            }
            int status = -1;
            ASSERT_EQ(child, waitpid(child, &status, 0));
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another user reached the page bridge";
        }
    });
    g_recorder = nullptr;
    unsetenv("DAVED_HOME");
}


// The window each bridge call came with ("here" or "left", the page's path, "window" or "none").
std::vector<std::string> g_travelCalls;
int onTravelCall(GOGI_DavedWindow* window, const char* name, const char* argument, char* answer, int size) {
    g_travelCalls.push_back(std::string(name) + " " + argument + " " + (window ? "window" : "none"));
    std::snprintf(answer, size_t(size), "ok");
    return 0;
}

const char* kTravelPage = R"(<html><body><script>
quoltBridge.call('here', location.pathname);
window.addEventListener('pagehide', function () { quoltBridge.call('left', location.pathname); });
</script></body></html>)";

// A window's pages call with the window as it goes from file: pages to a server's and back, each
// step a navigation into another web process (a new page number for the view): the new page's
// first call, made before its view learns its number, and the page left's pagehide, made after.
TEST(DavedEngine, aPagesCallsReachItsWindowAcrossWebProcesses) {
    std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);
    const std::string site = root + "/travel";
    mkdir(site.c_str(), 0755);
    for (const char* name : {"/a.html", "/b.html"}) std::ofstream(site + name) << kTravelPage;
    testsupport::PageServer server(site);
    ASSERT_NE(0, server.port());
    const std::string file = "file://" + site, http = "http://127.0.0.1:" + std::to_string(server.port());
    Recorder recorder;
    g_recorder = &recorder;
    g_travelCalls.clear();
    onOneThread([&] {
        LoadingWindow engine(recorder);
        ASSERT_EQ(0, op_set_page_call_handler(engine.engine, onTravelCall));
        engine.open();
        struct Step {
            std::string url;  // empty: back
            std::vector<std::string> calls;
        };
        const Step steps[] = {
            {file + "/a.html", {"here " + site + "/a.html window"}},
            {http + "/a.html", {"left " + site + "/a.html window", "here /a.html window"}},
            {http + "/b.html", {"left /a.html window", "here /b.html window"}},
            {"", {"left /b.html window", "here /a.html window"}},
            {"", {"left /a.html window", "here " + site + "/a.html window"}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.url.empty() ? "back" : step.url);
            g_travelCalls.clear();
            if (step.url.empty())
                ASSERT_EQ(0, op_prev_page(engine.window));
            else
                ASSERT_EQ(0, op_open_url(engine.window, step.url.c_str()));
            ASSERT_TRUE(runUntil(engine.engine, engine.screen, [&] { return g_travelCalls.size() >= step.calls.size(); }));
            std::vector<std::string> heard = g_travelCalls, expected = step.calls;
            std::sort(heard.begin(), heard.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(expected, heard);
        }
    });
    g_recorder = nullptr;
    unsetenv("DAVED_HOME");
}

// A page of the test plug-in's type: reads, writes and calls through the page bridge.
const char* kPluginPage = R"(<!DOCTYPE html><html><body><object id="p" type="application/x-quolt-test"></object><script>
var p = document.getElementById('p'), got = [];
function show(v) { return v === undefined ? 'undefined' : v === null ? 'null' : String(v); }
got.push(show(p.name), show(p.type));
p.count = 5;
got.push(show(p.count));
var a = p.add, b = p.add;
got.push(show(a === b), show(a(2, 3)), show(b(2.5, 1)), show(p.add('x')));
got.push(show(p.echo('a b&c %20 \u00e9')));
p.name = 'other';
got.push(show(p.name), show(p.unknown));
p.unknown = 7;
got.push(show(p.unknown), show(p.window > 0));
var item = p.item();
got.push(show(item.value), show(item.nothing));
p.onevent = function (text, count) { document.title = document.title + ' / event ' + text + ' ' + count + ' ' + (this === undefined ? 'none' : 'this'); };
var results = got.join('|');
var fired = p.fire('go');
document.title = results + '|' + show(fired);
document.addEventListener('keydown', function () { p.parentNode.removeChild(p); document.title = 'removed'; });
</script></body></html>)";

void servePluginPage(GOGI_ProtocolRequest* request, const char*, void*) {
    const char page[] = "<object id='p' type='application/x-quolt-test'></object><script>document.title = 'data ' + "
                        "String(document.getElementById('p').count);</script>";
    op_protocol_request_finish(request, page, sizeof page - 1, "text/html");
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The engine loads the plug-ins of DAVED_DIR/plugins; a file: page's object of the plug-in's
// type reads properties, writes them, calls methods (two reads, two function objects that behave
// alike), gets a result object and hands a function that the plug-in calls back; removing the
// element runs the destructor. A page the access check refuses gets no object, and so does a
// file: page the program's rule for file: pages refuses.
TEST(DavedEngine, aPagesPluginObjectReachesThePluginsGetterSetterAndCalls) {
    std::string root = getenv("QUOLT_ROOT");
    setenv("DAVED_HOME", (root + "/daved").c_str(), 1);
    std::string dir = root + "/daved_dir";
    ASSERT_EQ(0, system(("mkdir -p " + dir + "/plugins && cp " + std::string(QUOLT_TEST_PLUGIN) + " " + dir + "/plugins/").c_str()));
    setenv("DAVED_DIR", dir.c_str(), 1);
    std::string url = writePage("plugin.html", kPluginPage);
    Recorder recorder;
    g_recorder = &recorder;
    onOneThread([&] {
        LoadingWindow engine(recorder);
        engine.open();
        ASSERT_EQ(0, op_set_focus(engine.window));
        auto title = [&] { return recorder.title; };
        auto evented = [&] { return title().find(" / event") != std::string::npos; };
        engine.load(url);
        ASSERT_TRUE(runUntil(engine.engine, engine.screen, evented)) << title();
        EXPECT_EQ("quolt|application/x-quolt-test|5|false|5|3.5|undefined|a b&c %20 \u00e9|quolt|undefined|undefined|true|5|undefined|true"
                  " / event go 5 this",
                  title());
        recorder.title.clear();
        engine.load(url);
        ASSERT_TRUE(runUntil(engine.engine, engine.screen, evented)) << title();
        // Leaving the first page dropped its object.
        EXPECT_EQ("destroyed\n", readFile(root + "/test-plugin.log"));
        // A call of the first page's function that arrives late reaches no function of this page
        // (whose first function has the same number); this page's own call does.
        recorder.title.clear();
        ASSERT_EQ(0, davedplugins::callPage(engine.window,
                                            "var d = window.__quoltPlugins.document; window.__quoltPlugins.invoke(1, 0, ['sstale'], d - 1);"
                                            " window.__quoltPlugins.invoke(1, 0, ['sfresh'], d);"));
        ASSERT_TRUE(runUntil(engine.engine, engine.screen, [&] { return title().find("fresh") != std::string::npos; })) << title();
        EXPECT_EQ(std::string::npos, title().find("stale")) << title();
        ASSERT_TRUE(runUntil(engine.engine, engine.screen, [&] {
            gogi_keyboard_evt(0, GOGI_KEY_RED, 0);
            gogi_keyboard_evt(1, GOGI_KEY_RED, 0);
            return title() == "removed" && readFile(root + "/test-plugin.log") == "destroyed\ndestroyed\n";
        })) << title() << readFile(root + "/test-plugin.log");
        // Not a file: page (one of a protocol the test serves): the access check refuses, the
        // element stays a plain element.
        op_add_protocol(engine.engine, "quolttest", 1);
        op_set_protocol_handler(engine.engine, "quolttest", servePluginPage, nullptr);
        engine.load("quolttest://host/page.html");
        ASSERT_TRUE(runUntil(engine.engine, engine.screen, [&] { return title().rfind("data ", 0) == 0; })) << title();
        EXPECT_EQ("data undefined", title());
        op_set_protocol_handler(engine.engine, "quolttest", nullptr, nullptr);
        // A file: page the module would take but the program's rule for file: pages refuses.
        engine.load(writePage("refused.html", "<!DOCTYPE html><html><body><object id='p' type='application/x-quolt-test'></object>"
                                              "<script>window.addEventListener('load', function () {"
                                              " document.title = 'file:' + String(document.getElementById('p').name); });</script>"
                                              "</body></html>"));
        ASSERT_TRUE(runUntil(engine.engine, engine.screen, [&] { return title().rfind("file:", 0) == 0; })) << title();
        EXPECT_EQ("file:", title()) << "the element's own empty name, not the plug-in's";
    });
    g_recorder = nullptr;
    unsetenv("DAVED_DIR");
    unsetenv("DAVED_HOME");
}

}  // namespace
