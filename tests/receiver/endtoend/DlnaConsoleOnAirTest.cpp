// The "DLNA" console command in the running receiver, on a home network of the test's own: the
// receiver in a network namespace whose "eth0" is leased 10.77.0.2, the other end of its veth pair
// (10.77.0.1, the gateway) in a namespace of the peers with minidlna and gerbera serving media that
// ffmpeg made and gmediarender playing into fakesinks. "DLNA servers" lists both servers by
// friendly name, "DLNA renderers" lists gmediarender and never the box's own renderer (which a
// python GUPnP control point finds meanwhile), and "DLNA follow gmediarender <item> 65" makes
// gmediarender play the item from 1:05 on, as the control point reads from it. The control point
// makes the box's renderer play a film that python's http.server serves.
#include "tests/dlna/DlnaLanPeerSet.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/BoxNetworkNamespace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace dlnaconsoleonair {

// A listing the command printed: its entries' words after "DLNA <n> ".
using Listing = std::vector<std::string>;

class DlnaConsoleOnAir : public DemoAppOnAirTest {
protected:
    void SetUp() override {
        std::string missing = dlnapeers::missingPeer({"/usr/sbin/minidlnad", "/usr/bin/gerbera", "/usr/bin/gmediarender", "/usr/bin/ffmpeg"});
        if (!missing.empty()) GTEST_SKIP() << missing;
        if (BoxNetworkNamespace::ipTool().empty()) GTEST_SKIP() << "no ip tool on this system";
        m_box = "quolt-dlnacon-" + std::to_string(getpid());
        m_peers = "quolt-dlnaconp-" + std::to_string(getpid());
        std::string output;
        if (BoxNetworkNamespace::addNamespace(m_box, &output) != 0) GTEST_SKIP() << "network namespaces are not allowed here: " << output;
        m_madeBox = true;
        ASSERT_EQ(0, BoxNetworkNamespace::addNamespace(m_peers, &output)) << output;
        m_madePeers = true;
        m_setUp = true;
        // The media browser reports what it shows.
        const char* levels = getenv("QUOLT_TRACE_LEVELS");
        m_hadLevels = levels != nullptr;
        m_levels = m_hadLevels ? levels : "";
        setenv("QUOLT_TRACE_LEVELS", "app/mediabrowser/mediabrowserdialog=3,app/mediabrowser/mbfoldernavigator=3,app/dialognavigator=3,"
                                     "app/mediabrowser/modalvideofileplayer=3,app/demoapp/dlnarenderer=3,app/mediabrowser/jpegdisplaydialog=3", 1);
        DemoAppOnAirTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        auto ip = [&](const std::string& arguments) { return BoxNetworkNamespace::runIp(arguments, &output); };
        ASSERT_EQ(0, ip("-n " + m_box + " link add eth0 type veth peer name peer0")) << output;
        ASSERT_EQ(0, ip("-n " + m_box + " link set lo up")) << output;
        ASSERT_EQ(0, ip("-n " + m_box + " link set peer0 netns " + m_peers)) << output;
        ASSERT_EQ(0, ip("-n " + m_peers + " link set lo up")) << output;
        ASSERT_EQ(0, ip("-n " + m_peers + " address add 10.77.0.1/24 dev peer0")) << output;
        ASSERT_EQ(0, ip("-n " + m_peers + " link set peer0 up")) << output;
        // The libupnp-based peers send their announcements by the multicast route.
        ASSERT_EQ(0, ip("-n " + m_peers + " route add 224.0.0.0/4 dev peer0")) << output;
        std::string name;
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("netns exec " + m_box + " readlink /proc/self/ns/net", &name));
        while (!name.empty() && name.back() == '\n') name.pop_back();
        write("/sys/quolt/net/namespace", name + "\n");
        write("/sys/quolt/net/dhcp/eth0", "IPADDR=10.77.0.2\nNETMASK=255.255.255.0\nBROADCAST=10.77.0.255\nGATEWAY=10.77.0.1\nDNS=10.77.0.53\n"
                                          "DHCPSID=10.77.0.1\nDHCPSHADDR=02:00:00:00:00:01\n");
        write("/sys/class/net/eth0/carrier", "1\n");
        launcher = {BoxNetworkNamespace::ipTool(), "netns", "exec", m_box};
        m_media = root + "/dlna-media";
        std::string f = "/usr/bin/ffmpeg -loglevel error -y ";
        shell("mkdir -p '" + m_media + "/video' '" + m_media + "/music'");
        // Two minutes with a key picture each second, so that playing from 1:05 starts there.
        shell(f + "-f lavfi -i testsrc=duration=120:size=160x120:rate=5 -f lavfi -i sine=duration=120 -c:v libx264 -preset ultrafast -g 5 "
                  "-c:a aac -shortest '" + m_media + "/video/clip.mp4'");
        shell("mkdir -p '" + m_media + "/pictures'");
        shell(f + "-f lavfi -i color=c=red:size=640x480 -frames:v 1 '" + m_media + "/pictures/red.jpg'");
        shell(f + "-f lavfi -i color=c=lime:size=640x480 -frames:v 1 '" + m_media + "/pictures/green.jpg'");
        shell(f + "-f lavfi -i sine=duration=3 -metadata title=Song -metadata artist=Artist -c:a libmp3lame '" + m_media + "/music/song.mp3'");
    }
    void TearDown() override {
        m_lan.stop();
        if (m_setUp) DemoAppOnAirTest::TearDown();
        if (m_hadLevels) setenv("QUOLT_TRACE_LEVELS", m_levels.c_str(), 1);
        else if (m_setUp) unsetenv("QUOLT_TRACE_LEVELS");
        if (m_madePeers) BoxNetworkNamespace::deleteNamespace(m_peers);
        if (m_madeBox) BoxNetworkNamespace::deleteNamespace(m_box);
    }
    void write(const std::string& name, const std::string& content) {
        std::string full = root + name;
        shell("mkdir -p '" + full.substr(0, full.rfind('/')) + "'");
        std::ofstream(full) << content;
    }
    // The peers on the peers' side of the veth pair.
    void startPeers() {
        std::string error = m_lan.start(root + "/peers", m_media, "peer0", m_peers, "gmediarender", "5a8c0f3e-2d41-4c6b-9e1f-0c7d3b2a1e91");
        ASSERT_TRUE(error.empty()) << error;
    }
    // The python GUPnP control point in a namespace; its output.
    std::string controlPoint(const std::string& netns, const std::string& arguments) {
        return dlnapeers::output(BoxNetworkNamespace::ipTool() + " netns exec " + netns + " timeout 120 /usr/bin/python3 '" +
                                 std::string(QUOLT_DLNA_PEERS) + "/dlna_control_point.py' " + arguments + " 2>&1");
    }

    // Types "DLNA <arguments>" and gives the listing that follows its header "DLNA <header>: <n>";
    // false when no header came.
    bool listing(const std::string& arguments, const std::string& header, Listing& out) {
        out.clear();
        size_t from = receiver->mark();
        receiver->type("DLNA " + arguments + "\n");
        std::string count = lineAfter("DLNA " + header + ": ", from, 60);
        if (count.empty()) return false;
        size_t at = receiver->seen().find("DLNA " + header + ": ", from);
        int n = std::atoi(count.c_str());
        for (int i = 0; i < n; ++i) {
            std::string entry = lineAfter("DLNA " + std::to_string(i) + " ", at, 60);
            if (entry.empty()) return false;
            at = receiver->seen().find("DLNA " + std::to_string(i) + " ", at);
            out.push_back(entry);
        }
        return true;
    }
    static int indexOf(const Listing& list, const std::string& entry) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == entry) return static_cast<int>(i);
        return -1;
    }
    static int countOf(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }
    static std::string joined(const Listing& list) {
        std::string all;
        for (const std::string& e : list) all += e + "\n";
        return all;
    }

    // Starts the receiver and waits for its lease and its multicast route.
    void startBox() {
        start();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(receiver->waitFor("network/ipsettingsmonitor: published device 0: link 1, configuration 0, 10.77.0.2/", 60, 0))
            << receiver->seen();
        std::string output;
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("-n " + m_box + " route add 224.0.0.0/4 dev eth0", &output)) << output;
    }
    // Starts the receiver and python's http.server over the test media on the peers' side (port 8765).
    void startBoxAndMediaServer(DlnaPeerProcess& http) {
        startBox();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(http.start({"/usr/bin/python3", "-m", "http.server", "--bind", "10.77.0.1", "--directory", m_media, "8765"},
                               root + "/http.log", m_peers));
    }
    // Starts the receiver, waits for its lease, starts the peers and waits until "DLNA servers"
    // lists both servers.
    void startAll() {
        startBox();
        ASSERT_FALSE(HasFatalFailure());
        startPeers();
        ASSERT_FALSE(HasFatalFailure());
        Listing servers;
        ASSERT_TRUE(dlnapeers::waitUntil(90, [&] {
            return listing("servers", "servers", servers) && indexOf(servers, "QuoltTestMinidlna") >= 0 &&
                   indexOf(servers, "QuoltTestGerbera") >= 0;
        })) << joined(servers) << receiver->seen();
    }
    // Nothing a sanitizer of the receiver's build reports.
    void expectQuiet() {
        for (const char* report : {"Sanitizer", "runtime error:"})
            EXPECT_EQ(std::string::npos, receiver->seen().find(report)) << receiver->seen();
    }
    bool pressAndSee(int rc, const std::string& report) {
        size_t from = receiver->mark();
        press(rc);
        return receiver->waitFor(report, 90, from);
    }

    std::string m_box, m_peers, m_media, m_levels, m_driven;
    bool m_madeBox = false, m_madePeers = false, m_setUp = false, m_hadLevels = false;
    DlnaLanPeerSet m_lan;
};

}  // namespace dlnaconsoleonair

