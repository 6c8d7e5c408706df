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

#include "tests/dlna/DlnaPeerProcess.h"
#include "tests/dlna/DlnaPeerTools.h"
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
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace dlnapeers;

// Asks the stack for a new list at each call, so a wait that repeats it sees servers come and go.
// A null pointer means that no server of that name is listed now.
IVRADlnaDevicePtr serverNamed(AccessDlnaStack& stack, const UString& name) {
    VectorOfIVRADlnaDevicePtr servers;
    stack.getMediaServers(servers);
    return named(servers, name);
}

// Gives each test a network of its own with a running minidlna and media to serve. The stack is
// not started here: a test calls startStack itself, after preparing what it needs.
class DlnaStackPeers : public ::testing::Test {
protected:
    void SetUp() override {
        // A browse of the big folder under a loaded sanitizer build can take longer than the
        // receiver's half minute.
        setenv("QUOLT_DLNA_BROWSE_WAIT_MS", "300000", 1);
        // Looked for before anything is created, so a machine without the programs skips the test
        // with nothing to clean up.
        std::string missing = missingPeer({"/usr/sbin/minidlnad", "/usr/bin/ffmpeg"});
        if (!missing.empty()) GTEST_SKIP() << missing;
        std::string skip;
        // The process number in the name keeps two runs at the same time from sharing a namespace.
        // On failure the text tells the cases apart: with a reason the test is skipped, without
        // one it fails.
        if (!box.enter("quolt-dlna-" + std::to_string(getpid()), root.path(), &skip)) {
            if (!skip.empty()) GTEST_SKIP() << skip;
            FAIL() << "the namespace could not be made";
        }
        // minidlna (libupnp's kind of SSDP) needs a multicast route on the loopback.
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("route add 224.0.0.0/4 dev lo"));
        // The media must be complete before minidlna starts, because its configuration turns off
        // the watching of folders and files added later would go unnoticed.
        media = root.path() + "/media";
        ASSERT_TRUE(makeMedia());
        startMinidlna();
    }
    // The stack ends first, while its network and its peer still exist, and the namespace is left
    // last. The framework runs this after a skipped or failed SetUp too, so the steps also have to
    // cope with things that were not started.
    void TearDown() override {
        any.reset();
        stopMinidlna();
        box.leave();
    }

    // Makes the files whose properties the browsing test reads back: the three seconds and the
    // tags of the song, and the picture widths in the file names. The chain of && stops at the
    // first command that fails.
    bool makeMedia() {
        // The beginning shared by the ffmpeg commands: print errors only and overwrite without
        // asking. The big folder needs no ffmpeg: its 2500 entries are hard links to one picture,
        // so they take next to no time or space. seq -w pads the numbers, which makes the order by
        // name the order by number, from item0001 to item2500.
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
    // Also called in the middle of a test to bring the server back. It then finds the same folder
    // and database, and the configuration is written over with the same text.
    void startMinidlna() {
        std::string dir = root.path() + "/minidlna";
        run("mkdir -p '" + dir + "'");
        // minidlna announces itself rarely, as a home server does: nothing but the answers
        // themselves wakes the stack while it waits for them.
        std::ofstream(dir + "/minidlna.conf") << "media_dir=" << media << "\nfriendly_name=QuoltTestMinidlna\nnetwork_interface=lo\nport=8200\n"
                                                << "db_dir=" << dir << "\nlog_dir=" << dir << "\ninotify=no\nnotify_interval=900\n";
        // Started by this thread, in the test's namespace; its scanner is in its group.
        ASSERT_TRUE(minidlna.start({"/usr/sbin/minidlnad", "-f", dir + "/minidlna.conf", "-P", dir + "/minidlna.pid", "-d"},
                                   dir + "/out.txt"));
    }
    // True when minidlna ended by itself (and so said goodbye).
    bool stopMinidlna() { return minidlna.stop(); }
    // Runs the script to its end and returns what it printed. Error output is mixed in so that a
    // failed check can show it, and the time limit ends a script that hangs. The arguments go into
    // a shell line as they are, so a caller has to quote names with spaces.
    std::string controlPoint(const std::string& arguments) {
        return output("timeout 120 /usr/bin/python3 '" + std::string(quoltBuildPath("QUOLT_DLNA_PEERS")) + "/dlna_control_point.py' " +
                      arguments + " 2>&1");
    }

    // Leaves the other fields of the identity, the serial number among them, as they are by
    // default; a test that needs one sets it itself.
    static IVRADlnaDeviceIdentification identity(const char* name) {
        IVRADlnaDeviceIdentification id;
        id.friendlyName = name;
        id.manufacturer = "Quolt";
        id.modelName = "Quolt DMR";
        return id;
    }

    bool startStack() {
        // Registered before the stack exists, so a server found right at the start is already
        // counted by the listener.
        publisher.registerListener(&listener);
        any.reset(createDlnaStack(publisher, ip));
        return any != nullptr;
    }

    // The stack is declared after the publisher, the settings and the listener it works with, and
    // so is destroyed before them. The folder comes first and goes last, since the others keep
    // files in it.
    TempRoot root;
    BoxNetworkNamespace box;
    DlnaPublisher publisher;
    NoIpSettings ip;
    AnsweringListener listener;
    std::unique_ptr<AnyDlnaStack> any;
    std::string media;
    DlnaPeerProcess minidlna;
};

