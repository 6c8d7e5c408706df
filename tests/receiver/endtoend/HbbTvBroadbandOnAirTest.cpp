// Broadband HbbTV in the running receiver, inside a network namespace the test makes as the
// simulated box's network (a veth pair, "eth0" the box's end; "peer0" holds 10.77.0.1, the lease's
// gateway, and 10.77.0.53, its name server). There dnsmasq answers "hbbtv.freeviewaustralia.tv"
// with 10.77.0.1, where the tests' web server serves the developers' test application as
// "/index.html" and the internet monitor's check pages. The Australian capture (ABC NEWS, its AIT
// signalling application 0x1000 over HTTP) plays beside the developers' own multiplex (for the
// broadcast time). Once the internet is reported connected, ABC NEWS starts 0x1000 from the web
// server, which is drawn and gets red; then the server stops, the carrier goes and comes back, and
// the internet monitor's change to "not connected" gives the browser core status 1, which ends the
// broadcast-related application, and the portal key does nothing.
// Skipped where network namespaces are not allowed, or without dnsmasq.
#include "network/InternetMonitor.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/receiver/endtoend/LeasedBoxNetwork.h"
#include "tests/receiver/endtoend/StoredPreferences.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <thread>
#include <string>

namespace hbbtvbroadbandonairtest {

const char* const kAddress = "http://hbbtv.freeviewaustralia.tv/index.html?autostart=abc";
// A warning's prompt on the 1920 x 1080 output (the UI's (80, 500)-(1200, 680)): its opaque body
// across the box, and its text, light on the title band, along the title's line.
const char* const kPromptOnScreen = "150,860,1770,1000~14233a*150000 200,780,1400,825~f2f2f2*200";
// The same on a 1280 x 720 output.
const char* const kPromptOnScreen720 = "100,573,1180,666~14233a*66000 133,520,933,550~f2f2f2*90";

class HbbTvBroadbandOnAir : public DemoAppOnAirTest {
protected:
    void SetUp() override {
        DemoAppOnAirTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        if (access("/usr/sbin/dnsmasq", X_OK) != 0) GTEST_SKIP() << "no dnsmasq on this system";
        LeasedBoxNetwork::removeLeftovers("quolt-hbb-");
        std::string skip;
        if (!m_network.make("quolt-hbb-" + std::to_string(getpid()), root, {"10.77.0.53/24"}, "10.77.0.53", &skip)) {
            if (!skip.empty()) GTEST_SKIP() << skip;
            return;
        }
        m_namespace = m_network.name();
        // The receiver's resolver reads the namespace's own resolv.conf (ip netns exec mounts it
        // over /etc/resolv.conf): the name server is dnsmasq's address.
        m_etc = "/etc/netns/" + m_namespace;
        shell("mkdir -p '" + m_etc + "' && echo 'nameserver 10.77.0.53' > '" + m_etc + "/resolv.conf'");
        const std::string ip = BoxNetworkNamespace::ipTool();
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tools/hbbtv-test-stream.py",
                                  "--page '" + root + "/www/index.html' --title ABC"));
        m_dnsmasq = testsupport::startChildProcess(
            {ip, "netns", "exec", m_namespace, "/usr/sbin/dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv",
             "--no-hosts", "--listen-address=10.77.0.53", "--bind-interfaces", "--user=root", "--group=", "--pid-file=",
             "--log-queries", "--log-facility=-", "--address=/hbbtv.freeviewaustralia.tv/10.77.0.1",
             "--address=/portal.pradik.tv/10.77.0.1"},
            root + "/dnsmasq.log", root + "/dnsmasq.err");
        ASSERT_NE(0, m_dnsmasq);
        ASSERT_TRUE(m_server.start("netns_peer.py", {m_namespace, "http_peer.py", "--host", "10.77.0.1", "--port", "80", "--root",
                                                     root + "/www", "--log", root + "/www.log", "--lifetime", "900"}));
        write("/sys/quolt/net/portal", "http://10.77.0.1\n");

