// The DLNA stack on a LAN of the test's own: the box's network namespace, whose eth0 is one end
// of a veth pair, and a namespace of the peers on the other end (with a multicast route, as the
// libupnp-based peers need a real interface). The peers: minidlna and gerbera serving media that
// ffmpeg made, gmediarender playing into fakesinks, a python GUPnP media server with pictures of
// three sizes, and the python GUPnP control point. Skipped where namespaces are not allowed or a
// peer is missing; every peer is stopped by the test and both namespaces are deleted.
#include "dlna/AccessDlnaDevice.h"
#include "dlna/AccessDlnaMediaObject.h"
#include "dlna/AccessDlnaStack.h"
#include "ivra/AnyIPSettingsListener.h"
#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/IPParams.h"
#include "ivra/publishers/DlnaPublisher.h"
#include "porting/system/zaz_socket.h"
#include "tests/support/BoxNetworkNamespace.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempRoot.h"
#include "platform/dlnakit/dlnakit.h"

#include "tests/dlna/DlnaLanPeerSet.h"
#include "tests/dlna/DlnaPeerProcess.h"
#include "tests/dlna/DlnaPeerTools.h"
#include "tests/dlna/DlnaTestDoubles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The receiver's IP settings as the wired device's lease gives them: the stack's relay is the
// one listener, and each lease is handed to it as the publisher would.
class LeaseSettings : public AnyIPSettingsPublisher {
public:
    bool registerListener(AnyIPSettingsListener* l) override {
        listener = l;
        return true;
    }
    bool deregisterListener(AnyIPSettingsListener* l) override {
        if (listener == l) listener = nullptr;
        return true;
    }
    void lease(const char* address, const char* mask) {
        IPParams p;
        p.status = 1;
        ZAZ_SocketInetAton(address, &p.ipAddress);
        p.subnetMask = ZAZ_SocketInetAddr(mask);
        if (listener != nullptr) listener->ipSettingsUpdated(p);
    }
    AnyIPSettingsListener* listener = nullptr;
};

using namespace dlnapeers;

// The interface events the kit's renderer and player hear, as "renderer if+ LAN 3" or
// "player ad- 10.77.0.1/24", in the order heard.
struct KitHears {
    static std::mutex lock;
    static std::vector<std::string> heard;
    static void observe(const char* who, int event, const void* record) {
        char text[96];
        if (event == DLNA_NETIF_INTERFACE_ADDED || event == DLNA_NETIF_INTERFACE_REMOVED) {
            const dlna_interface_* i = static_cast<const dlna_interface_*>(record);
            std::snprintf(text, sizeof text, "%s %s %s %d", who, event == DLNA_NETIF_INTERFACE_ADDED ? "if+" : "if-", i->name, i->flags);
        } else {
            const dlna_prefix_* p = static_cast<const dlna_prefix_*>(record);
            const uint8_t* b = reinterpret_cast<const uint8_t*>(&p->address);
            std::snprintf(text, sizeof text, "%s %s %u.%u.%u.%u/%u", who, event == DLNA_NETIF_ADDRESS_ADDED ? "ad+" : "ad-", b[0], b[1], b[2],
                          b[3], p->prefixLength);
        }
        std::lock_guard<std::mutex> hold(lock);
        heard.push_back(text);
    }
    static size_t count() {
        std::lock_guard<std::mutex> hold(lock);
        return heard.size();
    }
    // What was heard since the last call.
    static std::vector<std::string> take() {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    }
};
std::mutex KitHears::lock;
std::vector<std::string> KitHears::heard;

std::string lines(const std::vector<std::string>& list) {
    std::string all;
    for (const std::string& l : list) all += l + "\n";
    return all;
}

class DlnaLanPeers : public ::testing::Test {
protected:
    static constexpr const char* BOX = "10.77.0.1";
    static constexpr const char* PEER = "10.77.0.2";

