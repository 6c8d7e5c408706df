// The box's renderer without the network: its description texts, its UDN and default name,
// renderer sessions and requests, the volume control and the network interfaces the kit hears.
#include "dlna/AccessDlnaPlaybackPeer.h"
#include "dlna/AccessDlnaStack.h"
#include "dlna/AccessDlnaVolumePeer.h"
#include "dlna/AccessIpInterfaceManager.h"
#include "dlna/DlnaEventManager.h"
#include "dlna/DlnaPeers.h"
#include "dlna/DlnaRendererDescription.h"
#include "ivra/AnyDlnaPlaybackInformation.h"
#include "ivra/AnyDlnaVolumeControl.h"
#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/IPParams.h"
#include "ivra/publishers/DlnaPublisher.h"

#include "tests/dlna/DlnaTestDoubles.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

namespace {


// Keeps the requests in order of arrival and answers none of them, so a test decides when, and how
// often, a request is answered.
class RecordingListener : public AnyDlnaListener {
public:
    void dmrRequest(const IVRADlnaDmrRequestPtr& request) override { requests.push_back(request); }
    void dlnaDeviceDetected() override {}
    void dlnaDeviceRemoved() override {}
    void dlnaBrowseComplete(IVRADlnaAsyncBrowsePtr&) override {}
    std::vector<IVRADlnaDmrRequestPtr> requests;
};

// Stands in for the kit's side of a player: the callback gets this object back as userData and
// notes the event numbers in order.
struct KitEvents {
    std::vector<int> events;
    static int record(int event, void* userData, void* parameters) {
        KitEvents* self = static_cast<KitEvents*>(userData);
        self->events.push_back(event);
        // The parameters are read as an array of pointers whose fourth entry is the address of the
        // item as C text. It must not be null, since a std::string is assigned from it.
        self->lastUri = static_cast<const char*>(static_cast<void* const*>(parameters)[3]);
        return 0;
    }
    std::string lastUri;
};

class DlnaRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player is allocated from the manager, so the manager has to be initialised first.
        // The ASSERT ends the set-up before a player is made from one that failed.
        ASSERT_TRUE(manager.initialise());
        publisher.registerListener(&listener);
        player = dlnaPlayerAllocPeer(&manager, nullptr, &KitEvents::record, &kit);
    }
    void TearDown() override {
        // The recorded requests hold references to their sessions, so they are let go before the
        // player those sessions were opened on is freed.
        listener.requests.clear();
        dlnaPlayerFreePeer(player);
    }

    DlnaPublisher publisher;
    NoIpSettings ipSettings;
    // The order of these members matters: the stack is built from the publisher and the settings
    // above it, and the manager from the stack. Destruction runs the other way round, so none
    // outlives what it was given.
    AccessDlnaStack stack{publisher, ipSettings};
    DlnaEventManager manager{&stack};
    RecordingListener listener;
    KitEvents kit;
    void* player = nullptr;
};

TEST_F(DlnaRendererTest, OpensSessionsOnlyForAKnownKindOfItem) {
    // Bit 1 stands for a picture, 2 for audio and 4 for video. 9 is 8 + 1 and opens as a picture,
    // while 8 alone names no kind. 0x21 carries the picture bit too, yet is refused because of
    // 0x20. The refused rows leave the three kinds at false, and the loop does not read them.
    struct Case {
        int flags;
        bool opened;
        bool image, audio, video;
    } cases[] = {{9, true, true, false, false}, {2, true, false, true, false}, {0x44, true, false, false, true},
                 {0x18, false}, {8, false}, {0x21, false}, {0, false}};
    for (const Case& c : cases) {
        // Starts at 7 so that the 0 checked below proves the call wrote it, also when it opened
        // nothing.
        int outFlags = 7;
        void* handle = dlnaPlayerOpenPeer(player, "http://10.0.0.1/a", "image/jpeg", "http-get:*:image/jpeg:*", "A", c.flags, &outFlags);
        EXPECT_EQ(0, outFlags);
        EXPECT_EQ(c.opened, handle != nullptr) << c.flags;
        // A refused item leaves no handle to close and no request of its own; back() would give
        // the request of an earlier case.
        if (handle == nullptr) continue;
        ASSERT_FALSE(listener.requests.empty());
        const IVRADlnaDmrRequestPtr& open = listener.requests.back();
        EXPECT_EQ(IVRADlnaDmrRequest::PLAY_ITEM, open->getType());
        EXPECT_EQ(c.image, open->session()->isImage());
        EXPECT_EQ(c.audio, open->session()->isAudio());
        EXPECT_EQ(c.video, open->session()->isVideo());
        EXPECT_EQ(UString("http://10.0.0.1/a"), open->session()->getUrl());
        EXPECT_EQ(UString("A"), open->session()->getTitle());
        dlnaPlayerClosePeer(handle);
    }
}