using namespace dlnaconsoleonair;

TEST_F(DlnaConsoleOnAir, ServersRenderersAndFollowMeAtTheConsole) {
    startAll();
    ASSERT_FALSE(HasFatalFailure());

    // Both servers by their friendly names.
    Listing servers;
    ASSERT_TRUE(listing("servers", "servers", servers));
    EXPECT_GE(indexOf(servers, "QuoltTestMinidlna"), 0) << joined(servers);
    EXPECT_GE(indexOf(servers, "QuoltTestGerbera"), 0) << joined(servers);

    // The box's own renderer runs (a control point on the peers' side finds it), and the
    // renderers the command lists are gmediarender and never the box.
    std::string seen = controlPoint(m_peers, "volume peer0 'Radovara+RE DUD' 60");
    EXPECT_EQ(0u, dlnapeers::after(seen, "location: ").find("http://10.77.0.2:9888/")) << seen;
    Listing renderers;
    ASSERT_TRUE(dlnapeers::waitUntil(90, [&] { return listing("renderers", "renderers", renderers) && indexOf(renderers, "gmediarender") >= 0; }))
        << joined(renderers) << receiver->seen();
    EXPECT_EQ(1u, renderers.size()) << joined(renderers);
    for (const std::string& r : renderers) EXPECT_EQ(std::string::npos, r.find("Radovara")) << joined(renderers);

    // Down minidlna's folders to the clip: "Browse Folders", "video", the video item.
    Listing objects;
    ASSERT_TRUE(listing("browse " + std::to_string(indexOf(servers, "QuoltTestMinidlna")), "objects", objects)) << receiver->seen();
    for (const char* step : {"folder Browse Folders", "folder video"}) {
        int at = indexOf(objects, step);
        ASSERT_GE(at, 0) << step << "\n" << joined(objects);
        ASSERT_TRUE(listing("browse 0 " + std::to_string(at), "objects", objects)) << receiver->seen();
    }
    ASSERT_EQ(1u, objects.size()) << joined(objects);
    ASSERT_EQ(0u, objects[0].find("video ")) << joined(objects);
    size_t from = receiver->mark();
    receiver->type("DLNA url 0\n");
    std::string url = lineAfter("DLNA url ", from, 60);
    url = url.substr(0, url.find(' '));
    ASSERT_EQ(0u, url.find("http://10.77.0.1:8200/")) << url;

    // Follow-me from 1:05: gmediarender plays the item's address from there on.
    from = receiver->mark();
    receiver->type("DLNA follow gmediarender 0 65\n");
    ASSERT_EQ("started", lineAfter("DLNA follow ", from, 120)) << receiver->seen().substr(from);
    seen = controlPoint(m_box, "position eth0 gmediarender 65 60");
    EXPECT_EQ(url, dlnapeers::after(seen, "TrackURI: ")) << seen;
    EXPECT_EQ("PLAYING", dlnapeers::after(seen, "State: ")) << seen;
    EXPECT_EQ("yes", dlnapeers::after(seen, "From 65 on: ")) << seen;

    // minidlna stops: it leaves the servers, gerbera stays.
    m_lan.minidlna.stop();
    ASSERT_TRUE(dlnapeers::waitUntil(90, [&] { return listing("servers", "servers", servers) && indexOf(servers, "QuoltTestMinidlna") < 0; }))
        << joined(servers);
    EXPECT_GE(indexOf(servers, "QuoltTestGerbera"), 0) << joined(servers);
    expectQuiet();
}