        // The capture and the developers' multiplex, which gives the broadcast time.
        shell("cp '" + std::string(QUOLT_FIXTURES_DIR) + "/streams/au-dvbt-abcnews-hbbtv.ts' '" + root + "/broadcast/'");
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tools/hbbtv-test-stream.py", "'" + root + "/broadcast/hbbtv.ts'"));
        std::ofstream(root + "/broadcast/headend.txt")
            << "lock-delay-ms 0\n"
               "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=2000000 clock=2026-12-14T06:00:00Z file=hbbtv.ts\n"
               "T 522000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k file=au-dvbt-abcnews-hbbtv.ts\n";
        launcher = m_network.launcher();
    }
    void TearDown() override {
        DemoAppOnAirTest::TearDown();
        m_server.stop();
        testsupport::stopChildProcess(m_dnsmasq);
        m_dnsmasq = 0;
        if (!m_etc.empty()) {
            EXPECT_EQ(0, system(("rm -rf '" + m_etc + "'").c_str()));
        }
    }
    void write(const std::string& name, const std::string& content) { m_network.write(name, content); }
    // The browser plug-ins installed in the browser's folder.
    void installPlugins() {
        std::string plugins = root + "/root/rootfs_frequent_rw/browser/daved_dir/plugins";
        shell("mkdir -p " + plugins + " && cp " + std::string(QUOLT_PLUGINS_DIR) + "/*.so " + plugins + "/");
    }
    // The console's handle of the listed service of that name, its line going on as `rest` (a
    // pattern) says ("DUMPSL", asked again while the list is being made); empty when it is not
    // listed within a minute.
    std::string handleOf(const std::string& name, const std::string& rest = "") {
        const std::regex listed("(\\d+): -?\\d+\\. '" + name + "'" + rest);
        for (int attempt = 0; attempt < 30; ++attempt) {
            size_t from = receiver->mark();
            receiver->type("DUMPSL\n");
            std::smatch m;
            std::string tail;
            if (receiver->waitFor("'" + name + "'", 5, from) && (tail = receiver->seen().substr(from), std::regex_search(tail, m, listed)))
                return m[1];
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        return std::string();
    }
    // Started with the internet connected, scanned, and watching the developers' service without a
    // broadcast application while the web browser runs; its console handle.
    std::string watchTheServiceWithoutAnApplication() {
        start();
        if (HasFatalFailure()) return std::string();
        EXPECT_TRUE(receiver->waitFor("app/demoappnetwork: internet status: connected, type 1\n", 180, 0)) << serverLog();
        scan();
        if (HasFailure()) return std::string();
        std::string handle = handleOf("HBBTV NONE");
        EXPECT_FALSE(handle.empty()) << receiver->seen();
        if (handle.empty()) return handle;
        receiver->type("SERVICE " + handle + "\n");
        EXPECT_TRUE(waitUntil("rt_gsn", [](const std::string& name) { return name == "HBBTV NONE"; }, 60)) << first("rt_gsn");
        EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& status) { return status == "0"; }, 60));
        EXPECT_TRUE(receiver->waitFor("app/demoapp: the web browser runs", 120, 0)) << receiver->seen();
        return HasFailure() ? std::string() : handle;
    }
    // Four more rounds of portal and exit: each portal key opens it again (its page logs `ready`),
    // each exit brings the service back.
    void fourMoreRounds(const std::string& ready) {
        for (int round = 2; round <= 5; ++round) {
            size_t from = receiver->mark();
            press(pcremote::kPortal);
            ASSERT_TRUE(receiver->waitFor(ready, 120, from)) << "round " << round << ": " << receiver->seen().substr(from);
            from = receiver->mark();
            press(pcremote::kExit);
            ASSERT_TRUE(receiver->waitFor("app/demoapp: live TV back after the portal\n", 60, from))
                << "round " << round << ": " << receiver->seen().substr(from);
        }
    }
    std::string serverLog() {
        std::ifstream log(root + "/www.log");
        return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    }

    LeasedBoxNetwork m_network;
    std::string m_namespace, m_etc;
    pid_t m_dnsmasq = 0;
    PeerProcess m_server;
    receiverroot::TraceLevels levels{"app/demoapp=3,app/demoappnetwork=3,daved/operabrowsercore=3,platform/browser/hbbtv=3,"
                                     "platform/browser/console=3,platform/browser/engine=3,network/internetmonitor=3,network/ipsettingsmonitor=3,"
                                     "app/portalapp=4,app/portalwarningdialog=3,app/browserdevicecontrol=3,platform/browser/engine/plugins=3"};
};