TEST_F(DlnaRendererTest, CommandsBecomeRequestsWhoseFirstAnswerReachesTheKit) {
    void* handle = dlnaPlayerOpenPeer(player, "http://10.0.0.1/v.ts", "video/mpeg", "", "V", 4, nullptr);
    ASSERT_NE(nullptr, handle);
    // -2 says that the command was published and its outcome will follow as an event. The two
    // seeks answer 0 at once, yet they too send an event when their request is answered.
    EXPECT_EQ(-2, dlnaPlayerPlayPeer(handle));
    EXPECT_EQ(-2, dlnaPlayerPausePeer(handle));
    EXPECT_EQ(-2, dlnaPlayerPlayPeer(handle));
    EXPECT_EQ(-2, dlnaPlayerRewindPeer(handle, 4));
    EXPECT_EQ(-2, dlnaPlayerFastForwardPeer(handle, 1));
    EXPECT_EQ(-2, dlnaPlayerFastForwardPeer(handle, 8));
    EXPECT_EQ(0, dlnaPlayerSeekTimePeer(handle, 95));
    // The position lies above 32 bits on purpose: 2^32 + 7 must arrive as the high word 1 and the
    // low word 7.
    EXPECT_EQ(0, dlnaPlayerSeekBytesPeer(handle, (uint64_t(1) << 32) + 7));
    EXPECT_EQ(-2, dlnaPlayerStopPeer(handle));
    // Slow motion is refused without a request, so the opening and the nine commands before this
    // one make the ten requests counted next.
    EXPECT_EQ(-1, dlnaPlayerSlowForwardPeer(handle, 2));
    ASSERT_EQ(10u, listener.requests.size());
    // Speeds are in thousandths, negative for backwards: rewinding at 4 gives -4000 and fast
    // forward at 8 gives 8000. Pause is the play-speed request, type 2, with speed 0. Fast forward
    // at 1 is ordinary play, so it brings event 2 and not the 10 of a faster speed.
    struct Expected {
        int type;
        int speed;
        int event;
    } expected[] = {{0, 0, 0}, {2, 1000, 2}, {2, 0, 3}, {2, 1000, 2}, {2, -4000, 11}, {2, 1000, 2}, {2, 8000, 10}, {3, 0, 15}, {4, 0, 16}, {1, 0, 4}};
    for (size_t i = 0; i < listener.requests.size(); ++i) {
        EXPECT_EQ(expected[i].type, listener.requests[i]->getType()) << i;
        EXPECT_EQ(expected[i].speed, listener.requests[i]->getSpeed()) << i;
        // Had the second answer got through as well, the kit would have heard twenty events
        // instead of the ten compared below.
        listener.requests[i]->reportSuccess();
        listener.requests[i]->reportFailed();  // only the first answer counts
    }
    EXPECT_EQ(95000, listener.requests[7]->getPositionMillis());
    EXPECT_EQ(1u, listener.requests[8]->getPositionBytes().high);
    EXPECT_EQ(7u, listener.requests[8]->getPositionBytes().low);
    std::vector<int> events;
    for (const Expected& e : expected) events.push_back(e.event);
    EXPECT_EQ(events, kit.events);
    EXPECT_EQ("http://10.0.0.1/v.ts", kit.lastUri);
    // After the kit closed the session a late answer sends nothing.
    EXPECT_EQ(-2, dlnaPlayerPlayPeer(handle));
    // The kept request holds its session alive after the kit has closed the handle. That is why
    // the session can still be asked below, where its callback answers -1 and sends nothing.
    IVRADlnaDmrRequestPtr late = listener.requests.back();
    dlnaPlayerClosePeer(handle);
    late->reportFailed();
    EXPECT_EQ(events, kit.events);
    EXPECT_EQ(-1, static_cast<AccessDlnaPlaybackPeer*>(late->session().get())->doCallback(2));
}