// The media browser browses the home network from the UI thread while minidlna goes and comes
// back and a control point drives the box's renderer (volume, mute, a play the open browser
// answers failed, stop): the browser follows the servers, the control point reads what it asked. Run
// with receivers built with the address and thread sanitizers as well.
TEST_F(DlnaConsoleOnAir, TheBrowserFollowsServersThatGoAndComeWhileTheRendererIsDriven) {
    enum : int { RC_DOWN = 81, RC_SELECT = 87, RC_EXIT = 83, RC_MEDIA_BROWSER = 65 };
    startAll();
    ASSERT_FALSE(HasFatalFailure());

    std::string driven;
    std::thread controller([&] { driven = controlPoint(m_peers, "renderer peer0 'Radovara+RE DUD' 60"); });
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable()) t.join();
        }
    } join{controller};

    // The root lists both servers; down to minidlna and into it.
    ASSERT_TRUE(pressAndSee(RC_MEDIA_BROWSER, "folder \"\" of 2 entries: entry 0 ")) << receiver->seen();
    size_t from = receiver->mark();
    if (receiver->seen().rfind("folder \"\" of 2 entries: entry 0 \"QuoltTestMinidlna\" kind 3") == std::string::npos)
        ASSERT_TRUE(pressAndSee(RC_DOWN, "entry 1 \"QuoltTestMinidlna\" kind 3")) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(RC_SELECT, "folder \"QuoltTestMinidlna\" of ")) << receiver->seen().substr(from);

    // minidlna goes while its folder is browsed: back at the root, gerbera alone.
    from = receiver->mark();
    m_lan.minidlna.stop();
    ASSERT_TRUE(receiver->waitFor("folder \"\" of 1 entries: entry 0 \"QuoltTestGerbera\" kind 3", 90, from)) << receiver->seen().substr(from);

    // It comes back: listed again at the root, and its folders open.
    from = receiver->mark();
    std::string error = m_lan.startMinidlna(root + "/peers", m_peers);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(receiver->waitFor("folder \"\" of 2 entries: entry ", 90, from)) << receiver->seen().substr(from);
    std::string top = lineAfter("folder \"\" of 2 entries: entry ", from, 10);
    from = receiver->mark();
    if (top.find("\"QuoltTestMinidlna\"") == std::string::npos)
        ASSERT_TRUE(pressAndSee(RC_DOWN, "\"QuoltTestMinidlna\" kind 3")) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(RC_SELECT, "folder \"QuoltTestMinidlna\" of ")) << receiver->seen().substr(from);
    std::string folder = lineAfter("folder \"QuoltTestMinidlna\" of ", from, 10);
    EXPECT_NE(std::string::npos, folder.find("entries: entry 1 ")) << folder;
    ASSERT_TRUE(pressAndSee(RC_SELECT, "folder \"")) << receiver->seen().substr(from);

    from = receiver->mark();
    press(RC_EXIT);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);

    // The control point drove the renderer meanwhile.
    controller.join();
    EXPECT_EQ("ok", dlnapeers::after(driven, "SetVolume 30: ")) << driven;
    EXPECT_EQ("30", dlnapeers::after(driven, "GetVolume: ")) << driven;
    EXPECT_EQ("ok", dlnapeers::after(driven, "SetMute: ")) << driven;
    EXPECT_EQ("ok", dlnapeers::after(driven, "Play: ")) << driven;
    EXPECT_EQ("ERROR_OCCURRED", dlnapeers::after(driven, "TransportStatus: ")) << driven;
    EXPECT_EQ("ok", dlnapeers::after(driven, "Stop: ")) << driven;
    expectQuiet();
}

