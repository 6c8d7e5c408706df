// A web application in the running receiver: the developers' test page served by python3's
// http.server on 127.0.0.1, opened with the console's "browser url", drawn by the browser engine
// into the OSD's browser plane over the picture (a set on HDMI shows it); the remote's keys reach its keydown with the
// HbbTV key codes, "menu" still opens the menu, and "exit" ends the application. Pages over HTTPS
// (openssl s_server) load only from a server the receiver's certificates folder trusts, and a
// server's request for a client certificate gets the one bound to its host.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/PageServer.h"
#include "tests/support/SecureServer.h"

#include <cstdio>

namespace {

const char* const kPage = R"(<!DOCTYPE html>
<html><head><title>Quolt test application</title><style>
html, body { margin: 0; background: transparent; }
#red { position: absolute; left: 100px; top: 50px; width: 200px; height: 100px; background: #ff0000; }
#blue { position: absolute; left: 800px; top: 400px; width: 160px; height: 120px; background: #0000ff; }
</style></head><body><div id="red"></div><div id="blue"></div><script>
document.addEventListener('keydown', function (e) { console.log('keydown ' + e.keyCode); });
console.log('test application ready');
</script></body></html>
)";

// A box whose colour changes all the time, beside a still one.
const char* const kAnimatedPage = R"(<!DOCTYPE html>
<html><head><style>
html, body { margin: 0; background: transparent; }
#still { position: absolute; left: 100px; top: 50px; width: 200px; height: 100px; background: #ff0000; }
#moving { position: absolute; left: 400px; top: 300px; width: 100px; height: 100px; background: #00ff00;
          animation: pulse 0.4s linear infinite alternate; }