TEST_F(DlnaRendererTest, ASeekWhoseMillisecondsPassAnIntIsRefusedUnpublished) {
    void* handle = dlnaPlayerOpenPeer(player, "http://10.0.0.1/v.ts", "video/mpeg", "", "V", 4, nullptr);
    ASSERT_NE(nullptr, handle);
    // Opening published one request already, so the checks compare against this count and not
    // against zero. Of the values refused next, 4295000 seconds are 4295000000 ms, which in 32
    // bits would wrap to 32704, about half a minute into the film.
    const size_t opened = listener.requests.size();
    // A controller's target of hundreds of hours: its milliseconds would wrap to another place.
    for (int seconds : {-1, 2147484, 4295000, 2147483647}) EXPECT_EQ(-1, dlnaPlayerSeekTimePeer(handle, seconds)) << seconds;
    EXPECT_EQ(opened, listener.requests.size());
    // The largest whole second that fits: 2147483000 ms is below the int limit of 2147483647, and
    // one second more would pass it.
    EXPECT_EQ(0, dlnaPlayerSeekTimePeer(handle, 2147483));
    ASSERT_EQ(opened + 1, listener.requests.size());
    EXPECT_EQ(2147483000, listener.requests.back()->getPositionMillis());
    dlnaPlayerClosePeer(handle);
}

// A playback with fixed answers. The getters store the value and then return true through the
// comma operator, so the first part is the assignment and the second the result.
class FixedPlayback : public AnyDlnaPlaybackInformation {
public:
    bool getPosition(unsigned* p) override { return *p = 61000, true; }
    bool getDuration(unsigned* d) override { return *d = 120000, true; }
    bool getPositionInBytes(zidad_uint64s* p) override { return *p = zidad_uint64s{0, 10}, true; }
    bool getSizeInBytes(zidad_uint64s* s) override { return *s = zidad_uint64s{0, 100}, true; }
    bool getSupportedSeekModes(bool* t, bool* b) override { return *t = true, *b = true, true; }
};

TEST_F(DlnaRendererTest, PositionQueriesReadThePlaybackAndPicturesFallBackToZero) {
    void* picture = dlnaPlayerOpenPeer(player, "http://h/p.jpg", "image/jpeg", "", "P", 1, nullptr);
    void* video = dlnaPlayerOpenPeer(player, "http://h/v.mp4", "video/mp4", "", "V", 4, nullptr);
    // Starts at 5 so that the 0 read for the picture is known to have been written by the call.
    unsigned value = 5;
    EXPECT_EQ(0, dlnaPlayerGetDurationPeer(picture, &value));
    EXPECT_EQ(0u, value);
    EXPECT_EQ(0, dlnaPlayerGetTimePosPeer(picture, &value, nullptr));
    // Without a playback attached a video has no duration to give and the query fails, where the
    // picture above answered 0 with success.
    EXPECT_EQ(-1, dlnaPlayerGetDurationPeer(video, &value));
    int bits = 0;
    EXPECT_EQ(-1, dlnaPlayerGetSeekCapabilityPeer(video, &bits));
    FixedPlayback playback;
    // The video was opened last, so the newest request carries its session; the playback is
    // attached there and not to the picture.
    listener.requests.back()->session()->setPlaybackInformation(&playback);
    EXPECT_EQ(0, dlnaPlayerGetDurationPeer(video, &value));
    EXPECT_EQ(120000u, value);
    EXPECT_EQ(0, dlnaPlayerGetTimePosPeer(video, &value, nullptr));
    EXPECT_EQ(61000u, value);
    EXPECT_EQ(0, dlnaPlayerGetSeekCapabilityPeer(video, &bits));
    // Both ways of seeking are on, by time and by bytes, and they fill one bit apiece: 1 + 2 = 3.
    EXPECT_EQ(3, bits);
    // Seventeen speeds of two numbers each fill 34 places. Places 24 and 25 hold normal speed as
    // the pair 1 and 1, and the last speed starts at place 32 with 16. Room for 16 speeds is
    // refused; a null list asks for the count.
    int32_t speeds[34];
    EXPECT_EQ(-1, dlnaPlayerGetAllowedPlaySpeedPeer(player, speeds, 16));
    EXPECT_EQ(17, dlnaPlayerGetAllowedPlaySpeedPeer(player, speeds, 17));
    EXPECT_EQ(17, dlnaPlayerGetAllowedPlaySpeedPeer(player, nullptr, 0));
    EXPECT_EQ(-16, speeds[0]);
    EXPECT_EQ(1, speeds[24]);
    EXPECT_EQ(1, speeds[25]);
    EXPECT_EQ(16, speeds[32]);
    // The playback is a local object of this test, so the session lets go of it before it goes out
    // of scope.
    listener.requests.back()->session()->setPlaybackInformation(nullptr);
    dlnaPlayerClosePeer(picture);
    dlnaPlayerClosePeer(video);
}