// A controller of the home network makes the box play a film of an HTTP server: the video file
// player opens over the picture, plays, pauses, plays again, seeks to 1:00 (the position the
// renderer reports comes there), plays at twice the speed (its own state stays Playing), and closes
// on the stop; each request is answered once, both of two stops in a row too.
TEST_F(DlnaConsoleOnAir, AControllerMakesTheBoxPlayAFilm) {
    const char* const kPlayer = "app/mediabrowser/modalvideofileplayer: ";
    DlnaPeerProcess http;
    startBoxAndMediaServer(http);
    ASSERT_FALSE(HasFatalFailure());
    const size_t from = receiver->mark();
    std::string seen = controlPoint(m_peers, "play peer0 'Radovara+RE DUD' http://10.77.0.1:8765/video/clip.mp4 90");
    EXPECT_EQ("ok", dlnapeers::after(seen, "SetAVTransportURI: ")) << seen;
    for (const char* line : {"Play: ok\nPlay then: PLAYING\n", "Pause: ok\nPause then: PAUSED_PLAYBACK\n", "Seek: ok\n",
                             "Play 2: ok\nPlay 2 then: PLAYING", "Stop 1: ok\nStop 2: ok\nStop then: STOPPED\n"})
        EXPECT_NE(std::string::npos, seen.find(line)) << line << "\n" << seen;
    EXPECT_EQ(2, countOf(seen, "Play then: PLAYING\n")) << seen;
    const std::string position = dlnapeers::after(seen, "RelTime: ");
    EXPECT_GE(std::atoi(position.c_str()), 60) << seen;
    ASSERT_TRUE(receiver->waitFor("app/demoapp/dlnarenderer: player closed with 0\n", 60, from)) << receiver->seen().substr(from);
    const std::string box = receiver->seen().substr(from);
    EXPECT_NE(std::string::npos, box.find("app/demoapp/dlnarenderer: \"Clip\" opens (video)")) << box;
    // Start, play, pause, play, seek and speed answered with success, each once, the two stops too;
    // nothing failed.
    EXPECT_EQ(1, countOf(box, std::string(kPlayer) + "renderer request 0 answered success\n")) << box;
    EXPECT_EQ(3, countOf(box, std::string(kPlayer) + "renderer request 2 answered success\n")) << box;
    EXPECT_EQ(1, countOf(box, std::string(kPlayer) + "renderer request 3 answered success\n")) << box;
    // The player answers the first stop when the second comes, the last when it closes; the
    // second may come after the player has closed by the first (the media player's end), and the
    // application answers it then.
    EXPECT_EQ(2, countOf(box, std::string(kPlayer) + "renderer request 1 answered success\n") +
                     countOf(box, "app/demoapp/dlnarenderer: request 1 answered success\n"))
        << box;
    EXPECT_EQ(0, countOf(box, " answered failed")) << box;
    EXPECT_NE(std::string::npos, box.find(std::string(kPlayer) + "renderer speed: state Playing speed 2000 ")) << box;
    EXPECT_NE(std::string::npos, box.find(std::string(kPlayer) + "renderer speed: state Playing speed 0 ")) << box;
    expectQuiet();
}