@keyframes pulse { from { background: #00ff00; } to { background: #ff00ff; } }
</style></head><body><div id="still"></div><div id="moving"></div><script>
document.addEventListener('keydown', function (e) { console.log('keydown ' + e.keyCode); });
console.log('test application ready');
</script></body></html>
)";

class WebBrowserOnAir : public DemoAppOnAirTest {
protected:
    void serve() {
        std::string folder = root + "/web";
        mkdir(folder.c_str(), 0755);
        std::ofstream(folder + "/app.html") << kPage;
        std::ofstream(folder + "/animated.html") << kAnimatedPage;
        server.reset(new testsupport::PageServer(folder));
        ASSERT_NE(0, server->port()) << "the page server did not start";
        url = "http://127.0.0.1:" + std::to_string(server->port()) + "/app.html";
    }
    void open() { open(url); }
    void open(const std::string& url) {
        ASSERT_TRUE(receiver->waitFor("app/demoapp: the web browser runs", 60, 0)) << receiver->seen();
        size_t from = receiver->mark();
        receiver->type("browser url " + url + "\n");
        ASSERT_TRUE(receiver->waitFor("browser url: opening " + url, 30, from));
        ASSERT_TRUE(receiver->waitFor("web application created: " + url + " (type 2)", 60, from));
        ASSERT_TRUE(receiver->waitFor("web browser progress shown", 60, from));
        ASSERT_TRUE(receiver->waitFor("log: test application ready", 120, from)) << receiver->seen().substr(from);
        ASSERT_TRUE(receiver->waitFor("web browser progress hidden", 60, from));
    }
    // "browser state": the screen pushes so far and the box flushed since the last state.
    bool state(unsigned& pushes, std::string& flushed) {
        size_t from = receiver->mark();
        receiver->type("browser state\n");
        if (!receiver->waitFor("; flushed ", 30, from)) return false;
        size_t at = receiver->seen().find("; screen pushes ", from);
        if (at == std::string::npos) return false;
        pushes = unsigned(std::strtoul(receiver->seen().c_str() + at + 16, nullptr, 10));
        size_t box = receiver->seen().find("; flushed ", at) + 10;
        flushed = receiver->seen().substr(box, receiver->seen().find('\n', box) - box);
        return true;
    }
    // "browser url" of a page that does not load: the application is made, the engine says why
    // (`why` follows the address in its line), and the page's script never runs.
    void openFails(const std::string& url, const std::string& why) {
        ASSERT_FALSE(why.empty()) << "the reason is what shows the load failed";
        ASSERT_TRUE(receiver->waitFor("app/demoapp: the web browser runs", 60, 0)) << receiver->seen();
        size_t from = receiver->mark();
        receiver->type("browser url " + url + "\n");
        ASSERT_TRUE(receiver->waitFor("web application created: " + url + " (type 2)", 60, from)) << receiver->seen().substr(from);
        ASSERT_TRUE(receiver->waitFor(url + why, 120, from)) << receiver->seen().substr(from);
        ASSERT_TRUE(receiver->waitFor("web browser progress hidden", 60, from)) << receiver->seen().substr(from);
        EXPECT_EQ(std::string::npos, receiver->seen().find("log: test application ready", from)) << receiver->seen().substr(from);
    }
    void terminateWithExit() {
        size_t from = receiver->mark();
        press(pcremote::kExit);
        ASSERT_TRUE(receiver->waitFor("web application terminated (opened by address)", 60, from)) << receiver->seen().substr(from);
    }
    // The key's code as the page's keydown heard it.
    void pressReaches(int rc, int keyCode) {
        size_t from = receiver->mark();
        press(rc);
        EXPECT_TRUE(receiver->waitFor("log: keydown " + std::to_string(keyCode) + "\n", 60, from))
            << "rc " << rc << ": " << receiver->seen().substr(from);
    }
    std::unique_ptr<testsupport::PageServer> server;
    std::string url;
};

TEST_F(WebBrowserOnAir, anApplicationOpenedByAddressShowsOverThePictureTakesTheKeysAndEndsWithExit) {
    serve();
    ASSERT_FALSE(HasFatalFailure());
    std::string watched;
    startAndWatch(watched);
    ASSERT_FALSE(HasFatalFailure());
    // A set on HDMI: the service's picture is on the screen under the planes.
    size_t plugged = receiver->mark();
    receiver->type("hdmi_sink\n");
    ASSERT_EQ("1", lineAfter("hdmi: a set is plugged in, connected ", plugged, 60));
    open();
    ASSERT_FALSE(HasFatalFailure());
    // The boxes at their places (the 1280 x 720 plane shown at 1920 x 1080), and around them,
    // where the page is transparent, the service's colour bars (75 %: the boxes' full red and
    // blue are apart from the bars' own): yellow beside the red box, cyan and green between.
    EXPECT_TRUE(screenShows("web-application.png",
                            "225,150=ff0000 151,76=ff0000 448,223=ff0000 1320,690=0000ff 1202,602=0000ff "
                            "130,60,150,230!ff0000 455,60,500,230!ff0000 700,300,1100,500!ff0000 "
                            "455,80,590,220~bfbf00*15000 620,200,840,650~00bfbf*80000 880,200,1090,650~00bf00*80000"));
    // The keys of the default table.
    pressReaches(pcremote::kRed, 403);
    pressReaches(pcremote::kPrevious, 461);
    pressReaches(pcremote::kPlay, 415);
    pressReaches(pcremote::kGreen, 404);
    pressReaches(0, 48);
    pressReaches(9, 57);
    pressReaches(pcremote::kUp, 38);
    pressReaches(pcremote::kSelect, 13);
    // A key the browser has not bound goes on to the menu application.
    size_t from = receiver->mark();
    press(pcremote::kMenu);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from));
    from = receiver->mark();
    press(pcremote::kExit);  // closes the menu
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 gave ", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kExit);  // ends the application opened by address
    ASSERT_TRUE(receiver->waitFor("web application terminated (opened by address)", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    receiver->type("browser state\n");
    EXPECT_TRUE(receiver->waitFor("browser state: no application", 30, from));
    // The plane is empty again: the picture shows where the boxes were.
    EXPECT_TRUE(screenShows("web-application-ended.png", "130,60,500,230!ff0000 1180,580,1460,800!0000ff"));
}

// Three applications in a row; a page that animates is pushed at most 20 times a second and only
// its animated box is flushed; a key pressed while the browser's command thread is held waits at
// most 1.5 s and still reaches the page.
TEST_F(WebBrowserOnAir, applicationsInARowAnimationsPacedAndAKeyWhileTheBrowserIsBusy) {
    serve();
    ASSERT_FALSE(HasFatalFailure());
    // The browser starts once the broadcast time is known: a service runs.
    std::string watched;
    startAndWatch(watched);
    ASSERT_FALSE(HasFatalFailure());
    const std::string animated = "http://127.0.0.1:" + std::to_string(server->port()) + "/animated.html";
    open(animated);
    ASSERT_FALSE(HasFatalFailure());
    // The whole page on the screen first: from then on only the animation changes it.
    ASSERT_TRUE(screenShows("web-animation.png", "225,150=ff0000 600,450,750,600~00ff00@120"));
    unsigned before = 0, after = 0;
    std::string flushed;
    ASSERT_TRUE(state(before, flushed));
    auto begun = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(state(after, flushed));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    EXPECT_GT(after, before) << "the animation is pushed";
    EXPECT_LE(after - before, unsigned(20 * seconds) + 1) << after - before << " pushes in " << seconds << " s";
    int x = -1, y = -1, w = -1, h = -1;
    ASSERT_EQ(4, std::sscanf(flushed.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h)) << flushed;
    EXPECT_TRUE(w > 0 && x >= 400 && y >= 300 && x + w <= 500 && y + h <= 400) << "flushed " << flushed;
    // The command thread busy for 3 s: the key is counted as taken after 1.5 s, and the page gets it.
    size_t from = receiver->mark();
    receiver->type("browser hold 3000\n");
    ASSERT_TRUE(receiver->waitFor("browser hold: holding", 30, from));
    press(pcremote::kRed);
    EXPECT_TRUE(receiver->waitFor("no answer within 1500 ms: taken as handled", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("log: keydown 403\n", 60, from)) << receiver->seen().substr(from);
    terminateWithExit();
    ASSERT_FALSE(HasFatalFailure());
    for (int n = 2; n <= 3; ++n) {
        open(url + "?n=" + std::to_string(n));
        ASSERT_FALSE(HasFatalFailure());
        pressReaches(pcremote::kBlue, 406);
        terminateWithExit();
        ASSERT_FALSE(HasFatalFailure());
    }
}

// The customer PULMO in the software profile: the page gets the codes of that customer's table
// (its own values beyond the HbbTV codes), digits as they are; "exit" still ends the application.
TEST_F(WebBrowserOnAir, theCustomerPulmoGivesThePageItsOwnKeyCodes) {
    ASSERT_TRUE(receiverroot::setCustomerName(root, "PULMO"));
    serve();
    ASSERT_FALSE(HasFatalFailure());
    std::string watched;
    startAndWatch(watched);
    ASSERT_FALSE(HasFatalFailure());
    open();
    ASSERT_FALSE(HasFatalFailure());
    pressReaches(pcremote::kRed, 1042);
    pressReaches(pcremote::kGreen, 1043);
    pressReaches(pcremote::kPrevious, 1288);
    pressReaches(pcremote::kUp, 1280);
    pressReaches(pcremote::kSelect, 700);
    pressReaches(5, 53);
    terminateWithExit();
}

// A page with the system-information and profile-status objects: logs what they answer.
const char* const kPluginPage = R"(<!DOCTYPE html>
<html><body><object id="s" type="systeminfoobject"></object><object id="p" type="profilestatus"></object>
<object id="m" type="application/macid"></object><object id="v" type="application/nowtilus_object"></object>
<object id="d" type="application/device-control"></object><object id="x" type="application/display-control"></object><script>
var s = document.getElementById('s'), p = document.getElementById('p'), m = document.getElementById('m'), v = document.getElementById('v');
var d = document.getElementById('d'), x = document.getElementById('x');
function call(o, name) { var f = o[name]; return typeof f === 'function' ? f.apply(o, [].slice.call(arguments, 2)) : 'none'; }
console.log('control before: volume ' + call(d, 'getVolume') + ' scart ' + call(x, 'getScartMode') + ' language ' + call(d, 'getMenuLanguage'));
console.log('control: version ' + d.version + ' volume ' + call(d, 'setVolume', 30) + ' ' + call(d, 'getVolume') + ' tv ' +
            call(d, 'setTvType', 1) + ' ' + call(d, 'getTvType') + ' scart ' + call(x, 'setScartMode', 1) + ' ' +
            call(x, 'getScartMode') + ' refused ' + call(d, 'setVolume', NaN) + ' ' + call(x, 'setScartMode', 7) +
            ' print ' + call(d, 'printMsg', 'from the page') + ' software ' + (call(d, 'getSoftwareVersion') === s.firmwareversion));
console.log('plugins: serial ' + s.serialnumber + ' vendor ' + s.vendor + ' network ' + s.network + ' tech ' + s.techplatform +
            ' firmware ' + s.firmwareversion + ' skype ' + p.skypestatus + ' profile firmware ' + p.firmwareversion +
            ' mac ' + call(m, 'getMACID') + ' same ' + (call(m, 'getMACID') === s.serialnumber) + ' type ' + call(v, 'getDestinationTypeID', 1));
console.log('test application ready');
</script></body></html>
)";

// The plug-in modules in DAVED_DIR/plugins load at the engine's start (each traced with its
// type); a page of the receiver's own (file:) gets their objects, a web page (no portal is set)
// does not.
TEST_F(WebBrowserOnAir, thePluginObjectsAnswerTheReceiversOwnPagesOnly) {
    receiverroot::TraceLevels levels{"platform/browser/engine/plugins=3,app/browserdevicecontrol=3"};
    std::string plugins = root + "/root/rootfs_frequent_rw/browser/daved_dir/plugins";
    ASSERT_EQ(0, system(("mkdir -p " + plugins + " && cp " + std::string(QUOLT_PLUGINS_DIR) + "/*.so " + plugins + "/").c_str()));
    serve();
    ASSERT_FALSE(HasFatalFailure());
    std::ofstream(root + "/web/plugins.html") << kPluginPage;
    std::string watched;
    startAndWatch(watched);
    ASSERT_FALSE(HasFatalFailure());
    open("http://127.0.0.1:" + std::to_string(server->port()) + "/plugins.html");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(std::string::npos, receiver->seen().find("plugin-system-info.so: object type systeminfoobject\n"));
    EXPECT_NE(std::string::npos, receiver->seen().find("plugin-profile-status.so: object type profilestatus\n"));
    EXPECT_NE(std::string::npos, receiver->seen().find("plugin-device-id.so: object type application/macid\n"));
    EXPECT_NE(std::string::npos, receiver->seen().find("plugin-vod.so: object type application/nowtilus_object\n"));
    EXPECT_NE(std::string::npos, receiver->seen().find("plugin-device-control.so: object type application/device-control\n"));
    EXPECT_NE(std::string::npos, receiver->seen().find("plugin-display-control.so: object type application/display-control\n"));
    EXPECT_NE(std::string::npos, receiver->seen().find("systeminfoobject refused to http://127.0.0.1:"));
    EXPECT_NE(std::string::npos,
              receiver->seen().find("plugins: serial undefined vendor undefined network undefined tech undefined firmware undefined"
                                    " skype undefined profile firmware undefined mac none same false type none"))
        << receiver->seen();
    terminateWithExit();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    open("file://" + root + "/web/plugins.html");
    ASSERT_FALSE(HasFatalFailure());
    std::string seen = receiver->seen().substr(from);
    EXPECT_NE(std::string::npos, seen.find(" tech TV firmware V.")) << seen;
    EXPECT_EQ(std::string::npos, seen.find("serial undefined")) << seen;
    EXPECT_EQ(std::string::npos, seen.find("skype undefined")) << seen;
    // The identity and VOD objects: the MAC address as the system information gives it, and no
    // service table without a provisioning file.
    EXPECT_NE(std::string::npos, seen.find(" same true type 0\n")) << seen;
    EXPECT_EQ(std::string::npos, seen.find(" refused to ")) << seen;
    // The device and display control: a set reads back at once and is carried out as the menus
    // would; a number out of range or NaN is refused.
    EXPECT_NE(std::string::npos, seen.find("control: version 1 volume true 30 tv true 1 scart true 1 refused false false print 1 software true\n"))
        << seen;
    EXPECT_TRUE(receiver->waitFor("app/browserdevicecontrol: volume 30 from a page applied\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/browserdevicecontrol: SCART mode 1 from a page applied\n", 60, from));
    EXPECT_TRUE(receiver->waitFor("DeviceControlPlugin_print: from the page\n", 60, from));
    terminateWithExit();
    ASSERT_FALSE(HasFatalFailure());
    // The next page reads what the receiver keeps now.
    from = receiver->mark();
    open("file://" + root + "/web/plugins.html");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(std::string::npos, receiver->seen().find("control before: volume 30 scart 1 language ", from)) << receiver->seen().substr(from);
    terminateWithExit();
}

// The certificates folder of the browser (DAVED_DIR/certificates) with a server certificate for
// 127.0.0.1 and localhost in its servers file, signed by a test authority no one else knows, and
// three client certificates whose keys file binds "alpha" and "gamma" to 127.0.0.1; gamma's
// password there is wrong. Two HTTPS servers: one with a certificate of the same authority that
// the servers file does not name, and the named one, which asks for a client certificate and
// takes alpha's only (with anything else, or none, the handshake fails).
TEST_F(WebBrowserOnAir, anHttpsPageLoadsFromATrustedServerOnlyAndGetsTheClientCertificateOfItsHost) {
    receiverroot::TraceLevels levels{"daved/cert_keeper=3,platform/browser/engine=3"};
    const std::string tls = root + "/tls";
    const std::string certificates = root + "/root/rootfs_frequent_rw/browser/daved_dir/certificates";
    const std::string web = root + "/secure-web";
    ASSERT_EQ(0, system(("mkdir -p '" + tls + "' '" + certificates + "' '" + web + "'").c_str()));
    ASSERT_EQ(0, chmod(certificates.c_str(), 0755));
    // The authority, the two servers' certificates it signs, and the three client certificates.
    const std::string make =
        "cd '" + tls + "' && "
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 2 "
        "-subj '/CN=Quolt test authority' 2>/dev/null && "
        "printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > names.txt && "
        "for n in server stranger; do "
        "openssl req -newkey rsa:2048 -nodes -keyout $n.key -out $n.csr -subj /CN=127.0.0.1 2>/dev/null && "
        "openssl x509 -req -in $n.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -extfile names.txt "
        "-out $n.crt 2>/dev/null || exit 1; done && "
        "for n in alpha beta gamma; do "
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout $n.key -out $n.crt -days 2 -subj /CN=$n.example.org "
        "2>/dev/null && openssl pkcs12 -export -in $n.crt -inkey $n.key -out $n.p12 -passout pass:secret-$n && "
        "openssl pkcs12 -in $n.p12 -passin pass:secret-$n -noout || exit 1; done && "
        "cp alpha.p12 beta.p12 gamma.p12 '" + certificates + "/' && cp server.crt '" + certificates + "/server.pem'";
    ASSERT_EQ(0, system(make.c_str())) << "the certificates could not be made (a full disk?)";
    std::ofstream(certificates + "/keys") << "# file password hosts\n"
                                             "alpha.p12 secret-alpha 127.0.0.1\n"
                                             "beta.p12 secret-beta beta.example.org\n"
                                             "gamma.p12 not-its-password 127.0.0.1\n";
    ASSERT_EQ(0, chmod((certificates + "/keys").c_str(), 0600));
    std::ofstream(certificates + "/servers") << "# certificate hosts\nserver.pem 127.0.0.1 localhost\n";
    ASSERT_EQ(0, chmod((certificates + "/servers").c_str(), 0644));
    ASSERT_EQ(0, chmod((certificates + "/server.pem").c_str(), 0644));
    std::ofstream(web + "/app.html") << kPage;
    testsupport::SecureServer stranger(root + "/stranger",
                                       {"-WWW", "-cert", tls + "/stranger.crt", "-key", tls + "/stranger.key"}, web);
    ASSERT_TRUE(stranger.up()) << stranger.errors();
    // The named server, one for each of its two loads: s_server serves one connection at a
    // time, so that a connection the engine kept from the first cannot hold the second. No
    // session tickets: each load makes a whole handshake, and so a new request.
    const std::vector<std::string> named = {"-WWW", "-cert", tls + "/server.crt", "-key", tls + "/server.key", "-Verify", "1",
                                            "-verify_return_error", "-CAfile", tls + "/alpha.crt", "-no_ticket"};
    testsupport::SecureServer server(root + "/server", named, web);
    ASSERT_TRUE(server.up()) << server.errors();
    testsupport::SecureServer again(root + "/server-again", named, web);
    ASSERT_TRUE(again.up()) << again.errors();
    std::string watched;
    startAndWatch(watched);
    ASSERT_FALSE(HasFatalFailure());
    // The servers file and the imports, at the engine's start: two good imports are 1 and 2.
    ASSERT_TRUE(receiver->waitFor("app/demoapp: the web browser runs", 60, 0)) << receiver->seen();
    const std::string& seen = receiver->seen();
    EXPECT_NE(std::string::npos, seen.find("daved/cert_keeper: server certificate server.pem trusted for 127.0.0.1\n"));
    EXPECT_NE(std::string::npos, seen.find("daved/cert_keeper: server certificate server.pem trusted for localhost\n"));
    EXPECT_NE(std::string::npos, seen.find("certificate " + certificates + "/gamma.p12 refused: "));
    std::string alpha;
    for (const char* id : {"1", "2"}) {
        size_t at = seen.find(std::string("platform/browser/engine: certificate ") + id + ": " + certificates + "/");
        ASSERT_NE(std::string::npos, at) << "certificate " << id;
        std::string line = seen.substr(at, seen.find('\n', at) - at);
        if (line.size() > 9 && line.compare(line.size() - 9, 9, "alpha.p12") == 0) alpha = id;
    }
    EXPECT_EQ(std::string::npos, seen.find("platform/browser/engine: certificate 3: "));
    ASSERT_FALSE(alpha.empty()) << "alpha.p12 is imported";
    // A server the servers file does not name: its certificate is refused, though the same
    // authority signed it.
    openFails(stranger.url("/app.html"), " refused: certificate not trusted");
    ASSERT_FALSE(HasFatalFailure());
    terminateWithExit();
    ASSERT_FALSE(HasFatalFailure());
    // The named server by a host no client certificate is bound to: none is sent, the server
    // ends the handshake and the page does not load. (The receiver answers inside the engine's
    // request: a request still open when the load's start is told ends, and the load stops.)
    size_t from = receiver->mark();
    openFails(server.url("/app.html", "localhost"), " failed: ");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(receiver->waitFor("daved/cert_keeper: client certificate 0 for localhost\n", 30, from))
        << receiver->seen().substr(from);
    EXPECT_TRUE(server.says("peer did not return a certificate", 30)) << server.errors() << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, server.errors().find("CN = alpha.example.org")) << "no certificate reached the server";
    terminateWithExit();
    ASSERT_FALSE(HasFatalFailure());
    // By 127.0.0.1: alpha's certificate (gamma's, bound there too, was refused), which the
    // server takes, and the page runs.
    from = receiver->mark();
    open(again.url("/app.html"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(receiver->waitFor("daved/cert_keeper: client certificate " + alpha + " for 127.0.0.1\n", 30, from))
        << receiver->seen().substr(from);
    EXPECT_TRUE(again.says("depth=0 CN = alpha.example.org", 30)) << again.errors();
    terminateWithExit();
}

}  // namespace