// Counts the reports of a change in the int that was handed over as userData when the volume
// control was opened.
int countChange(void*, int, void* userData) {
    ++*static_cast<int*>(userData);
    return 0;
}

TEST_F(DlnaRendererTest, VolumeAndMuteReachTheControlTaskAndAValidChangeIsReported) {
    int changes = 0;
    void* volume = dlnaPlayerVolumeControlOpenPeer(&manager, &countChange, &changes);
    EXPECT_EQ(-1, dlnaPlayerGetVolumePeer(volume, 0));  // no control task yet
    EXPECT_EQ(-1, dlnaPlayerSetVolumePeer(volume, 0, 30));
    TestVolume task;
    stack.setUIControlTask(&task);
    EXPECT_EQ(40, dlnaPlayerGetVolumePeer(volume, 0));
    // The range ends at 100. A level above it is refused before it reaches the task, so the volume
    // stays at 40 and no change is reported.
    EXPECT_EQ(-1, dlnaPlayerSetVolumePeer(volume, 0, 101));
    EXPECT_EQ(40u, task.volume);
    EXPECT_EQ(0, changes);
    EXPECT_EQ(0, dlnaPlayerSetVolumePeer(volume, 0, 100));
    EXPECT_EQ(100u, task.volume);
    EXPECT_EQ(1, changes);
    EXPECT_EQ(0, dlnaPlayerSetMuteStatePeer(volume, 0, 1));
    EXPECT_EQ(1, dlnaPlayerGetMuteStatePeer(volume, 0));
    EXPECT_EQ(-1, dlnaPlayerSetMuteStatePeer(volume, 0, -1));
    EXPECT_EQ(0, dlnaPlayerSetMuteStatePeer(volume, 0, 0));
    EXPECT_EQ(0, dlnaPlayerGetMuteStatePeer(volume, 0));
    EXPECT_EQ(1, changes);  // mute changes are not reported
    // The level in decibels is answered with -3, a different code from the -1 that the refused
    // calls above give.
    EXPECT_EQ(-3, dlnaPlayerGetVolumeDBPeer(volume, 0));
    int count = 0;
    EXPECT_EQ(0, dlnaPlayerGetSupportedChannelsPeer(volume, &count, nullptr));
    EXPECT_EQ(1, count);
    dlnaPlayerVolumeControlClosePeer(volume);
    dlnaPlayerVolumeControlClosePeer(nullptr);
    // The task is local to this test while the stack belongs to the fixture and lives longer, so
    // the pointer is taken back here.
    stack.setUIControlTask(nullptr);
}

// Turns the records the kit is told about into short texts, so that a whole sequence of events can
// be compared at once. The event number decides which structure the untyped record is read as.
struct NetIfEvents {
    std::vector<std::string> seen;
    static int record(int event, void* userData, void* record) {
        NetIfEvents* self = static_cast<NetIfEvents*>(userData);
        char text[64];
        if (event == DLNA_NETIF_INTERFACE_ADDED || event == DLNA_NETIF_INTERFACE_REMOVED) {
            const dlna_interface_* i = static_cast<const dlna_interface_*>(record);
            std::snprintf(text, sizeof text, "%s %s %d", event == 0 ? "if+" : "if-", i->name, i->flags);
        } else {
            const dlna_prefix_* p = static_cast<const dlna_prefix_*>(record);
            // The address is read byte by byte as it lies in memory, in network order, so the
            // first byte is the first part of the dotted text whatever the byte order of the
            // machine.
            const uint8_t* b = reinterpret_cast<const uint8_t*>(&p->address);
            std::snprintf(text, sizeof text, "%s %u.%u.%u.%u/%u", event == 2 ? "ad+" : "ad-", b[0], b[1], b[2], b[3], p->prefixLength);
        }
        self->seen.push_back(text);
        return 0;
    }
};