TEST_F(DlnaStackPeers, BrowsesMinidlnaAndSeesItGo) {
    ASSERT_TRUE(startStack());
    // The interface lacks some calls the tests make, so it is cast to the class behind it. The
    // cast is unchecked and relies on createDlnaStack making an AccessDlnaStack.
    AccessDlnaStack& stack = static_cast<AccessDlnaStack&>(*any);
    // Discovery runs in the background, so the server is polled for up to a minute instead of
    // being expected right after the start.
    ASSERT_TRUE(waitUntil(60, [&] { return !serverNamed(stack, "QuoltTestMinidlna").isNull(); }));
    EXPECT_GE(listener.detected.load(), 1);
    IVRADlnaDevicePtr server = serverNamed(stack, "QuoltTestMinidlna");
    // The folders, once minidlna has read them all (it reads them in no set order): the big
    // folder's first 1,000, the song and the widest picture.
    VectorOfIVRADlnaMediaObjectPtr many;
    IVRADlnaMediaObjectPtr folders;
    // A folder that is not there yet counts as not ready and not as an error, because minidlna may
    // still be reading its media while it answers.
    auto holds = [](IVRADlnaMediaObjectPtr folder, const char* name) {
        VectorOfIVRADlnaMediaObjectPtr children;
        return !folder.isNull() && folder->browseDirectorySync(children) && !named(children, name).isNull();
    };
    // Each round starts again from the root, since a folder object from an earlier round may
    // describe an unfinished scan. The vectors outside the lambda keep the results for the checks
    // that follow. The big folder has 2500 entries, and 1000 is the most that one browse returns.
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
    // The same folder browsed again, by the same object.
    IVRADlnaMediaObjectPtr thousand = named(mine, "many");
    // Each round has a fresh vector, so a count of 1000 is the result of that browse alone and not
    // a rest of the one before.
    for (int again = 0; again < 2; ++again) {
        VectorOfIVRADlnaMediaObjectPtr items;
        EXPECT_TRUE(thousand->browseDirectorySync(items)) << again;
        EXPECT_EQ(1000u, items.size()) << again;
    }
    // The same titles, in the same order, as the python control point reads.
    std::string python = controlPoint("browse lo QuoltTestMinidlna 'Browse Folders/many' 30");
    std::string ours;
    // Writes the titles as the script prints them, one line for each, so that a single comparison
    // covers number, names and order.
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
    // A find that gives 0 means the text starts so. The address is the loopback of the namespace,
    // and 8200 is the port from minidlna's configuration.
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
    // Just the beginning is compared: the tag was written as a bare year, but a server may send it
    // as a full date.
    EXPECT_EQ(0u, std::string(details.text(MediaFileDetails::DATE).charArray()).find("2020"));
    ASSERT_TRUE(named(mine, "pictures")->browseDirectorySync(pictures));
    IVRADlnaMediaObjectPtr big = named(pictures, "p1920");
    ASSERT_FALSE(big.isNull());
    EXPECT_TRUE(big->isImage());
    char* data = nullptr;
    unsigned length = 0;
    // The call allocates the bytes and the caller releases them with delete[]. Though the picture
    // is wider than the 1280 by 720 asked for, the bytes must equal the file on disk, so it comes
    // as it is and not scaled.
    ASSERT_TRUE(stack.downloadImage(big, 1280, 720, &data, &length));
    EXPECT_EQ(fileBytes(media + "/pictures/p1920.jpg"), std::string(data, length));
    delete[] data;
    // The server goes: one removal, and the held device knows.
    int removedBefore = listener.removed.load();
    // It matters that minidlna ended by itself: a killed server says no goodbye, and the stack
    // would not learn within the minute that it is gone.
    ASSERT_TRUE(stopMinidlna()) << minidlna.log();
    // The device pointer held here outlives the server's place in the list, so a holder can ask
    // the object itself whether it is gone.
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
    // The default name is five digits made from the MAC address, and a fixed beginning is put
    // before them. The control point looks for that beginning, as the digits differ between
    // machines.
    id.friendlyName = stack.generateDefaultDeviceName("0123456789", 5);
    id.friendlyName = UString("Radovara+RE DUD") + id.friendlyName;
    id.manufacturer = "Quolt";
    id.modelName = "Quolt DMR";
    ASSERT_TRUE(stack.startServer(id));
    // While the renderer runs, a second start is refused and the first one stays in service, as
    // the control point shows next.
    EXPECT_FALSE(stack.startServer(id));
    // Returns when the script has gone through its whole sequence, so the checks below read a
    // finished transcript, and the counters of the listener and the volume are at their final
    // values.
    std::string seen = controlPoint("renderer lo 'Radovara+RE DUD' 60");
    EXPECT_NE(std::string::npos, seen.find("friendlyName: " + std::string(id.friendlyName.charArray()) + "\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("UDN: " + std::string(stack.udn().charArray()) + "\n")) << seen;
    // The rest of the UDN comes from the MAC address of the machine, so just the fixed part can be
    // written down here.
    EXPECT_EQ(0u, std::string(stack.udn().charArray()).find("uuid:518138e0-e6b0-11df-9492-"));
    int count = 0;
    const char* const* entries = DlnaRendererDescription::sinkEntries(&count);
    std::string sink;
    // Joins the entries with commas, none before the first. The control point must see this whole
    // line, so a lost, added or moved entry shows up.
    for (int i = 0; i < count; ++i) sink += std::string(i > 0 ? "," : "") + entries[i];
    EXPECT_NE(std::string::npos, seen.find("Sink: " + sink + "\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("SetVolume 30: ok\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("GetVolume: 30\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("SetVolume 101: refused")) << seen;
    EXPECT_NE(std::string::npos, seen.find("LastChange heard: yes\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("SetMute: ok\n")) << seen;
    // A faster play of an item not yet opened is refused, nothing opened; then the play at 1 opens it.
    EXPECT_NE(std::string::npos, seen.find("Play 2 unopened: refused 717 ")) << seen;
    EXPECT_NE(std::string::npos, seen.find("Play 2 unopened then: STOPPED OK\n")) << seen;
    // Two plays were asked for, but the one at double speed was refused before it reached the box.
    // The listener therefore counts one.
    EXPECT_EQ(1, listener.plays.load()) << seen;
    // The listener answers the play as failed, and this is how that answer becomes visible to a
    // control point.
    EXPECT_NE(std::string::npos, seen.find("TransportStatus: ERROR_OCCURRED\n")) << seen;
    EXPECT_NE(std::string::npos, seen.find("Stop: ok\n")) << seen;
    // Still 30 although 101 was asked for afterwards, so the refused value did not reach the
    // control task.
    EXPECT_EQ(30u, volume.volume.load());
    EXPECT_TRUE(volume.muted.load());
    // The box's own renderer is never offered as a target while it runs.
    VectorOfIVRADlnaDevicePtr renderers;
    // Asked before the renderer is stopped; afterwards its absence from the list would prove
    // nothing.
    stack.getMediaRenderers(renderers);
    for (const IVRADlnaDevicePtr& r : renderers) EXPECT_NE(id.friendlyName, r->getName());
    stack.stopServer();
    // The second call finds nothing running and has to be harmless, as a shutdown may follow a
    // stop.
    stack.stopServer();
    // The volume is a local object, so the stack gives up its pointer before the test ends.
    stack.setUIControlTask(nullptr);
    any.reset();
}

}  // namespace

namespace {

// The lines xmllint prints for an XPath over a served description (namespaces ignored).
std::string xpath(const std::string& file, const std::string& path) {
    // Messages of xmllint are thrown away, so a path that matches nothing gives an empty text,
    // which is how a missing element is checked. The path stands in double quotes in the shell and
    // so may use just single quotes itself.
    return output("/usr/bin/xmllint --xpath \"" + path + "\" '" + file + "' 2>/dev/null");
}

// Ends each word with a line break, as xmllint prints its results, so an expected list compares
// directly with its output.
std::string lines(std::initializer_list<const char*> words) {
    std::string text;
    for (const char* w : words) text += std::string(w) + "\n";
    return text;
}

// The descriptions have a default namespace, in which a plain element name in an XPath matches
// nothing. Comparing the local name avoids registering the namespace.
std::string el(const char* name) { return std::string("*[local-name()='") + name + "']"; }

TEST_F(DlnaStackPeers, TheRendererServesWellFormedDescriptionsOfItsServices) {
    // These two tools are needed by this test alone, so they are checked here and not in SetUp,
    // where their absence would skip the other tests as well.
    if (access("/usr/bin/xmllint", X_OK) != 0 || access("/usr/bin/curl", X_OK) != 0) GTEST_SKIP() << "xmllint or curl is not installed";
    ASSERT_TRUE(startStack());
    AccessDlnaStack& stack = static_cast<AccessDlnaStack&>(*any);
    // The name contains characters that XML reserves, so the served description is well formed
    // only if the name was escaped on its way in.
    IVRADlnaDeviceIdentification id = identity("Quolt & Co <DMR>");
    id.serialNumber = "42";
    ASSERT_TRUE(stack.startServer(id));
    std::string seen = controlPoint("volume lo 'Quolt & Co' 60");
    std::string location = after(seen, "location: ");
    // An ASSERT, because the addresses fetched below are built from this one.
    ASSERT_EQ(0u, location.find("http://127.0.0.1:9888/")) << seen;
    std::string host = location.substr(0, location.find('/', 7));
    std::string dir = root.path() + "/served";
    ASSERT_TRUE(run("mkdir -p '" + dir + "'"));
    // With -f curl fails on an HTTP error instead of saving the error page, which would otherwise
    // be examined as if it were the description.
    ASSERT_TRUE(run("/usr/bin/curl -sf -o '" + dir + "/dmr.xml' '" + location + "'"));
    ASSERT_TRUE(run("/usr/bin/xmllint --noout '" + dir + "/dmr.xml'"));
    std::string d = dir + "/dmr.xml", device = "//" + el("device") + "/";
    EXPECT_EQ(lines({"DMR-1.50"}), xpath(d, device + el("X_DLNADOC") + "/text()"));
    EXPECT_EQ(lines({"urn:schemas-upnp-org:device:MediaRenderer:1"}), xpath(d, device + el("deviceType") + "/text()"));
    // xmllint prints text nodes in their escaped form, so the expected name is written with
    // entities.
    EXPECT_EQ(lines({"Quolt &amp; Co &lt;DMR&gt;"}), xpath(d, device + el("friendlyName") + "/text()"));
    EXPECT_EQ(std::string(stack.udn().charArray()) + "\n", xpath(d, device + el("UDN") + "/text()"));
    EXPECT_EQ(lines({"42"}), xpath(d, device + el("serialNumber") + "/text()"));
    EXPECT_EQ("", xpath(d, device + el("manufacturerURL")));
    // Results come in document order, so these lists also fix the order of the services: rendering
    // control, connection manager, transport.
    std::string service = "//" + el("service") + "/";
    EXPECT_EQ(lines({"urn:schemas-upnp-org:service:RenderingControl:1", "urn:schemas-upnp-org:service:ConnectionManager:1",
                     "urn:schemas-upnp-org:service:AVTransport:1"}),
              xpath(d, service + el("serviceType") + "/text()"));
    EXPECT_EQ(lines({"/dmr_rcs.xml", "/dmr_cms.xml", "/dmr_avts.xml"}), xpath(d, service + el("SCPDURL") + "/text()"));
    EXPECT_EQ(lines({"control/RenderingControl", "control/ConnectionManager", "control/AVTransport"}),
              xpath(d, service + el("controlURL") + "/text()"));
    EXPECT_EQ(lines({"event/RenderingControl", "event/ConnectionManager", "event/AVTransport"}),
              xpath(d, service + el("eventSubURL") + "/text()"));

    // Each service as the renderer serves it: its state variables in order (the evented ones
    // apart), its actions in order and every action's arguments in order.
    struct Service {
        const char* file;
        // The arguments of a service are one flat list across its actions. In the transport's
        // list, for example, Stop, Pause, Next and Previous each take just an InstanceID, which
        // gives four in a row before the InstanceID and Speed of Play.
        std::string variables, evented, actions, arguments;
    } services[] = {
        {"dmr_avts.xml",
         lines({"TransportState", "TransportStatus", "PlaybackStorageMedium", "RecordStorageMedium", "PossiblePlaybackStorageMedia",
                "PossibleRecordStorageMedia", "CurrentPlayMode", "TransportPlaySpeed", "X_DLNA_RelativeBytePosition",
                "X_DLNA_AbsoluteBytePosition", "X_DLNA_CurrentTrackSize", "RecordMediumWriteStatus", "CurrentRecordQualityMode",
                "PossibleRecordQualityModes", "NumberOfTracks", "CurrentTrack", "CurrentTrackDuration", "CurrentMediaDuration",
                "CurrentTrackMetaData", "CurrentTrackURI", "AVTransportURI", "AVTransportURIMetaData", "NextAVTransportURI",
                "NextAVTransportURIMetaData", "RelativeTimePosition", "AbsoluteTimePosition", "RelativeCounterPosition",
                "AbsoluteCounterPosition", "LastChange", "A_ARG_TYPE_SeekMode", "A_ARG_TYPE_SeekTarget", "A_ARG_TYPE_InstanceID",
                "CurrentTransportActions"}),
         lines({"LastChange"}),
         lines({"SetAVTransportURI", "GetMediaInfo", "GetTransportInfo", "GetPositionInfo", "GetDeviceCapabilities", "GetTransportSettings",
                "GetCurrentTransportActions", "Stop", "Pause", "Next", "Previous", "Play", "Seek", "X_DLNA_GetBytePositionInfo"}),
         lines({"InstanceID", "CurrentURI", "CurrentURIMetaData", "InstanceID", "NrTracks", "MediaDuration", "CurrentURI",
                "CurrentURIMetaData", "NextURI", "NextURIMetaData", "PlayMedium", "RecordMedium", "WriteStatus", "InstanceID",
                "CurrentTransportState", "CurrentTransportStatus", "CurrentSpeed", "InstanceID", "Track", "TrackDuration",
                "TrackMetaData", "TrackURI", "RelTime", "AbsTime", "RelCount", "AbsCount", "InstanceID", "PlayMedia", "RecMedia",
                "RecQualityModes", "InstanceID", "PlayMode", "RecQualityMode", "InstanceID", "Actions", "InstanceID", "InstanceID",
                "InstanceID", "InstanceID", "InstanceID", "Speed", "InstanceID", "Unit", "Target", "InstanceID", "TrackSize", "RelByte",
                "AbsByte"})},
        {"dmr_cms.xml",
         lines({"SourceProtocolInfo", "SinkProtocolInfo", "CurrentConnectionIDs", "A_ARG_TYPE_ConnectionStatus",
                "A_ARG_TYPE_ConnectionManager", "A_ARG_TYPE_Direction", "A_ARG_TYPE_ProtocolInfo", "A_ARG_TYPE_ConnectionID",
                "A_ARG_TYPE_AVTransportID", "A_ARG_TYPE_RcsID"}),
         lines({"SourceProtocolInfo", "SinkProtocolInfo", "CurrentConnectionIDs"}),
         lines({"GetProtocolInfo", "GetCurrentConnectionIDs", "GetCurrentConnectionInfo"}),
         lines({"Source", "Sink", "ConnectionIDs", "ConnectionID", "RcsID", "AVTransportID", "ProtocolInfo", "PeerConnectionManager",
                "PeerConnectionID", "Direction", "Status"})},
        {"dmr_rcs.xml",
         lines({"PresetNameList", "LastChange", "Mute", "Volume", "A_ARG_TYPE_Channel", "A_ARG_TYPE_InstanceID", "A_ARG_TYPE_PresetName"}),
         lines({"LastChange"}), lines({"ListPresets", "SelectPreset", "GetMute", "SetMute", "GetVolume", "SetVolume"}),
         lines({"InstanceID", "CurrentPresetNameList", "InstanceID", "PresetName", "InstanceID", "Channel", "CurrentMute", "InstanceID",
                "Channel", "DesiredMute", "InstanceID", "Channel", "CurrentVolume", "InstanceID", "Channel", "DesiredVolume"})},
    };
    for (const Service& s : services) {
        std::string f = dir + "/" + s.file;
        ASSERT_TRUE(run("/usr/bin/curl -sf -o '" + f + "' '" + host + "/" + s.file + "'")) << s.file;
        EXPECT_TRUE(run("/usr/bin/xmllint --noout '" + f + "'")) << s.file;
        std::string variable = "//" + el("stateVariable");
        EXPECT_EQ(s.variables, xpath(f, variable + "/" + el("name") + "/text()")) << s.file;
        // The same query as for the variables, narrowed to those marked for events, so a variable
        // that gains or loses the mark is noticed even if its name and place stay the same.
        EXPECT_EQ(s.evented, xpath(f, variable + "[@sendEvents='yes']/" + el("name") + "/text()")) << s.file;
        EXPECT_EQ(s.actions, xpath(f, "//" + el("action") + "/" + el("name") + "/text()")) << s.file;
        EXPECT_EQ(s.arguments, xpath(f, "//" + el("argument") + "/" + el("name") + "/text()")) << s.file;
        // The state table comes first, and every argument names a variable of it.
        EXPECT_EQ(lines({"serviceStateTable"}), xpath(f, "name(/" + el("scpd") + "/*[2])")) << s.file;
        // The comparison is true when some variable has the name, so the negation picks the
        // arguments that refer to a variable missing from the table. There must be 0 of them.
        EXPECT_EQ(lines({"0"}), xpath(f, "count(//" + el("relatedStateVariable") + "[not(. = " + variable + "/" + el("name") + ")])"))
            << s.file;
    }
    std::string volume = "//" + el("stateVariable") + "[" + el("name") + "='Volume']/";
    // The two paths are joined by a union, which is printed in document order: the data type, then
    // the smallest value, the largest and the step.
    EXPECT_EQ(lines({"ui2", "0", "100", "1"}),
              xpath(dir + "/dmr_rcs.xml", volume + el("dataType") + "/text() | " + volume + el("allowedValueRange") + "/*/text()"));
    std::string speed = "//" + el("stateVariable") + "[" + el("name") + "='TransportPlaySpeed']//" + el("allowedValue") + "/text()";
    // The order is part of the check: normal speed first, then the faster ones, then the same
    // steps backwards.
    EXPECT_EQ(lines({"1", "2", "4", "8", "16", "-2", "-4", "-8", "-16"}), xpath(dir + "/dmr_avts.xml", speed));
    stack.stopServer();
    any.reset();
}

}  // namespace

namespace {

// What the sanitizer runs look at: the UI thread browsing every server it sees, over and over,
// while minidlna goes and comes back twice and a control point drives the box's renderer.
TEST_F(DlnaStackPeers, BrowsingWhileAServerComesAndGoesAndTheRendererIsDriven) {
    ASSERT_TRUE(startStack());
    AccessDlnaStack& stack = static_cast<AccessDlnaStack&>(*any);
    TestVolume volume;
    stack.setUIControlTask(&volume);
    ASSERT_TRUE(stack.startServer(identity("Quolt busy renderer")));
    ASSERT_TRUE(waitUntil(60, [&] { return !serverNamed(stack, "QuoltTestMinidlna").isNull(); }));
    std::atomic<bool> done{false};
    // Both counters are written by the UI thread and read by this one. browses counts the attempts
    // and answered those whose root folder came back, so they drift apart while minidlna is away.
    std::atomic<int> browses{0}, answered{0};
    std::thread ui([&] {
        while (!done) {
            VectorOfIVRADlnaDevicePtr servers;
            stack.getMediaServers(servers);
            for (const IVRADlnaDevicePtr& server : servers) {
                VectorOfIVRADlnaMediaObjectPtr top, inside;
                ++browses;
                // A server can go between being listed and being browsed. That is expected here,
                // so the failed browse is passed over and the loop carries on.
                if (!server->browseRootDirectorySync(top)) continue;
                ++answered;
                for (const IVRADlnaMediaObjectPtr& o : top)
                    if (o->isDirectory()) o->browseDirectorySync(inside);
                IVRADlnaAsyncBrowsePtr async;
                // A browse that was cancelled cannot be cancelled again, so the second call must
                // answer false. If the browse had finished before the first cancel, there is
                // nothing to check.
                if (!top.empty() && top[0]->browseDirectoryAsync(async) && async->cancel()) EXPECT_FALSE(async->cancel());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // Filled by the second thread and read here after that thread is joined, so it needs no lock.
    std::string driven;
    std::thread point([&] { driven = controlPoint("renderer lo 'Quolt busy' 60"); });
    for (int round = 0; round < 2; ++round) {
        // (EXPECT: the threads below are joined whatever happens.)
        EXPECT_TRUE(stopMinidlna()) << minidlna.log();
        EXPECT_TRUE(waitUntil(60, [&] { return serverNamed(stack, "QuoltTestMinidlna").isNull(); })) << minidlna.log();
        // The ASSERT inside returns from startMinidlna alone and not from this test, so even a
        // failed start still reaches the joins below.
        startMinidlna();
        EXPECT_TRUE(waitUntil(120, [&] { return !serverNamed(stack, "QuoltTestMinidlna").isNull(); }));
    }
    // Taken after the server has come back for the second time. A higher count later shows that
    // the UI thread still gets answers after both absences.
    int before = answered.load();
    EXPECT_TRUE(waitUntil(120, [&] { return answered.load() > before; }));
    // The control point is waited for before the flag is set, so the UI thread keeps browsing for
    // as long as the renderer is being driven.
    point.join();
    done = true;
    // The thread uses the stack and the counters by reference, so it has to end before the stack
    // is stopped and destroyed.
    ui.join();
    EXPECT_GT(browses.load(), 0);
    EXPECT_NE(std::string::npos, driven.find("SetVolume 30: ok\n")) << driven;
    EXPECT_NE(std::string::npos, driven.find("Stop: ok\n")) << driven;
    stack.stopServer();
    stack.setUIControlTask(nullptr);
    any.reset();
}

// A control point asks for a server's description once per announcement; an answer that
// comes after the server said goodbye must not bring the server back.
TEST_F(DlnaStackPeers, AServerStaysGoneWhenADescriptionAskedForBeforeItsGoodbyeComesAfter) {
    // The peer is steered through this named pipe: the test writes one word per line, and the peer
    // reports in its log what it has done.
    const std::string fifo = root.path() + "/late.fifo";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    DlnaPeerProcess late;
    ASSERT_TRUE(late.start({"/usr/bin/python3", std::string(quoltBuildPath("QUOLT_DLNA_PEERS")) + "/late_description.py", "8311",
                            fifo, "120"},
                           root.path() + "/late.txt"));
    // Opened for reading too, so that the opening does not wait for the peer.
    int commands = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(commands, 0);
    // Sends a command and waits until the log confirms it, so the steps below happen strictly one
    // after the other. The whole log is searched, which works because no word is sent twice. A
    // short write counts as a failure.
    auto tell = [&](const std::string& word) {
        std::string line = word + "\n";
        return write(commands, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
               waitUntil(30, [&] { return late.log().find("done " + word) != std::string::npos; });
    };
    auto has = [&](const std::string& text) { return late.log().find(text) != std::string::npos; };
    ASSERT_TRUE(startStack());
    AccessDlnaStack& stack = static_cast<AccessDlnaStack&>(*any);
    // Both conditions are needed before the goodbye: the server must be listed, so that it can
    // disappear, and the request for its service's description must be waiting, so that there is
    // an answer to hold back.
    EXPECT_TRUE(waitUntil(60, [&] { return !serverNamed(stack, "QuoltTestLate").isNull() && has("request service"); })) << late.log();
    EXPECT_TRUE(tell("bye-device")) << late.log();
    // The server has to be off the list before the answer is let go. If it were listed again
    // afterwards, the late answer would be the cause.
    EXPECT_TRUE(waitUntil(60, [&] { return serverNamed(stack, "QuoltTestLate").isNull(); }));
    EXPECT_TRUE(tell("release")) << late.log();
    // (The control point may have given the request up at the goodbye: then nothing comes late.)
    EXPECT_TRUE(waitUntil(30, [&] { return has("answered service") || has("dropped service"); })) << late.log();
    EXPECT_TRUE(tell("bye-service")) << late.log();
    // Once the box lists a server announced after all that, it has read the late answer.
    EXPECT_TRUE(tell("marker")) << late.log();
    // That something does not happen cannot be waited for directly. The marker serves as a fence
    // in place of a fixed pause: once it is listed, the check below can be trusted to look late
    // enough.
    EXPECT_TRUE(waitUntil(60, [&] { return !serverNamed(stack, "QuoltTestMarker").isNull(); })) << late.log();
    EXPECT_TRUE(serverNamed(stack, "QuoltTestLate").isNull());
    close(commands);
    any.reset();
}

}  // namespace