    void SetUp() override {
        std::string missing = missingPeer({"/usr/sbin/minidlnad", "/usr/bin/gerbera", "/usr/bin/gmediarender", "/usr/bin/ffmpeg"});
        if (!missing.empty()) GTEST_SKIP() << missing;
        std::string skip;
        if (!box.enter("quolt-dlnalan-" + std::to_string(getpid()), root.path(), &skip)) {
            if (!skip.empty()) GTEST_SKIP() << skip;
            FAIL() << "the namespace could not be made";
        }
        peers = "quolt-dlnapeers-" + std::to_string(getpid());
        ASSERT_EQ(0, BoxNetworkNamespace::addNamespace(peers));
        madePeers = true;
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("link set peer0 netns " + peers));
        ASSERT_EQ(0, BoxNetworkNamespace::runIp(std::string("addr add ") + BOX + "/24 dev eth0"));
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("link set eth0 up"));
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("-n " + peers + " link set lo up"));
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("-n " + peers + " addr add " + PEER + "/24 dev peer0"));
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("-n " + peers + " link set peer0 up"));
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("-n " + peers + " route add 224.0.0.0/4 dev peer0"));
        media = root.path() + "/media";
    }
    void TearDown() override {
        any.reset();
        dlnaKitObserveNetIf(nullptr);
        lan.stop();
        pictures.stop();
        if (madePeers) BoxNetworkNamespace::deleteNamespace(peers);
        box.leave();
    }

    bool makeMedia() {
        std::string f = "/usr/bin/ffmpeg -loglevel error -y ";
        return run("mkdir -p '" + media + "/pictures' '" + media + "/music' '" + media + "/video'") &&
               run(f + "-f lavfi -i testsrc=size=640x360 -frames:v 1 '" + media + "/pictures/p640.jpg'") &&
               run(f + "-f lavfi -i testsrc=size=1024x576 -frames:v 1 '" + media + "/pictures/p1024.jpg'") &&
               run(f + "-f lavfi -i testsrc=size=1920x1080 -frames:v 1 '" + media + "/pictures/p1920.jpg'") &&
               run(f + "-f lavfi -i sine=duration=3 -metadata title=Song -metadata artist=Artist -c:a libmp3lame '" + media +
                   "/music/song.mp3'") &&
               // Two minutes with a key picture each second, so that playing from 1:05 starts there.
               run(f + "-f lavfi -i testsrc=duration=120:size=160x120:rate=5 -f lavfi -i sine=duration=120 -c:v libx264 "
                       "-preset ultrafast -g 5 -c:a aac -shortest '" + media + "/video/clip.mp4'") &&
               run(f + "-f lavfi -i testsrc=duration=2:size=320x240 -c:v mpeg2video -f mpegts '" + media + "/video/clip.ts'");
    }

    void startServersAndRenderer() {
        std::string error = lan.start(root.path() + "/peers", media, "peer0", peers, "QuoltTestRender", "5a8c0f3e-2d41-4c6b-9e1f-0c7d3b2a1e90");
        ASSERT_TRUE(error.empty()) << error;
    }

    std::string controlPoint(const std::string& arguments, const std::string& netns = std::string()) {
        std::string in = netns.empty() ? std::string() : BoxNetworkNamespace::ipTool() + " netns exec " + netns + " ";
        return output(in + "timeout 120 /usr/bin/python3 '" + std::string(quoltBuildPath("QUOLT_DLNA_PEERS")) + "/dlna_control_point.py' " +
                      arguments + " 2>&1");
    }

    AccessDlnaStack& startStack() {
        publisher.registerListener(&listener);
        any.reset(createDlnaStack(publisher, settings));
        EXPECT_NE(nullptr, any);
        settings.lease(BOX, "255.255.255.0");
        return static_cast<AccessDlnaStack&>(*any);
    }
    IVRADlnaDeviceIdentification boxIdentity(AccessDlnaStack& stack) {
        IVRADlnaDeviceIdentification id;
        id.friendlyName = UString("Radovara+RE DUD") + stack.generateDefaultDeviceName("0123456789", 5);
        id.manufacturer = "Quolt";
        id.modelName = "Quolt DMR";
        return id;
    }

    // The objects of a server's folder, by the titles on the way there.
    bool folder(const IVRADlnaDevicePtr& server, const std::vector<std::string>& path, VectorOfIVRADlnaMediaObjectPtr& out) {
        if (server.isNull() || !server->browseRootDirectorySync(out)) return false;
        for (const std::string& step : path) {
            IVRADlnaMediaObjectPtr next = named(out, UString(step.c_str()));
            if (next.isNull() || !next->browseDirectorySync(out)) return false;
        }
        return true;
    }

    TempRoot root;
    BoxNetworkNamespace box;
    std::string peers;
    bool madePeers = false;
    DlnaPublisher publisher;
    LeaseSettings settings;
    AnsweringListener listener;
    std::unique_ptr<AnyDlnaStack> any;
    std::string media;
    DlnaLanPeerSet lan;
    DlnaPeerProcess& render = lan.render;
    DlnaPeerProcess pictures;
};

