// The DLNA stack in a network namespace of the test's own, against real peers on its loopback:
// minidlna serving media that ffmpeg made (servers, browsing, addresses, details, pictures, a
// server that goes), and Debian's python GUPnP control point driving the box's renderer (name,
// UDN, sink list, volume, mute, LastChange, a play request answered failed, stop). Skipped where
// namespaces are not allowed or a peer is missing; every peer is stopped by the test.
#include "dlna/AccessDlnaDevice.h"
#include "dlna/AccessDlnaMediaObject.h"
#include "dlna/AccessDlnaStack.h"
#include "dlna/DlnaRendererDescription.h"
#include "ivra/AnyDlnaVolumeControl.h"
#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/publishers/DlnaPublisher.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "tests/support/BoxNetworkNamespace.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempRoot.h"

#include "tests/dlna/DlnaTestDoubles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Answers as the menu application does until its renderer players come: play requests fail,
// stop and speed succeed.
class Answering : public AnyDlnaListener {
public:
    void dmrRequest(const IVRADlnaDmrRequestPtr& request) override {
        ++requests;
        if (request->getType() == IVRADlnaDmrRequest::PLAY_ITEM) {
            ++plays;
            request->reportFailed();
        } else {
            request->reportSuccess();
        }
    }
    void dlnaDeviceDetected() override { ++detected; }
    void dlnaDeviceRemoved() override { ++removed; }
    void dlnaBrowseComplete(IVRADlnaAsyncBrowsePtr&) override {}
    std::atomic<int> requests{0}, plays{0}, detected{0}, removed{0};
};

std::string output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char piece[512];
    while (fgets(piece, sizeof piece, pipe) != nullptr) text += piece;
    pclose(pipe);
    return text;
}

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

template <typename Condition>
bool waitUntil(int seconds, Condition condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return condition();
}

IVRADlnaDevicePtr serverNamed(AccessDlnaStack& stack, const UString& name) {
    VectorOfIVRADlnaDevicePtr servers;
    stack.getMediaServers(servers);
    for (const IVRADlnaDevicePtr& d : servers)
        if (d->getName() == name) return d;
    return IVRADlnaDevicePtr();
}