TEST_F(HbbTvBroadbandOnAir, TheCapturesApplicationComesFromItsServerAndEndsWhenTheInternetGoes) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/demoappnetwork: internet status: connected, type 1\n", 180, 0)) << serverLog();
    scan();
    ASSERT_FALSE(HasFatalFailure());
    std::string handle = handleOf("ABC NEWS", " - sid\\(0?230\\)");
    ASSERT_FALSE(handle.empty()) << receiver->seen();

    size_t from = receiver->mark();
    receiver->type("SERVICE " + handle + "\n");
    ASSERT_TRUE(receiver->waitFor(std::string("app/demoapp: web application created: ") + kAddress, 120, from))
        << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(": test application ABC: keyset 19\n", 120, from)) << receiver->seen().substr(from) << serverLog();
    {
        // The page's first request already carries the receiver's HbbTV agent (the engine's own
        // name, then the agent the browser's provider gives).
        const std::string log = serverLog();
        static const std::regex first(R"re(\{"method": "GET", "path": "/index.html\?autostart=abc", "agent": "([^"]*)")re");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(log, m, first)) << log;
        const std::string agent = m[1], hbbtv = std::string(" ") + InternetMonitor::kDefaultUserAgent;
        EXPECT_TRUE(agent.size() > hbbtv.size() && agent.compare(agent.size() - hbbtv.size(), hbbtv.size(), hbbtv) == 0)
            << agent << "\n" << log;
    }
    {
        size_t asked = receiver->mark();
        receiver->type("hbbtv apps\n");
        EXPECT_TRUE(receiver->waitFor(std::string("#*hbbtv apps: org 0x141 app 0x1000 broadcast-related keyset 0x013 shown ") + kAddress,
                                      30, asked))
            << receiver->seen().substr(asked);
    }
    // Drawn over the picture: the panel's blue, then red once red is pressed.
    EXPECT_TRUE(screenShows("HbbTvBroadbandOnAir-drawn.png", "300,250,900,400~1d3a6b*20000"));
    from = receiver->mark();
    press(pcremote::kRed);
    EXPECT_TRUE(receiver->waitFor(": test application ABC: key 403\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("HbbTvBroadbandOnAir-red.png", "300,250,900,400~d01010*20000"));

    // The server stops and the carrier goes and comes back: the check the link's return forces
    // finds no internet, and the internet monitor's change to "not connected" reaches the core as
    // status 1, which ends the application.
    // (The box hears of a link change from the kernel and then reads the carrier: the peer's end
    // goes down and up with it.)
    from = receiver->mark();
    m_server.stop();
    write("/sys/class/net/eth0/carrier", "0\n");
    ASSERT_EQ(0, BoxNetworkNamespace::runIp("-n " + m_namespace + " link set peer0 down"));
    ASSERT_TRUE(receiver->waitFor("network/ipsettingsmonitor: published device 0: link 0", 120, from)) << receiver->seen().substr(from);
    write("/sys/class/net/eth0/carrier", "1\n");
    ASSERT_EQ(0, BoxNetworkNamespace::runIp("-n " + m_namespace + " link set peer0 up"));
    EXPECT_TRUE(receiver->waitFor("app/demoappnetwork: internet status: not connected", 180, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("daved/operabrowsercore: connection status 1\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/demoapp: web application terminated\n", 60, from)) << receiver->seen().substr(from);
    // Without the internet the portal key is consumed and does nothing.
    from = receiver->mark();
    press(pcremote::kPortal);
    EXPECT_TRUE(receiver->waitFor("app/portalapp: portal key: no internet connection\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/portalapp: module state", from)) << receiver->seen().substr(from);

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// The portal: the software profile's start address on the namespace's web server (the customer
// has no portal entry). The portal key opens it once the internet is connected: module state 20,
// "NET" on the front panel, the page loaded; the restricted guide key stays with the portal, red
// reaches the page;
// exit closes it and the service watched before comes back with its number on the panel; four
// more rounds of portal and exit, the page making and dropping the plug-ins' six objects.
const char* const kPortalPage = R"(<!DOCTYPE html>
<html><body style="background: #203040; margin: 0"><h1 style="color: #f2f2f2; font-family: sans-serif; margin: 60px 80px">Quolt portal</h1><script>
document.addEventListener('keydown', function (e) { console.log('portal keydown ' + e.keyCode); });
// The six objects of the receiver's plug-ins made and dropped again (refused here: the page is
// not the customer's portal).
['systeminfoobject', 'profilestatus', 'application/macid', 'application/nowtilus_object', 'application/device-control',
 'application/display-control'].forEach(function (type) {
  var o = document.createElement('object');
  o.type = type;
  document.body.appendChild(o);
  setTimeout(function () { document.body.removeChild(o); }, 0);
});
console.log('portal page ready');
</script></body></html>
)";

TEST_F(HbbTvBroadbandOnAir, ThePortalKeyOpensThePortalAndExitBringsLiveTvBack) {
    ASSERT_TRUE(receiverroot::editInstalledProfile(root, [](std::string& profile) {
        size_t at = profile.find("\nConfig {\n");
        if (at == std::string::npos) return false;
        profile.insert(at + 10, "    StartUrl {\n        StartUrl = \"http://hbbtv.freeviewaustralia.tv/portal.html\"\n    }\n");
        return true;
    }));
    std::ofstream(root + "/www/portal.html") << kPortalPage;
    installPlugins();
    ASSERT_FALSE(watchTheServiceWithoutAnApplication().empty());
    const std::string watched = first("rt_gsn");
    ASSERT_FALSE(watched.empty());

    size_t from = receiver->mark();
    press(pcremote::kPortal);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: module state 20\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: portal opening http://hbbtv.freeviewaustralia.tv/portal.html\n", 60, from))
        << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("portal page ready", 120, from)) << receiver->seen().substr(from) << serverLog();
    EXPECT_TRUE(panelShows("NEt", 30));  // "NET" on the seven segments
    EXPECT_NE(std::string::npos, serverLog().find("\"path\": \"/portal.html\"")) << serverLog();
    EXPECT_TRUE(screenShows("HbbTvBroadbandOnAir-portal.png", "300,250,900,400~203040*20000"));

    // The guide key (the remote's gives "mheg_epg") is one the portal keeps; red reaches the page.
    from = receiver->mark();
    press(pcremote::kEpg);
    EXPECT_TRUE(receiver->waitFor("app/portalapp: key 588 kept from the portal\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kRed);
    EXPECT_TRUE(receiver->waitFor("portal keydown 403\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/demoappscreens: menu", from)) << receiver->seen().substr(from);

    from = receiver->mark();
    press(pcremote::kExit);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: exit closes the portal\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: module state 23: the portal closed\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/demoapp: live TV back after the portal\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& status) { return status == "0"; }, 60));
    EXPECT_EQ(watched, first("rt_gsn"));
    EXPECT_FALSE(panelShows("NEt", 0));

    // Four more times: each portal key opens it again, each exit brings the service back.
    ASSERT_NO_FATAL_FAILURE(fourMoreRounds("portal page ready"));
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& status) { return status == "0"; }, 60));
    EXPECT_EQ(watched, first("rt_gsn"));

    // With the broadcast's application running (ABC NEWS's from the server), the portal waits for
    // it to end (state 21), then opens.
    std::string abcHandle = handleOf("ABC NEWS", " - sid\\(0?230\\)");
    ASSERT_FALSE(abcHandle.empty()) << receiver->seen();
    from = receiver->mark();
    receiver->type("SERVICE " + abcHandle + "\n");
    ASSERT_TRUE(receiver->waitFor(": test application ABC: keyset 19\n", 120, from)) << receiver->seen().substr(from) << serverLog();
    from = receiver->mark();
    press(pcremote::kPortal);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: module state 21: the running application ends first\n", 60, from))
        << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: module state 20\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("portal page ready", 120, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kExit);
    EXPECT_TRUE(receiver->waitFor("app/demoapp: live TV back after the portal\n", 60, from)) << receiver->seen().substr(from);

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// The customer's portal (the customer table's entry of the customer id the viewer's preferences
// hold): its address on the maker's portal host, which the namespace's name server gives as the
// tests' server, and its user agent with the box's MAC address. Its first page is held back by the
// server until the test lets it go; later openings get it at once. The page reads and sets the
// plug-ins' properties (it is the customer portal's, so the objects are admitted), makes and drops
// the six objects, and on red goes to a port where nothing answers, again on each of its next two
// openings: three page errors in a row.
const char* const kCustomerPortalPage = R"(<!DOCTYPE html>
<html><body style="background: #203040; margin: 0"><h1 style="color: #f2f2f2; font-family: sans-serif; margin: 60px 80px">Customer portal</h1>
<object id="s" type="systeminfoobject"></object><object id="p" type="profilestatus"></object>
<object id="m" type="application/macid"></object><object id="v" type="application/nowtilus_object"></object>
<object id="d" type="application/device-control"></object><object id="x" type="application/display-control"></object><script>
function fail() { location.href = 'http://portal.pradik.tv:8089/gone.html'; }
var failing = +(localStorage.getItem('failing') || 0);
if (failing > 0) {
  localStorage.setItem('failing', failing - 1);
  console.log('customer portal fails again');
  fail();
} else {
  var s = document.getElementById('s'), p = document.getElementById('p'), m = document.getElementById('m');
  var v = document.getElementById('v'), d = document.getElementById('d'), x = document.getElementById('x');
  function call(o, name) { var f = o[name]; return typeof f === 'function' ? f.apply(o, [].slice.call(arguments, 2)) : 'none'; }
  console.log('portal plugins: mac ' + call(m, 'getMACID') + ' serial ' + s.serialnumber + ' firmware ' + s.firmwareversion +
              ' vod firmware ' + call(v, 'getFirmwareVersion') + ' network ' + s.network + ' type ' + call(v, 'getDestinationTypeID', 1) +
              ' key [' + call(v, 'getRNAPIKey', 1) + '] product ' + s.productname + ' vendor ' + s.vendor + ' skype ' + p.skypestatus);
  console.log('portal control: volume ' + call(d, 'setVolume', 30) + ' ' + call(d, 'getVolume') + ' tv ' + call(d, 'setTvType', 1) + ' ' +
              call(d, 'getTvType') + ' hdmi ' + call(x, 'setHDMIResolution', 4) + ' ' + call(x, 'getHDMIResolution') + ' print ' +
              call(d, 'printMsg', 'from the portal'));
  ['systeminfoobject', 'profilestatus', 'application/macid', 'application/nowtilus_object', 'application/device-control',
   'application/display-control'].forEach(function (type) {
    var o = document.createElement('object');
    o.type = type;
    document.body.appendChild(o);
    setTimeout(function () { document.body.removeChild(o); }, 0);
  });
  document.addEventListener('keydown', function (e) {
    console.log('portal keydown ' + e.keyCode);
    if (e.keyCode === 404) console.log('portal volume now ' + call(d, 'getVolume'));
    if (e.keyCode === 403) {
      localStorage.setItem('failing', 2);
      fail();
    }
  });
  console.log('customer portal ready');
}
</script></body></html>
)";