IPParams settings(bool connected, const char* address, const char* mask) {
    IPParams p;
    p.status = connected ? 1 : 0;
    ZAZ_SocketInetAton(address, &p.ipAddress);
    p.subnetMask = ZAZ_SocketInetAddr(mask);
    return p;
}

TEST(DlnaInterfaces, TheKitHearsTheInterfacesThenEachChangeOfTheLease) {
    NetIfEvents events;
    NoIpSettings publisher;
    AccessIpInterfaceManager interfaces(nullptr, &NetIfEvents::record, &events, &publisher);
    if (!interfaces.initialise()) GTEST_SKIP() << "no eth0 to take the MAC address of";
    interfaces.start();
    // At the start the loopback comes with its address, while the LAN is announced without one and
    // with flags 0, as no lease has been heard of yet.
    EXPECT_EQ((std::vector<std::string>{"if+ Loopback 11", "if+ LAN 0", "ad+ 127.0.0.1/8"}), events.seen);
    // The steps build on one another. The flags of the LAN go from 0 to 3 with the first lease,
    // which the kit hears as a removal and a new interface. A new address on the same flags
    // replaces just the address, the old one first. A mask of zero counts as no lease and brings
    // the LAN back to 0, so the disconnection after it changes nothing.
    struct Step {
        IPParams params;
        std::vector<std::string> heard;
    } steps[] = {
        {settings(true, "192.168.1.20", "255.255.255.0"), {"if- LAN 0", "if+ LAN 3", "ad+ 192.168.1.20/24"}},
        {settings(true, "192.168.1.20", "255.255.255.0"), {}},
        {settings(true, "192.168.1.30", "255.255.0.0"), {"ad- 192.168.1.20/24", "ad+ 192.168.1.30/16"}},
        {settings(true, "192.168.1.30", "0.0.0.0"), {"ad- 192.168.1.30/16", "if- LAN 3", "if+ LAN 0"}},
        {settings(false, "10.0.0.5", "255.0.0.0"), {}},
    };
    for (Step& step : steps) {
        events.seen.clear();
        interfaces.ipSettingsUpdated(step.params);
        EXPECT_EQ(step.heard, events.seen) << step.params.described();
    }
    // The length runs down to the lowest set bit, and gaps are not looked for: 0xFF00FF01 has its
    // last bit set and gives 32, though just 17 of its bits are ones. A mask without ones has no
    // length and gives -1.
    EXPECT_EQ(24, AccessIpInterfaceManager::getNetmaskLength(0xFFFFFF00u));
    EXPECT_EQ(-1, AccessIpInterfaceManager::getNetmaskLength(0));
    EXPECT_EQ(32, AccessIpInterfaceManager::getNetmaskLength(0xFF00FF01u));
}

TEST(DlnaRendererIdentity, TheUdnAndTheDefaultNameFollowTheMacAddress) {
    const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    // The address goes in as the last twelve hex digits of the UDN, behind a fixed beginning.
    EXPECT_EQ(UString("uuid:518138e0-e6b0-11df-9492-001122334455"), AccessDlnaStack::udnFor(mac));
    // The six bytes read as one number are 73588229205. A length of 5 keeps the last five digits.
    // Length 0 gives the full width that 48 bits can need: 15 digits in base ten, 12 in base
    // sixteen. One character alone cannot write numbers, so the name is empty.
    EXPECT_EQ(UString("29205"), AccessDlnaStack::defaultDeviceName(mac, "0123456789", 5));
    EXPECT_EQ(UString("000073588229205"), AccessDlnaStack::defaultDeviceName(mac, "0123456789", 0));
    EXPECT_EQ(UString("001122334455"), AccessDlnaStack::defaultDeviceName(mac, "0123456789abcdef", 0));
    EXPECT_EQ(UString(), AccessDlnaStack::defaultDeviceName(mac, "0", 5));
}