TEST_F(DlnaLanPeers, ServersOfTwoMakersARendererAndFollowMe) {
    ASSERT_TRUE(makeMedia());
    startServersAndRenderer();
    if (HasFatalFailure()) return;
    AccessDlnaStack& stack = startStack();
    TestVolume volume;
    stack.setUIControlTask(&volume);
    IVRADlnaDeviceIdentification id = boxIdentity(stack);
    ASSERT_TRUE(stack.startServer(id));
    // Both servers by name, the renderer of the LAN, and never the box's own renderer.
    VectorOfIVRADlnaDevicePtr servers, renderers;
    ASSERT_TRUE(waitUntil(90, [&] {
        stack.getMediaServers(servers);
        stack.getMediaRenderers(renderers);
        return !named(servers, "QuoltTestGerbera").isNull() && !named(servers, "QuoltTestMinidlna").isNull() &&
               !named(renderers, "QuoltTestRender").isNull();
    }));
    EXPECT_TRUE(named(renderers, id.friendlyName).isNull());
    IVRADlnaDevicePtr renderer = named(renderers, "QuoltTestRender");

    // gerbera's folder of videos gives what the python control point reads for the same Browse.
    std::vector<std::string> videoPath{"PC Directory"};
    std::string at = media.substr(1);
    for (size_t from = 0, to; from <= at.size(); from = to + 1) {
        to = at.find('/', from);
        if (to == std::string::npos) to = at.size();
        videoPath.push_back(at.substr(from, to - from));
    }
    videoPath.push_back("video");
    IVRADlnaDevicePtr gerberaServer = named(servers, "QuoltTestGerbera");
    VectorOfIVRADlnaMediaObjectPtr videos;
    // gerbera adds the files after it is up.
    ASSERT_TRUE(waitUntil(120, [&] { return folder(gerberaServer, videoPath, videos) && videos.size() == 2; }));
    std::string joined;
    for (const std::string& step : videoPath) joined += (joined.empty() ? "" : "/") + step;
    std::string python = controlPoint("browse eth0 QuoltTestGerbera '" + joined + "' 30");
    std::string ours;
    for (const IVRADlnaMediaObjectPtr& o : videos) ours += "title: " + std::string(o->getName().charArray()) + "\n";
    EXPECT_EQ(python, ours);
    IVRADlnaMediaObjectPtr clip = named(videos, "clip.mp4");
    ASSERT_FALSE(clip.isNull());
    EXPECT_TRUE(clip->isVideo());
    UString url, protocolInfo;
    ASSERT_TRUE(stack.getMediaPlaybackUrl(clip, url, protocolInfo, 0));
    EXPECT_EQ(0u, std::string(url.charArray()).find(std::string("http://") + PEER + ":49200/"));
    EXPECT_NE(std::string::npos, std::string(protocolInfo.charArray()).find(":video/mp4:"));

    // Follow-me: the renderer plays the item's address from 1:05 on.
    ASSERT_TRUE(stack.startPlay(renderer, clip, 65));
    std::string seen = controlPoint("position eth0 QuoltTestRender 65 60");
    EXPECT_EQ(std::string(url.charArray()), after(seen, "TrackURI: ")) << seen;
    EXPECT_EQ("PLAYING", after(seen, "State: ")) << seen;
    std::string heard = render.log();
    EXPECT_EQ("yes", after(seen, "From 65 on: ")) << seen << heard.substr(heard.size() > 6000 ? heard.size() - 6000 : 0);

    // A renderer that is there and answers nothing: the call gives up with false, and its answer,
    // when it comes late, is dropped; the renderer then follows again.
    render.hold();
    EXPECT_FALSE(stack.startPlay(renderer, clip, 5));
    render.resume();
    ASSERT_TRUE(stack.startPlay(renderer, clip, 0));
    // A renderer that is gone (its address refuses): false.
    render.stop();
    EXPECT_FALSE(stack.startPlay(renderer, clip, 0));
    stack.stopServer();
    stack.setUIControlTask(nullptr);
}