// A controller of the home network makes the box show a picture, then a second one while the
// first is shown (decoded in the open viewer and answered), then stops: the viewer closes.
TEST_F(DlnaConsoleOnAir, AControllerMakesTheBoxShowPictures) {
    const char* const kViewer = "app/mediabrowser/jpegdisplaydialog: ";
    DlnaPeerProcess http;
    startBoxAndMediaServer(http);
    ASSERT_FALSE(HasFatalFailure());
    const size_t from = receiver->mark();
    std::thread controller([&] {
        m_driven = controlPoint(m_peers, "pictures peer0 'Radovara+RE DUD' http://10.77.0.1:8765/pictures/red.jpg "
                                         "http://10.77.0.1:8765/pictures/green.jpg 90");
    });
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable()) t.join();
        }
    } join{controller};
    // The first picture on the screen (the HD output: the layout space 1.5 times).
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "picture -1 decoded in state 15\n", 120, from)) << receiver->seen().substr(from);
    controller.join();
    const std::string& seen = m_driven;
    for (const char* line : {"Play 1: ok\nPlay 1 then: PLAYING\n", "Play 2: ok\nPlay 2 then: PLAYING\n", "Stop: ok\nStop then: STOPPED\n"})
        EXPECT_NE(std::string::npos, seen.find(line)) << line << "\n" << seen;
    ASSERT_TRUE(receiver->waitFor("app/demoapp/dlnarenderer: picture viewer closed with 0\n", 60, from)) << receiver->seen().substr(from);
    const std::string box = receiver->seen().substr(from);
    // One viewer for both: the second picture's open request reached it and was decoded there.
    EXPECT_EQ(1, countOf(box, "app/demoapp/dlnarenderer: \"Picture 1\" opens (picture)")) << box;
    EXPECT_EQ(0, countOf(box, "\"Picture 2\" opens")) << box;
    EXPECT_NE(std::string::npos, box.find(std::string(kViewer) + "renderer request 0 in state 14\n")) << box;
    EXPECT_EQ(2, countOf(box, std::string(kViewer) + "picture -1 decoded in state 15\n")) << box;
    EXPECT_NE(std::string::npos, box.find(std::string(kViewer) + "renderer request 1 in state 14\n")) << box;
    expectQuiet();
}