IVRADlnaMediaObjectPtr named(const VectorOfIVRADlnaMediaObjectPtr& objects, const UString& name) {
    for (const IVRADlnaMediaObjectPtr& o : objects)
        if (o->getName() == name) return o;
    return IVRADlnaMediaObjectPtr();
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DlnaStackPeers : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"/usr/sbin/minidlnad", "/usr/bin/ffmpeg"})
            if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
        if (!run("/usr/bin/python3 -c 'import gi; gi.require_version(\"GUPnP\", \"1.6\"); gi.require_version(\"GUPnPAV\", \"1.0\")' 2>/dev/null"))
            GTEST_SKIP() << "python3-gi with GUPnP 1.6 and GUPnP-AV is not installed";
        std::string skip;
        if (!box.enter("quolt-dlna-" + std::to_string(getpid()), root.path(), &skip)) {
            if (!skip.empty()) GTEST_SKIP() << skip;
            FAIL() << "the namespace could not be made";
        }
        // minidlna (libupnp's kind of SSDP) needs a multicast route on the loopback.
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("route add 224.0.0.0/4 dev lo"));
        media = root.path() + "/media";
        ASSERT_TRUE(makeMedia());
        startMinidlna();
    }
    void TearDown() override {
        any.reset();
        stopMinidlna();
        box.leave();
    }

    bool makeMedia() {
        std::string f = "/usr/bin/ffmpeg -loglevel error -y ";
        return run("mkdir -p '" + media + "/pictures' '" + media + "/music' '" + media + "/video' '" + media + "/many'") &&
               run(f + "-f lavfi -i testsrc=size=640x360 -frames:v 1 '" + media + "/pictures/p640.jpg'") &&
               run(f + "-f lavfi -i testsrc=size=1024x576 -frames:v 1 '" + media + "/pictures/p1024.jpg'") &&
               run(f + "-f lavfi -i testsrc=size=1920x1080 -frames:v 1 '" + media + "/pictures/p1920.jpg'") &&
               run(f + "-f lavfi -i sine=duration=3 -metadata title=Song -metadata artist=Artist -metadata album=Album "
                       "-metadata date=2020 -metadata genre=Jazz -c:a libmp3lame '" + media + "/music/song.mp3'") &&
               run(f + "-f lavfi -i testsrc=duration=2:size=320x240 -c:v mpeg2video -f mpegts '" + media + "/video/clip.ts'") &&
               run("cd '" + media + "/many' && for i in $(seq -w 1 2500); do ln ../pictures/p640.jpg item$i.jpg; done");
    }
    void startMinidlna() {
        std::string dir = root.path() + "/minidlna";
        run("mkdir -p '" + dir + "'");
        std::ofstream(dir + "/minidlna.conf") << "media_dir=" << media << "\nfriendly_name=QuoltTestMinidlna\nnetwork_interface=lo\nport=8200\n"
                                                << "db_dir=" << dir << "\nlog_dir=" << dir << "\ninotify=no\nnotify_interval=5\n";
        // Started by this thread (in the test's namespace), and ended by the system should the
        // test's process end first.
        std::string conf = dir + "/minidlna.conf", pid = dir + "/minidlna.pid", log = dir + "/out.txt";
        pid_t child = fork();
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            setpgid(0, 0);  // with the scanner it forks, one group to stop
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            execl("/usr/sbin/minidlnad", "minidlnad", "-f", conf.c_str(), "-P", pid.c_str(), "-d", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (child > 0) setpgid(child, child);
        minidlna = child;
    }
    void stopMinidlna() {
        if (minidlna <= 0) return;
        kill(-minidlna, SIGTERM);
        for (int i = 0; i < 100 && waitpid(minidlna, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(-minidlna, SIGKILL);
        waitpid(minidlna, nullptr, 0);
        minidlna = -1;
    }
    std::string controlPoint(const std::string& arguments) {
        return output("timeout 120 /usr/bin/python3 '" + std::string(quoltBuildPath("QUOLT_DLNA_PEERS")) + "/dlna_control_point.py' " +
                      arguments + " 2>&1");
    }

    bool startStack() {
        publisher.registerListener(&listener);
        any.reset(createDlnaStack(publisher, ip));
        return any != nullptr;
    }

    TempRoot root;
    BoxNetworkNamespace box;
    DlnaPublisher publisher;
    NoIpSettings ip;
    Answering listener;
    std::unique_ptr<AnyDlnaStack> any;
    std::string media;
    int minidlna = -1;
};

TEST_F(DlnaStackPeers, BrowsesMinidlnaAndSeesItGo) {
    ASSERT_TRUE(startStack());
    AccessDlnaStack& stack = static_cast<AccessDlnaStack&>(*any);
    ASSERT_TRUE(waitUntil(60, [&] { return !serverNamed(stack, "QuoltTestMinidlna").isNull(); }));
    EXPECT_GE(listener.detected.load(), 1);
    IVRADlnaDevicePtr server = serverNamed(stack, "QuoltTestMinidlna");
    // The folders, once minidlna has read them all (it reads them in no set order): the big
    // folder's first 1,000, the song and the widest picture.
    VectorOfIVRADlnaMediaObjectPtr many;
    IVRADlnaMediaObjectPtr folders;
    auto holds = [](IVRADlnaMediaObjectPtr folder, const char* name) {
        VectorOfIVRADlnaMediaObjectPtr children;
        return !folder.isNull() && folder->browseDirectorySync(children) && !named(children, name).isNull();
    };
    ASSERT_TRUE(waitUntil(120, [&] {
        VectorOfIVRADlnaMediaObjectPtr top, mine;
        if (!server->browseRootDirectorySync(top)) return false;
        folders = named(top, "Browse Folders");
        if (folders.isNull() || !folders->browseDirectorySync(mine)) return false;
        IVRADlnaMediaObjectPtr m = named(mine, "many");
        if (m.isNull() || !m->browseDirectorySync(many) || many.size() != 1000) return false;
        return holds(named(mine, "music"), "Song") && holds(named(mine, "pictures"), "p1920");
    }));
    VectorOfIVRADlnaMediaObjectPtr mine;
    ASSERT_TRUE(folders->browseDirectorySync(mine));
    // The same titles, in the same order, as the python control point reads.
    std::string python = controlPoint("browse lo QuoltTestMinidlna 'Browse Folders/many' 30");
    std::string ours;
    for (const IVRADlnaMediaObjectPtr& o : many) ours += "title: " + std::string(o->getName().charArray()) + "\n";
    EXPECT_EQ(python, ours);
    // An item's address, details and picture.
    VectorOfIVRADlnaMediaObjectPtr music, pictures;
    ASSERT_TRUE(named(mine, "music")->browseDirectorySync(music));
    IVRADlnaMediaObjectPtr song = named(music, "Song");
    ASSERT_FALSE(song.isNull());
    EXPECT_TRUE(song->isAudio());
    UString url, protocolInfo;
    ASSERT_TRUE(stack.getMediaPlaybackUrl(song, url, protocolInfo, 0));
    EXPECT_EQ(0u, std::string(url.charArray()).find("http://127.0.0.1:8200/"));
    EXPECT_NE(std::string::npos, std::string(protocolInfo.charArray()).find(":audio/mpeg:"));
    unsigned seconds = 0;
    EXPECT_TRUE(stack.getDuration(song, &seconds));
    EXPECT_EQ(3u, seconds);
    MediaFileDetails details;
    EXPECT_TRUE(stack.getFileDetails(song, details));
    EXPECT_EQ(UString("Artist"), details.text(MediaFileDetails::ARTIST));
    EXPECT_EQ(UString("Song"), details.text(MediaFileDetails::TITLE));
    EXPECT_EQ(UString("Album"), details.text(MediaFileDetails::ALBUM));
    EXPECT_EQ(UString("Jazz"), details.text(MediaFileDetails::GENRE));
    EXPECT_EQ(0u, std::string(details.text(MediaFileDetails::DATE).charArray()).find("2020"));
    ASSERT_TRUE(named(mine, "pictures")->browseDirectorySync(pictures));
    IVRADlnaMediaObjectPtr big = named(pictures, "p1920");
    ASSERT_FALSE(big.isNull());
    EXPECT_TRUE(big->isImage());
    char* data = nullptr;
    unsigned length = 0;
    ASSERT_TRUE(stack.downloadImage(big, 1280, 720, &data, &length));
    EXPECT_EQ(fileBytes(media + "/pictures/p1920.jpg"), std::string(data, length));
    delete[] data;
    // The server goes: one removal, and the held device knows.
    int removedBefore = listener.removed.load();
    stopMinidlna();
    EXPECT_TRUE(waitUntil(60, [&] { return server->isRemoved(); }));
    EXPECT_EQ(removedBefore + 1, listener.removed.load());
    EXPECT_TRUE(serverNamed(stack, "QuoltTestMinidlna").isNull());
    any.reset();
}

TEST_F(DlnaStackPeers, AControlPointDrivesTheBoxRenderer) {
    ASSERT_TRUE(startStack());
    AccessDlnaStack& stack = static_cast<AccessDlnaStack&>(*any);
    TestVolume volume;
    stack.setUIControlTask(&volume);
    IVRADlnaDeviceIdentification id;
    id.friendlyName = stack.generateDefaultDeviceName("0123456789", 5);
    id.friendlyName = UString("Radovara+RE DUD") + id.friendlyName;
    id.manufacturer = "Quolt";
    id.modelName = "Quolt DMR";
    ASSERT_TRUE(stack.startServer(id));
    EXPECT_FALSE(stack.startServer(id));
    std::string seen = controlPoint("renderer lo 'Radovara+RE DUD' 60");
    EXPECT_NE(std::string::npos, seen.find("friendlyName: " + std::string(id.friendlyName.charArray()) + "\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("UDN: " + std::string(stack.udn().charArray()) + "\n")) << seen;
    EXPECT_EQ(0u, std::string(stack.udn().charArray()).find("uuid:518138e0-e6b0-11df-9492-"));
    int count = 0;
    const char* const* entries = DlnaRendererDescription::sinkEntries(&count);
    std::string sink;
    for (int i = 0; i < count; ++i) sink += std::string(i > 0 ? "," : "") + entries[i];
    EXPECT_NE(std::string::npos, seen.find("Sink: " + sink + "\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("SetVolume 30: ok\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("GetVolume: 30\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("SetVolume 101: refused")) << seen;
    EXPECT_NE(std::string::npos, seen.find("LastChange heard: yes\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("SetMute: ok\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("TransportStatus: ERROR_OCCURRED\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("Stop: ok\n")) << seen;
    EXPECT_EQ(30u, volume.volume.load());
    EXPECT_TRUE(volume.muted.load());
    EXPECT_GE(listener.plays.load(), 1);
    // The box's own renderer is never offered as a target while it runs.
    VectorOfIVRADlnaDevicePtr renderers;
    stack.getMediaRenderers(renderers);
    for (const IVRADlnaDevicePtr& r : renderers) EXPECT_NE(id.friendlyName, r->getName());
    stack.stopServer();
    stack.stopServer();
    stack.setUIControlTask(nullptr);
    any.reset();
}

}  // namespace