TEST(DlnaRendererDescriptionTexts, AreWellFormedAndNameTheIdentityEscaped) {
    IVRADlnaDeviceIdentification id;
    // The name already contains the text of an entity. It must be escaped once more, to &amp;amp;,
    // or a reader would get back a bare ampersand instead of what was typed.
    id.friendlyName = "Tom & Jerry <&amp;>";
    id.manufacturer = "Quolt";
    id.modelName = "DMR";
    id.serialNumber = "42";
    std::string device = DlnaRendererDescription::deviceDescription(id, "uuid:518138e0-e6b0-11df-9492-001122334455");
    EXPECT_NE(std::string::npos, device.find("<friendlyName>Tom &amp; Jerry &lt;&amp;amp;&gt;</friendlyName>\n"));
    EXPECT_NE(std::string::npos, device.find("<serialNumber>42</serialNumber>\n<UDN>uuid:518138e0-e6b0-11df-9492-001122334455</UDN>\n"));
    // The identity gives no address for the manufacturer, and the element is then left out rather
    // than written empty.
    EXPECT_EQ(std::string::npos, device.find("manufacturerURL"));
    EXPECT_NE(std::string::npos, device.find("<root xmlns=\"urn:schemas-upnp-org:device-1-0\"\n      xmlns:dlna=\"urn:schemas-dlna-org:device-1-0\">"));
    EXPECT_LT(device.find("RenderingControl:1"), device.find("ConnectionManager:1"));
    EXPECT_LT(device.find("ConnectionManager:1"), device.find("AVTransport:1"));
    // A constant reference makes the entries of the list below pointers of one type; the address
    // of the non-const string would be of another, and the loop would not compile.
    const std::string& deviceText = device;
    for (const std::string* text : {&deviceText, &DlnaRendererDescription::transportDescription(),
                                    &DlnaRendererDescription::connectionManagerDescription(),
                                    &DlnaRendererDescription::renderingControlDescription(), &DlnaRendererDescription::sinkProtocolList()}) {
        // NONET keeps the parser from fetching anything over the network. A text that does not
        // parse gives null, which xmlFreeDoc accepts, so the loop goes on to the next text.
        xmlDocPtr doc = xmlReadMemory(text->data(), static_cast<int>(text->size()), nullptr, nullptr, XML_PARSE_NONET);
        EXPECT_NE(nullptr, doc) << *text;
        xmlFreeDoc(doc);
    }
    const std::string& transport = DlnaRendererDescription::transportDescription();
    EXPECT_NE(std::string::npos, transport.find("<stateVariable sendEvents=\"yes\">\n      <name>LastChange</name>"));
    EXPECT_NE(std::string::npos, transport.find("<name>X_DLNA_GetBytePositionInfo</name>"));
    const std::string& rendering = DlnaRendererDescription::renderingControlDescription();
    EXPECT_NE(std::string::npos, rendering.find("<minimum>0</minimum>\n        <maximum>100</maximum>\n        <step>1</step>"));
}

TEST(DlnaRendererDescriptionTexts, TheSinkListHasItsSixtyEntriesInOrder) {
    int count = 0;
    const char* const* entries = DlnaRendererDescription::sinkEntries(&count);
    // This has to be an ASSERT, since the checks below index up to 59.
    ASSERT_EQ(60, count);
    EXPECT_STREQ("http-get:*:audio/mp4:DLNA.ORG_PN=AAC_ISO_320", entries[0]);
    EXPECT_STREQ("http-get:*:audio/L16;rate=44100;channels=1:DLNA.ORG_PN=LPCM", entries[3]);
    EXPECT_STREQ("http-get:*:audio/L16;rate=32000;channels=2:DLNA.ORG_PN=LPCM_low", entries[20]);
    EXPECT_STREQ("http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_JP_T", entries[38]);
    EXPECT_STREQ("http-get:*:video/x-msvideo:DLNA.ORG_PN=PV_DIVX_DIVX", entries[59]);
    const std::string& list = DlnaRendererDescription::sinkProtocolList();
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        // The search continues from the place of the entry before, so an entry that is present but
        // stands earlier in the list is not found.
        at = list.find(std::string("<protocolInfo>") + entries[i] + "</protocolInfo>", at);
        ASSERT_NE(std::string::npos, at) << entries[i];
    }
}

}  // namespace