// Follow-me from the film player: a minidlna item played from the browser (no play options: a
// server's item has no saved position), "yellow", the renderer menu lists gmediarender, and
// choosing it makes gmediarender play the item's address while the box's player stops.
TEST_F(DlnaConsoleOnAir, FollowMeHandsAPlayingItemToAnotherRenderer) {
    enum : int { RC_DOWN = 81, RC_SELECT = 87, RC_EXIT = 83, RC_YELLOW = 109, RC_MEDIA_BROWSER = 65 };
    const char* const kPlayer = "app/mediabrowser/modalvideofileplayer: ";
    startAll();
    ASSERT_FALSE(HasFatalFailure());
    // The entry whose name begins so, selected (down from where the selection is), then opened.
    auto open = [&](const std::string& name) {
        for (int i = 0; i < 12; ++i) {
            const std::string& seen = receiver->seen();
            const size_t line = seen.rfind("app/mediabrowser/mediabrowserdialog: ");
            const size_t end = seen.find('\n', line);
            if (line != std::string::npos && seen.substr(line, end - line).find(" \"" + name) != std::string::npos) break;
            if (!pressAndSee(RC_DOWN, "entries: entry ")) return false;
        }
        return pressAndSee(RC_SELECT, "app/mediabrowser/mediabrowserdialog: ");
    };
    ASSERT_TRUE(pressAndSee(RC_MEDIA_BROWSER, "folder \"\" of 2 entries: entry 0 ")) << receiver->seen();
    for (const char* step : {"QuoltTestMinidlna", "Browse Folders", "video"}) {
        size_t from = receiver->mark();
        ASSERT_TRUE(open(step)) << step << receiver->seen().substr(from);
        ASSERT_TRUE(receiver->waitFor("folder \"", 90, from)) << step << receiver->seen().substr(from);
    }
    size_t from = receiver->mark();
    // minidlna names the item by its title, the file name without ".mp4".
    ASSERT_TRUE(open("clip")) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "started: state Playing", 90, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("play options of entry", from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "banner closed\n", 60, from)) << receiver->seen().substr(from);

    from = receiver->mark();
    press(RC_YELLOW);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "follow me to one of 1 renderers\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("menu \"Follow me to...\" shown", 60, from)) << receiver->seen().substr(from);
    press(RC_SELECT);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "follow me to \"gmediarender\" at ", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "stop: state Stopped", 60, from)) << receiver->seen().substr(from);
    const std::string handed = lineAfter(std::string(kPlayer) + "follow me to \"gmediarender\" at ", from, 10);
    const int at = std::atoi(handed.c_str());
    const std::string seen = controlPoint(m_box, "position eth0 gmediarender " + std::to_string(at) + " 60");
    EXPECT_NE(std::string::npos, dlnapeers::after(seen, "TrackURI: ").find("http://10.77.0.1:8200/")) << seen;
    EXPECT_NE(std::string::npos, dlnapeers::after(seen, "TrackURI: ").find(".mp4")) << seen;
    EXPECT_EQ("PLAYING", dlnapeers::after(seen, "State: ")) << seen;
    EXPECT_EQ("yes", dlnapeers::after(seen, "From " + std::to_string(at) + " on: ")) << seen;
    from = receiver->mark();
    press(RC_EXIT);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with", 60, from)) << receiver->seen().substr(from);
    expectQuiet();
}
