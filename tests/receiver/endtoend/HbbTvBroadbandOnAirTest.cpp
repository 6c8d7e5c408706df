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
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace hbbtvbroadbandonairtest {

const char* const kAddress = "http://hbbtv.freeviewaustralia.tv/index.html?autostart=abc";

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
             "--log-queries", "--log-facility=-", "--address=/hbbtv.freeviewaustralia.tv/10.77.0.1"},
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
                                     "app/portalapp=4,app/portalwarningdialog=3"};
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
    std::string plugins = root + "/root/rootfs_frequent_rw/browser/daved_dir/plugins";
    shell("mkdir -p " + plugins + " && cp " + std::string(QUOLT_PLUGINS_DIR) + "/*.so " + plugins + "/");
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/demoappnetwork: internet status: connected, type 1\n", 180, 0)) << serverLog();
    scan();
    ASSERT_FALSE(HasFatalFailure());
    // The developers' service without a broadcast application.
    std::string handle = handleOf("HBBTV NONE");
    ASSERT_FALSE(handle.empty()) << receiver->seen();
    size_t from = receiver->mark();
    receiver->type("SERVICE " + handle + "\n");
    ASSERT_TRUE(waitUntil("rt_gsn", [](const std::string& name) { return name == "HBBTV NONE"; }, 60)) << first("rt_gsn");
    ASSERT_TRUE(waitUntil("rt_gss", [](const std::string& status) { return status == "0"; }, 60));
    const std::string watched = first("rt_gsn");
    ASSERT_FALSE(watched.empty());
    ASSERT_TRUE(receiver->waitFor("app/demoapp: the web browser runs", 120, 0)) << receiver->seen();

    from = receiver->mark();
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
    for (int round = 2; round <= 5; ++round) {
        from = receiver->mark();
        press(pcremote::kPortal);
        ASSERT_TRUE(receiver->waitFor("portal page ready", 120, from)) << "round " << round << ": " << receiver->seen().substr(from);
        from = receiver->mark();
        press(pcremote::kExit);
        ASSERT_TRUE(receiver->waitFor("app/demoapp: live TV back after the portal\n", 60, from))
            << "round " << round << ": " << receiver->seen().substr(from);
    }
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

}  // namespace hbbtvbroadbandonairtest