TEST_F(DlnaLanPeers, TheBestPictureAndDurationsOfAServerAndAShortFolder) {
    ASSERT_TRUE(run("mkdir -p '" + media + "'"));
    for (int width : {640, 1024, 1920}) {
        std::string size = std::to_string(width) + "x" + std::to_string(width * 9 / 16);
        ASSERT_TRUE(run("/usr/bin/ffmpeg -loglevel error -y -f lavfi -i testsrc=size=" + size + " -frames:v 1 '" + media + "/p" +
                        std::to_string(width) + ".jpg'"));
    }
    ASSERT_TRUE(pictures.start({"/usr/bin/python3", std::string(quoltBuildPath("QUOLT_DLNA_PEERS")) + "/dlna_control_point.py", "server",
                                "peer0", media, "300"},
                               root.path() + "/pictures.txt", peers));
    ASSERT_TRUE(waitUntil(60, [&] { return pictures.log().find("serving: ") != std::string::npos || !pictures.running(); }));
    std::string base = after(pictures.log(), "serving: ");
    ASSERT_FALSE(base.empty()) << pictures.log();
    AccessDlnaStack& stack = startStack();
    VectorOfIVRADlnaDevicePtr servers;
    ASSERT_TRUE(waitUntil(60, [&] {
        stack.getMediaServers(servers);
        return !named(servers, "QuoltTestPictures").isNull();
    }));
    VectorOfIVRADlnaMediaObjectPtr top;
    ASSERT_TRUE(named(servers, "QuoltTestPictures")->browseRootDirectorySync(top));
    ASSERT_EQ(5u, top.size());
    auto object = [&](const char* name) { return static_cast<AccessDlnaMediaObject*>(named(top, name).get()); };
    for (const char* name : {"Sized", "Bare", "Tune", "Seven", "Short"}) ASSERT_NE(nullptr, object(name)) << name;
    // Of the resources 1024, 1920 and 640 wide: the closest wider one, else the closest.
    struct Case {
        const char* name;
        unsigned width;
        const char* file;
    } cases[] = {
        {"Sized", 1280, "/p1920.jpg"}, {"Sized", 2000, "/p1920.jpg"}, {"Sized", 1000, "/p1024.jpg"}, {"Sized", 100, "/p640.jpg"},
        {"Sized", 1024, "/p1920.jpg"},
        // No resolution given: the server's default resource; not a picture: its album art.
        {"Bare", 1280, "/p1024.jpg"}, {"Tune", 1280, "/p640.jpg"},
    };
    for (const Case& c : cases) {
        const char* uri = object(c.name)->getBestImageUri(c.width, 720);
        EXPECT_EQ(base + c.file, uri != nullptr ? std::string(uri) : std::string("(none)")) << c.name << " " << c.width;
    }
    EXPECT_EQ(nullptr, object("Seven")->getBestImageUri(1280, 720));
    char* data = nullptr;
    unsigned length = 0;
    ASSERT_TRUE(stack.downloadImage(named(top, "Sized"), 1280, 720, &data, &length));
    EXPECT_EQ(fileBytes(media + "/p1920.jpg"), std::string(data, length));
    delete[] data;
    unsigned seconds = 0;
    EXPECT_TRUE(stack.getDuration(named(top, "Tune"), &seconds));
    EXPECT_EQ(3723u, seconds);
    EXPECT_TRUE(stack.getDuration(named(top, "Seven"), &seconds));
    EXPECT_EQ(7u, seconds);
    EXPECT_FALSE(stack.getDuration(named(top, "Sized"), &seconds));
    EXPECT_EQ(0u, seconds);
    // A folder that says 40 and gives 25, then none: the 25, and an error.
    VectorOfIVRADlnaMediaObjectPtr shortOne;
    EXPECT_FALSE(named(top, "Short")->browseDirectorySync(shortOne));
    EXPECT_EQ(25u, shortOne.size());
}