// The portal key opens the customer's portal: the busy indicator over the picture while its page
// loads, then the page with the plug-ins' answers; three page errors in a row reopen it twice and
// then warn; exit brings the service back, four more rounds of portal and exit follow; and power
// while it shows closes it before the box goes to standby.
TEST_F(HbbTvBroadbandOnAir, TheCustomersPortalGetsTheMacInItsAgentThePlugInsAndClosesBeforeStandby) {
    shell("mkdir -p '" + root + "/root'");
    std::ofstream(root + "/root/customers.cfg") << "[CID] 7\n[NAME] Portal customer\n[PORTAL] http://portal.pradik.tv/hold/0/home.html\n"
                                                   "[PORTAL_UA] QuoltPortal/1.0 (MAC {MAC_ADDR})\n";
    ASSERT_TRUE(storedpreferences::store(root, [](UserPreferences& preferences) {
        preferences.setCustomerId(7);
        return true;
    }));
    std::ofstream(root + "/www/home.html") << kCustomerPortalPage;
    installPlugins();
    ASSERT_FALSE(watchTheServiceWithoutAnApplication().empty());
    size_t plugged = receiver->mark();
    receiver->type("hdmi_sink\n");
    ASSERT_EQ("1", lineAfter("hdmi: a set is plugged in, connected ", plugged, 60));

    // Opened: the busy indicator (the ring in its panel) while the maker's page is held back.
    size_t from = receiver->mark();
    press(pcremote::kPortal);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: module state 20\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: portal opening http://portal.pradik.tv/hold/0/home.html\n", 60, from))
        << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: busy indicator shown\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("HbbTvBroadbandOnAir-portal-busy.png", "906,486,1014,594~6f8fc4*300"));
    EXPECT_TRUE(panelShows("NEt", 30));
    std::ofstream(root + "/www/home.html.release") << "go\n";
    ASSERT_TRUE(receiver->waitFor("customer portal ready", 120, from)) << receiver->seen().substr(from) << serverLog();
    EXPECT_TRUE(receiver->waitFor("app/portalapp: busy indicator hidden\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("HbbTvBroadbandOnAir-portal-page.png", "300,250,900,400~203040*20000 906,486,1014,594!6f8fc4"));

    // The customer's agent with the MAC address the identity object gives, which is the system
    // information's serial number; every object admitted.
    const std::string seen = receiver->seen().substr(from);
    static const std::regex plugins(R"(portal plugins: mac ([0-9A-Fa-f:]{17}) serial (\S+) firmware (V\.\d+\.\d+\.\d+) vod firmware (\S+) network 0 type 0 key \[\] product (\S.*) vendor (\S.*) skype (\d))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(seen, m, plugins)) << seen;
    const std::string mac = m[1];
    EXPECT_EQ(mac, std::string(m[2]));
    EXPECT_EQ(std::string(m[3]), std::string(m[4]));
    EXPECT_EQ(std::string::npos, seen.find("undefined")) << seen;
    EXPECT_EQ(std::string::npos, seen.find(" refused to ")) << seen;
    {
        const std::string log = serverLog();
        static const std::regex first(R"re(\{"method": "GET", "path": "/hold/0/home.html", "agent": "([^"]*)")re");
        std::smatch request;
        ASSERT_TRUE(std::regex_search(log, request, first)) << log;
        EXPECT_NE(std::string::npos, std::string(request[1]).find("QuoltPortal/1.0 (MAC " + mac + ")")) << request[1];
    }
    EXPECT_NE(std::string::npos, seen.find("portal control: volume true 30 tv true 1 hdmi true 4 print 1\n")) << seen;
    EXPECT_TRUE(receiver->waitFor("app/browserdevicecontrol: volume 30 from a page applied\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/browserdevicecontrol: HDMI resolution 4 from a page applied\n", 60, from))
        << receiver->seen().substr(from);

    // A restricted key stays with the portal; the volume keys go past it to the receiver, whose
    // volume the page reads again on green.
    from = receiver->mark();
    press(pcremote::kEpg);
    EXPECT_TRUE(receiver->waitFor("app/portalapp: key 588 kept from the portal\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kVolumeUp);
    bool louder = false;
    for (int attempt = 0; attempt < 20 && !louder; ++attempt) {
        size_t asked = receiver->mark();
        press(pcremote::kGreen);
        const std::string volume = lineAfter("log: portal volume now ", asked, 60);
        louder = !volume.empty() && volume != "30";
        if (!louder) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(louder) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/portalapp: key 544 kept", from));

    // Three page errors in a row: two reopen the portal, the third warns.
    from = receiver->mark();
    press(pcremote::kRed);
    ASSERT_TRUE(receiver->waitFor("portal keydown 403\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: page error 3\n", 120, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: portal warning 911\n", 60, from)) << receiver->seen().substr(from);
    {
        const std::string errors = receiver->seen().substr(from);
        size_t reopened = 0;
        for (size_t at = errors.find("app/portalapp: portal opening "); at != std::string::npos;
             at = errors.find("app/portalapp: portal opening ", at + 1))
            ++reopened;
        EXPECT_EQ(2u, reopened) << errors;
        EXPECT_NE(std::string::npos, errors.find("app/portalapp: page error 2\n")) << errors;
    }
    // The prompt shows over the page, on the 720p output the page chose (the UI's own places).
    EXPECT_TRUE(receiver->waitFor("app/automessageprompt: prompt shows at (80, 500)-(1200, 680): There is an error on page or no response "
                                  "from server. Please try again.\n",
                                  60, from))
        << receiver->seen().substr(from);
    // The prompt goes after 5 s of the receiver's clock: held while the screen is looked at, however
    // many looks it takes.
    holdTimers(true);
    EXPECT_TRUE(screenShows("HbbTvBroadbandOnAir-warning-911.png", kPromptOnScreen720, nullptr, false)) << "warning 911 on the screen";
    holdTimers(false);

    // Exit (once the warning has gone: it takes keys while it shows) brings the service back.
    from = receiver->mark();
    bool closed = false;
    for (int attempt = 0; attempt < 6 && !closed; ++attempt) {
        press(pcremote::kExit);
        closed = receiver->waitFor("app/portalapp: exit closes the portal\n", 15, from);
    }
    ASSERT_TRUE(closed) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: module state 23: the portal closed\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/demoapp: live TV back after the portal\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(waitUntil("rt_gsn", [](const std::string& name) { return name == "HBBTV NONE"; }, 60)) << first("rt_gsn");
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& status) { return status == "0"; }, 60));
    EXPECT_FALSE(panelShows("NEt", 0));

    // Four more rounds, each page making and dropping the six objects, which it is allowed.
    ASSERT_NO_FATAL_FAILURE(fourMoreRounds("customer portal ready"));
    EXPECT_EQ(std::string::npos, receiver->seen().find(" refused to ")) << receiver->seen();

    // Power while the portal shows: the portal closes first, then the box goes to standby.
    from = receiver->mark();
    press(pcremote::kPortal);
    ASSERT_TRUE(receiver->waitFor("customer portal ready", 120, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kPower);
    ASSERT_TRUE(receiver->waitFor("app/portalapp: standby: the portal closes first\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/demoapp: web application terminated", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("Standby: waiting for a wake key\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/demoapp: live TV back after the portal", from)) << receiver->seen().substr(from);

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

// A recording or a playback keeps the portal shut. With a stick as the recording drive, a
// recording started at the console ("RECORD", which the tuner manager learns of as it starts):
// the portal key gives warning 1103 and no portal; the recording stopped and
// played from the recordings library: the portal key gives warning 852 and no portal.
TEST_F(HbbTvBroadbandOnAir, ARecordingOrAPlaybackKeepsThePortalShut) {
    shell("mkdir -p '" + root + "/stick/DVR/RECS'");
    shell("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
    shell("sed -i 's/^size_kb=.*/size_kb=16777216/' '" + root + "/sys/quolt/block/sdb1'");
    const std::string handle = watchTheServiceWithoutAnApplication();
    ASSERT_FALSE(handle.empty());
    ASSERT_NE(std::string::npos, receiver->seen().find("app/dvrhelper: DVR module status 0")) << "the stick is the recording drive";

    const std::string started = startRecording(handle);
    ASSERT_NE(std::string::npos, started.find(": status 2")) << started;
    ASSERT_TRUE(receiver->waitFor("not asked for, records on tuner 0\n", 60, 0)) << receiver->seen();
    // The portal key gives the warning's prompt, on the screen over what was there, and the
    // portal stays shut.
    auto portalKeyWarns = [this](const std::string& id, const std::string& text) {
        // The receiver's clock held from the key on: the prompt, which goes after 5 s of it, is
        // still there however long the looks take.
        holdTimers(true);
        const size_t from = receiver->mark();
        press(pcremote::kPortal);
        EXPECT_TRUE(receiver->waitFor("app/portalapp: portal warning " + id + "\n", 60, from)) << receiver->seen().substr(from);
        EXPECT_TRUE(receiver->waitFor("app/automessageprompt: prompt shows at (80, 500)-(1200, 680): " + text + "\n", 60, from))
            << receiver->seen().substr(from);
        EXPECT_TRUE(screenShows("HbbTvBroadbandOnAir-warning-" + id + ".png", kPromptOnScreen, nullptr, false))
            << "warning " << id << " on the screen";
        holdTimers(false);
        EXPECT_EQ(std::string::npos, receiver->seen().find("app/portalapp: module state", from)) << receiver->seen().substr(from);
    };
    portalKeyWarns("1103", "You have an active recording. Please stop recording and then try again!");

    // Stopped, then played from the library's "Play from start", its clock held (the short
    // recording would end at once).
    const auto listed = recordings();
    ASSERT_EQ(1u, listed.size());
    const std::string id = std::to_string(listed[0].first);
    ASSERT_TRUE(stopRecording(listed[0].first));
    size_t from = receiver->mark();
    receiver->type("playback_hold on\n");
    ASSERT_TRUE(receiver->waitFor("playback: clocks held\n", 60, from));
    from = receiver->mark();
    press(pcremote::kExit);
    press(pcremote::kPlaylist);
    ASSERT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    ASSERT_TRUE(choosePlayOption(0));
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR message: status 13, recording " + id + ",", 60, from)) << receiver->seen().substr(from);
    portalKeyWarns("852", "You have an active playback. Please stop playback and then try again!");
}

}  // namespace hbbtvbroadbandonairtest