TEST_F(DlnaLanPeers, ANewLeaseMovesTheBoxRendererToItsNewAddress) {
    KitHears::take();
    dlnaKitObserveNetIf(&KitHears::observe);
    AccessDlnaStack& stack = startStack();
    TestVolume volume;
    stack.setUIControlTask(&volume);
    IVRADlnaDeviceIdentification id = boxIdentity(stack);
    ASSERT_TRUE(stack.startServer(id));
    // The player, open since the stack's start, hears the lease come; the renderer, started on
    // it, hears the interfaces as they are.
    EXPECT_TRUE(waitUntil(30, [] { return KitHears::count() >= 10; }));
    std::vector<std::string> started = KitHears::take();
    std::vector<std::string> player, renderer;
    for (const std::string& h : started) (h.rfind("player ", 0) == 0 ? player : renderer).push_back(h);
    EXPECT_EQ((std::vector<std::string>{"player if+ Loopback 11", "player if+ LAN 0", "player ad+ 127.0.0.1/8", "player if- LAN 0",
                                        "player if+ LAN 3", std::string("player ad+ ") + BOX + "/24"}),
              player)
        << lines(started);
    EXPECT_EQ((std::vector<std::string>{"renderer if+ Loopback 11", "renderer if+ LAN 3", "renderer ad+ 127.0.0.1/8",
                                        std::string("renderer ad+ ") + BOX + "/24"}),
              renderer)
        << lines(started);
    // Control points on the peers' side find it on the lease's address.
    std::string seen = controlPoint("volume peer0 'Radovara+RE DUD' 60", peers);
    EXPECT_EQ(0u, after(seen, "location: ").find(std::string("http://") + BOX + ":9888/")) << seen;
    EXPECT_EQ("40", after(seen, "GetVolume: ")) << seen;
    // The next lease gives the box another address.
    ASSERT_EQ(0, BoxNetworkNamespace::runIp(std::string("addr del ") + BOX + "/24 dev eth0"));
    ASSERT_EQ(0, BoxNetworkNamespace::runIp("addr add 10.77.0.9/24 dev eth0"));
    settings.lease("10.77.0.9", "255.255.255.0");
    // A new address on a LAN that stays up: the old address goes, then the new one comes, and
    // no interface event.
    EXPECT_TRUE(waitUntil(30, [] { return KitHears::count() >= 4; }));
    EXPECT_EQ((std::vector<std::string>{std::string("player ad- ") + BOX + "/24", "player ad+ 10.77.0.9/24",
                                        std::string("renderer ad- ") + BOX + "/24", "renderer ad+ 10.77.0.9/24"}),
              KitHears::take());
    volume.volume = 25;
    seen = controlPoint("volume peer0 'Radovara+RE DUD' 60", peers);
    EXPECT_EQ(0u, after(seen, "location: ").find("http://10.77.0.9:9888/")) << seen;
    EXPECT_EQ("25", after(seen, "GetVolume: ")) << seen;
    stack.stopServer();
    stack.setUIControlTask(nullptr);
    dlnaKitObserveNetIf(nullptr);
}

}  // namespace
