// The OIPF natives as the engine calls them: the broadcast family over a back end double behind an
// engine handle, channel and programme records over a broadcast client double, the capability
// natives before and after their capabilities are set, and the DRM agent's messages answered on
// the DRM processor's thread.
#include "tests/hbb_src/FakeHbbObjects.h"

#include "hbb_src/HbbDvbDRMMessageProcessor.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "ooif/DavedCapabilities.h"
#include "ooif/OoifNatives.h"
#include "ooif/OoifParental.h"
#include "platform/browser/media/Vozed.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ooifnativestest {

// A video/broadcast back end that keeps the stream event listeners it takes.
class Backend : public VozedVideoBroadcastBackend {
public:
    // Ids in the order they were added. Both removals below change this list, so a test can read
    // from it which object a native really reached.
    std::vector<int> listeners;
    // From here to the listener methods the overrides return constants. Apart from the play state,
    // which is set to 0, they leave their out parameters unwritten, so a test must not read a
    // count or pointer after them.
    int initBackend(const char*) override { return 1; }
    int release() override { return 1; }
    int setVideoWindow(int, int, int, int) override { return 1; }
    int setClipRect(int, int, int, int) override { return 0; }
    int setFullScreen(bool) override { return 1; }
    int setVisibility(bool) override { return 1; }
    int setVolume(double) override { return 1; }
    int nextChannel() override { return 1; }
    int previousChannel() override { return 1; }
    int stop() override { return 1; }
    int getComponents(AVComponent***) override { return 0; }
    int selectComponent(AVComponent*) override { return 0; }
    int unselectComponent(AVComponent*) override { return 0; }
    int getPlayState(int* s) override { return (*s = 0), 1; }
    int onListenerChanged() override { return 1; }
    int getCurrentChannel(void**) override { return 0; }
    int setChannel(void*, bool, const char*) override { return 0; }
    int bindToCurrentChannel() override { return 1; }
    int getPlaybackOffset(double*) override { return 2; }
    int getMaxOffset(double*) override { return 2; }
    int getPlaybackSpeeds(double**, int*) override { return 2; }
    int recordNow(double, char**) override { return 2; }
    int stopRecording() override { return 2; }
    int pause() override { return 2; }
    int resume() override { return 2; }
    int setPlaybackSpeed(double) override { return 2; }
    int setPosition(double, int) override { return 2; }
    int stopTimeShift() override { return 2; }
    int getRecordingState(int*) override { return 2; }
    int getPosition(double*) override { return 2; }
    int getPlaybackSpeed(double*) override { return 2; }
    int getProgrammes(int*, void***) override { return 0; }
    int createChannelObject3(double, const unsigned char*, int, double, void**) override { return 4; }
    int createChannelObject6(double, int, double, int, double, int, double, int, double, const char*, void**) override { return 1; }
    // Records just the id: the function and its pointer are dropped, so this double never fires an
    // event. An id added twice is kept twice. The 1 returned here reaches the engine as 0 from the
    // native, as the tests expect.
    int addStreamEventListener(const char*, const char*, int id, StreamEventListener, void*) override {
        listeners.push_back(id);
        return 1;
    }
    // Matches on the id alone and takes out its first entry, so {1, 2} without 2 becomes {1}. It
    // returns straight after the erase because the iterator is no longer valid then. An id that is
    // not in the list gives 0.
    int removeStreamEventListener(const char*, const char*, int id) override {
        for (auto it = listeners.begin(); it != listeners.end(); ++it)
            if (*it == id) return listeners.erase(it), 1;
        return 0;
    }
    int removeAllStreamEventListeners() override {
        listeners.clear();
        return 1;
    }
};

// Engine handle to back end. The map does not own the back ends: they are members of the fixture,
// which fills the map before each test and empties it afterwards.
std::map<void*, Backend*> g_handles;
// An unknown handle gives null, which the natives turn into the answer 4. The lookup uses find
// because operator[] would insert an empty entry for each handle asked about.
VozedVideoBroadcastBackend* resolve(void* handle) {
    auto it = g_handles.find(handle);
    return it == g_handles.end() ? nullptr : it->second;
}

// An empty body is enough: the tests need a function to register, and the back end double never
// calls it.
void listener(const char*, const char*, const char*, const char*, void*, int) {}

// Two broadcast objects, so that a test can tell whether a native reached the right one. The
// handles are the addresses of plain ints whose values play no part; it matters only that the
// addresses differ.
class OoifNativesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_handles = {{&handleA, &a}, {&handleB, &b}};
        vozed::setHandleResolver(resolve);
    }
    // The resolver goes before the map and the back ends it hands out. It is global, and left in
    // place it would outlive this fixture's a and b and give later tests pointers to destroyed
    // objects.
    void TearDown() override {
        vozed::setHandleResolver(nullptr);
        g_handles.clear();
        hbb::DeinitialiseAll();
    }
    // The address of unknown is never put in the map, so it stands for a handle without a back
    // end.
    int handleA = 0, handleB = 0, unknown = 0;
    Backend a, b;
};

// The single removal takes no object handle, just the address, event name and id, so the natives
// have to remember which object each id was added to. Ids 1 and 2 go to A and id 3 to B, all under
// the same address and name, which leaves the id as the one difference.
TEST_F(OoifNativesTest, StreamEventListenersAreRemovedThroughTheObjectTheyWereAddedTo) {
    EXPECT_EQ(4, native_BroadcastRemoveStreamEventListener("dvb://x", "a", 99)) << "never added";
    EXPECT_EQ(4, native_BroadcastAddStreamEventListener("dvb://x", "a", 1, listener, &unknown)) << "no back end";
    ASSERT_EQ(0, native_BroadcastAddStreamEventListener("dvb://x", "a", 1, listener, &handleA));
    ASSERT_EQ(0, native_BroadcastAddStreamEventListener("dvb://x", "a", 2, listener, &handleA));
    ASSERT_EQ(0, native_BroadcastAddStreamEventListener("dvb://x", "a", 3, listener, &handleB));
    // Id 2 alone goes, and A keeps {1}. That remaining entry is what the removal of all has to
    // clear next.
    EXPECT_EQ(0, native_BroadcastRemoveStreamEventListener("dvb://x", "a", 2));
    EXPECT_EQ(std::vector<int>{1}, a.listeners);
    EXPECT_EQ(0, native_BroadcastRemoveAllStreamEventListeners(&handleA));
    EXPECT_TRUE(a.listeners.empty());
    // One object's removal of all its listeners leaves the other's removable.
    EXPECT_EQ(0, native_BroadcastRemoveStreamEventListener("dvb://x", "a", 3));
    EXPECT_TRUE(b.listeners.empty());
    EXPECT_EQ(4, native_BroadcastRemoveStreamEventListener("dvb://x", "a", 1)) << "its pair went with the removal of all";
    // The handle resolves and the function was accepted above, so the 8 does not come from a bad
    // argument.
    EXPECT_EQ(8, native_BroadcastAddXMLStreamEventListener("dvb://x", "a", 4, listener, &handleA));
    EXPECT_EQ(8, native_ProgrammeCreate(nullptr));
    int count = 9;
    // A deliberately wrong non-null pointer, never to be dereferenced. With the count of 9 it
    // shows that the native resets both outputs even when it answers 4 for a null object.
    void** programmes = reinterpret_cast<void**>(&count);
    EXPECT_EQ(4, native_BroadcastGetProgrammes(nullptr, &count, &programmes));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, programmes);
}

TEST_F(OoifNativesTest, ProgrammeRecordsKeepTheirSizesAndUnsignedTimes) {
    // Zeroed, so the fields not set below start from a known state. The record is given to
    // native_ProgrammeReleaseHandle at the end, so the test has no free of its own.
    HBB_DVB_Program* p = static_cast<HBB_DVB_Program*>(std::calloc(1, sizeof(HBB_DVB_Program)));
    ASSERT_EQ(0, native_ProgrammeSetName(p, "A name of forty characters, far too long"));
    const char* name = nullptr;
    ASSERT_EQ(0, native_ProgrammeGetName(p, &name));
    // The name is cut to 15 characters, which with the closing zero fill 16 bytes. Setting too
    // long a name still answers 0, so a caller gets no sign of the cut.
    EXPECT_STREQ("A name of forty", name);
    // Times cross the interface as doubles but are kept as whole unsigned 32-bit numbers. 12.9
    // loses its fraction and reads 12, -5 is raised to 0, and 4294967295 is the largest that fits.
    // 3000000000 lies above 2147483647, so reading it back as a signed number would make it
    // negative.
    struct Case {
        double set;
        double read;
    } times[] = {{3000000000.0, 3000000000.0}, {12.9, 12}, {-5, 0}, {4294967295.0, 4294967295.0}};
    for (const Case& c : times) {
        // Both start at -1, which no case expects, so a getter that wrote nothing would be
        // noticed.
        double start = -1, duration = -1;
        ASSERT_EQ(0, native_ProgrammeSetStartTime(p, c.set));
        ASSERT_EQ(0, native_ProgrammeSetDuration(p, c.set));
        ASSERT_EQ(0, native_ProgrammeGetStartTime(p, &start));
        ASSERT_EQ(0, native_ProgrammeGetDuration(p, &duration));
        EXPECT_EQ(c.read, start) << c.set;
        EXPECT_EQ(c.read, duration) << c.set;
    }
    // A channel id is passed in and out as decimal text, although the record keeps it as a number.
    ASSERT_EQ(0, native_ProgrammeSetChannelID(p, "268440321"));
    const char* channel = nullptr;
    ASSERT_EQ(0, native_ProgrammeGetChannelID(p, &channel));
    EXPECT_STREQ("268440321", channel);
    // A null record answers 4 for getters and setters alike.
    EXPECT_EQ(4, native_ProgrammeGetName(nullptr, &name));
    EXPECT_EQ(4, native_ProgrammeSetDescription(nullptr, "x"));
    // No rating for the programme: an empty collection; a rating: one record of its own, freed
    // with the programme.
    int count = -1;
    void** ratings = nullptr;
    EXPECT_EQ(0, native_ProgrammeGetParentalRating(p, &count, &ratings));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, native_ProgrammeReleaseHandle(p));
    // Releasing null is a success, unlike reading or setting a field through null.
    EXPECT_EQ(0, native_ProgrammeReleaseHandle(nullptr));
}

class RatedClient : public hbbfake::FakeBroadcastClient {
public:
    // Programme 4 is the one with a rating. For the others the function returns false before
    // writing, so the caller's record stays as it was.
    bool getParentalRatingInfo(int programmeId, HBB_DVB_ParentalRating* rating) override {
        if (programmeId != 4) return false;
        std::strcpy(rating->name, "15");
        std::strcpy(rating->schemeName, "dvb-si");
        rating->value = 15;
        return true;
    }
    bool getChannelInfoById(int channelId, HBB_DVB_Channel* channel) override {
        if (channelId < 1 || channelId > 3) return false;
        // Channels 1 and 2 get types 0 and 1. Channel 3 gets 5, which lies outside the 0 to 2 the
        // test expects back, so that the native's mapping of larger types is exercised.
        channel->channelType = channelId == 3 ? 5 : channelId - 1;
        std::snprintf(channel->ccid, sizeof channel->ccid, "ccid:%d", channelId);
        std::strcpy(channel->name, "Quolt One");
        channel->originalNetworkId = 0x233a;
        channel->transportStreamId = 0x1001;
        channel->serviceId = 0x1041;
        return true;
    }
    int getChannelListSize() override { return 3; }
    // Indexes 0 to 2 give ids 1 to 3. There is no range check here, but an id made from an index
    // past the list is refused by getChannelInfoById.
    int getChannelIdByIndex(int index) override { return index + 1; }
};

TEST_F(OoifNativesTest, ChannelsAndAProgrammesRatingComeFromTheBroadcastClient) {
    RatedClient client;
    ASSERT_TRUE(hbb::InitialiseChannelInfo(&client));
    ASSERT_TRUE(hbb::InitialiseParentalControl(&client));
    int count = 0;
    void** channels = nullptr;
    ASSERT_EQ(0, native_ChannelConfigGetChannelList(&count, &channels));
    ASSERT_EQ(3, count);
    const int types[] = {0, 1, 2};  // type 5 is reported as 2
    for (int i = 0; i < count; ++i) {
        // Cleared for each channel, so that a field the native leaves unset cannot carry over from
        // the channel before.
        OOIF_ChannelData data = {};
        ASSERT_EQ(0, native_ChannelInitialize(channels[i], &data));
        EXPECT_EQ(types[i], data.channelType);
        EXPECT_EQ("ccid:" + std::to_string(i + 1), std::string(data.ccid));
        EXPECT_EQ(1, data.idType);
        // Numbers reach the engine as doubles: 0x1041 arrives as 4161.0.
        EXPECT_EQ(double(0x1041), data.sid);
        EXPECT_STREQ("Quolt One", data.name);
        // The strings belong to the caller and are freed for each channel. The list from
        // native_ChannelConfigGetChannelList is a separate allocation and is freed once, after the
        // loop.
        std::free(data.ccid);
        std::free(data.name);
        std::free(data.second);
    }
    std::free(channels);
    OOIF_ChannelData none = {};
    // A channel handle is the channel's id cast to a pointer, not an address. 9 is outside the
    // client's 1 to 3, so the lookup fails and the native answers 4.
    EXPECT_EQ(4, native_ChannelInitialize(reinterpret_cast<void*>(intptr_t(9)), &none));

    HBB_DVB_Program* p = static_cast<HBB_DVB_Program*>(std::calloc(1, sizeof(HBB_DVB_Program)));
    p->programmeId = 4;
    void** ratings = nullptr;
    ASSERT_EQ(0, native_ProgrammeGetParentalRating(p, &count, &ratings));
    ASSERT_EQ(1, count);
    const HBB_DVB_ParentalRating* rating = static_cast<const HBB_DVB_ParentalRating*>(ratings[0]);
    EXPECT_STREQ("dvb-si", rating->schemeName) << "a rating record, not the programme's id";
    EXPECT_EQ(15, rating->value);
    // This frees the array alone. The record it points to goes with the programme on the next
    // line, so the rating has to be read before that release.
    std::free(ratings);
    EXPECT_EQ(0, native_ProgrammeReleaseHandle(p));
}

TEST_F(OoifNativesTest, CapabilityNativesAnswerFourUntilTheCapabilitiesAreSet) {
    // The starting values are ones the natives would not produce, so the checks below show that a
    // failing capability native leaves its output alone. This differs from
    // native_BroadcastGetProgrammes, which resets its outputs on failure.
    int has = 7;
    const char* xml = "untouched";
    double decodes = -1;
    EXPECT_EQ(4, native_CapabilityHasCapability("+DVB_T", &has));
    EXPECT_EQ(4, native_CapabilityGetXmlCapabilities(&xml));
    EXPECT_EQ(4, native_CapabilityGetExtraSDVideoDecodes(&decodes));
    EXPECT_EQ(7, has);
    EXPECT_STREQ("untouched", xml);
    EXPECT_EQ(-1, decodes);
    DavedCapabilities capabilities;
    InitialiseDavedCapabilitiesHandler(&capabilities);
    EXPECT_EQ(0, native_CapabilityHasCapability("+DVB_T", &has));
    EXPECT_EQ(1, has);
    EXPECT_EQ(0, native_CapabilityGetXmlCapabilities(&xml));
    EXPECT_NE(nullptr, std::strstr(xml, "<profilelist>"));
    // Unregistered here, while the local object still exists, so that a later test again starts
    // without capabilities.
    InitialiseDavedCapabilitiesHandler(nullptr);
    hbbfake::FakeBroadcastClient client;
    ASSERT_TRUE(hbb::InitialiseConfiguration(&client));
    const char* language = nullptr;
    // The setter answers 0 but has no effect on what is read: after "fra" the getter still gives
    // the client's "eng".
    EXPECT_EQ(0, native_ConfigSetPrefferedAudioLangue("fra"));
    EXPECT_EQ(0, native_ConfigGetPreferredAudioLanguage(&language));
    EXPECT_STREQ("eng", language) << "the receiver's own preference";
}

// DRM results as the engine's listener hears them (on the processor's thread).
struct Heard {
    // Guards results, which the processor's thread appends to while the test clears and compares
    // it.
    std::mutex mutex;
    std::vector<std::string> results;  // "<agent index> <id> <message> <code>"
    // Filled when the agents are created, before any message is sent for them, and used to turn an
    // agent pointer into its index.
    void* agents[2] = {nullptr, nullptr};
};
// Global because native_DrmAgentSetListener takes a bare function, with no pointer through which
// the test could pass its own state.
Heard g_heard;

// Turns a result into one line of text while the call lasts, so nothing has to keep the
// information pointer afterwards. Agent 1, id 7 and code 3 with event 0 give "1 7 DEFAULT MESSAGE
// 3 0". An agent that is neither of the two shows as -1 and fails the comparison.
void drmHeard(int event, void* information, void* agent, void*) {
    const OOIF_DrmMessageResult* r = static_cast<const OOIF_DrmMessageResult*>(information);
    std::lock_guard<std::mutex> lock(g_heard.mutex);
    g_heard.results.push_back(std::to_string(agent == g_heard.agents[0] ? 0 : agent == g_heard.agents[1] ? 1 : -1) + " " +
                              r->messageId + " " + r->resultMessage + " " + std::to_string(int(r->resultCode)) + " " +
                              std::to_string(event));
}

TEST_F(OoifNativesTest, DrmMessagesAreAnsweredInOrderWithTheirIdsToTheirAgents) {
    {
        std::lock_guard<std::mutex> lock(g_heard.mutex);
        g_heard.results.clear();
    }
    ASSERT_EQ(0, native_DrmAgentCreate(&g_heard.agents[0], 1, nullptr));
    ASSERT_EQ(0, native_DrmAgentCreate(&g_heard.agents[1], 2, "http://host/"));
    HbbDvbDRMMessageProcessor* processor = HbbDvbDRMMessageProcessor::getInstance();
    ASSERT_NE(nullptr, processor);
    // Without a listener the result is dropped.
    char* id = nullptr;
    ASSERT_EQ(0, native_DrmAgentSendDRMMessage(g_heard.agents[0], "x", "y", "urn:dvb:casystemid:6304", &id));
    // The processor is shared by the whole process, so its ids may already have advanced. The test
    // takes its base from the id it receives rather than assuming 1.
    const unsigned first = unsigned(std::strtoul(id, nullptr, 10));
    std::free(id);
    // The wait has to come before the listener is set. If this message were still pending then,
    // its result could reach drmHeard and add a line that is not expected.
    ASSERT_TRUE(testsupport::waitFor([&] { return processor->answered() >= first; }));
    ASSERT_EQ(0, native_DrmAgentSetListener(drmHeard));
    // The code depends on message type and system together. The hexbinary type gives 2 with system
    // 6304 and hdplusCA_SC gives 2 with 6211, but hdplusCA_SC with 6304 gives 3, as does
    // text/plain with 6211. System 1234 gives 5 even with a type that 6304 takes.
    struct Case {
        int agent;
        const char* type;
        const char* system;
        int code;
    } cases[] = {
        {0, "application/vnd.oipf.cspg-hexbinary", "urn:dvb:casystemid:6304", 2},
        {1, "hdplusCA_SC", "urn:dvb:casystemid:6211", 2},
        {1, "text/plain", "urn:dvb:casystemid:6211", 3},
        {0, "hdplusCA_SC", "urn:dvb:casystemid:6304", 3},
        {1, "application/vnd.oipf.cspg-hexbinary", "urn:dvb:casystemid:1234", 5},
    };
    std::vector<std::string> expected;
    unsigned next = first + 1;
    for (const Case& c : cases) {
        ASSERT_EQ(0, native_DrmAgentSendDRMMessage(g_heard.agents[c.agent], c.type, "00AF", c.system, &id));
        EXPECT_EQ(std::to_string(next), std::string(id)) << "each message the next id, given before its answer";
        // Each send allocates a new id string for the caller, so it is freed before the next send
        // overwrites the pointer.
        std::free(id);
        // With first at 1, the first case expects "0 2 DEFAULT MESSAGE 2 0". The closing 0 is the
        // event number.
        expected.push_back(std::to_string(c.agent) + " " + std::to_string(next) + " DEFAULT MESSAGE " + std::to_string(c.code) + " 0");
        ++next;
    }
    // After the loop next is one past the last id sent. With first at 1 the five cases use ids 2
    // to 6, next is 7, and the wait is for 6.
    ASSERT_TRUE(testsupport::waitFor([&] { return processor->answered() >= next - 1; }));
    native_DrmAgentSetListener(nullptr);
    {
        std::lock_guard<std::mutex> lock(g_heard.mutex);
        // Comparing whole vectors checks the order of the answers as well as their content, and
        // also that there are no extra ones.
        EXPECT_EQ(expected, g_heard.results);
    }
    OOIF_DrmControlInfo info = {};
    // A null source still succeeds and fills the structure with default text. The six strings are
    // separate allocations that the caller frees.
    EXPECT_EQ(0, native_DRMControlInfoInitialize(nullptr, &info));
    EXPECT_STREQ("Dummy DRM Type", info.drmType);
    for (char* t : {info.drmType, info.contentId, info.rightsIssuerUri, info.silentRightsUri, info.previewRightsUri, info.privateData})
        std::free(t);
    // Released after the last answer has come, because results refer to their agent by pointer.
    EXPECT_EQ(0, native_DrmAgentReleaseHandle(g_heard.agents[0]));
    EXPECT_EQ(0, native_DrmAgentReleaseHandle(g_heard.agents[1]));
}

// A processor whose thread is not running takes no message: id 0, and the refused messages use
// up no id, so the first message it takes once started is answered as 1.
TEST(DrmMessageProcessor, AMessageNotQueuedGetsNoIdAndTakesNone) {
    // An instance of its own rather than the shared one, so that its ids are known to start from
    // the beginning.
    HbbDvbDRMMessageProcessor processor;
    EXPECT_EQ(0u, processor.sendMessage(nullptr, "text/plain", "x", HbbDvbDRMMessageProcessor::DRM_SYSTEM_6304));
    EXPECT_EQ(0u, processor.sendMessage(nullptr, "text/plain", "x", HbbDvbDRMMessageProcessor::DRM_SYSTEM_6304));
    ASSERT_TRUE(processor.initialise());
    EXPECT_EQ(1u, processor.sendMessage(nullptr, "text/plain", "x", HbbDvbDRMMessageProcessor::DRM_SYSTEM_6304));
    EXPECT_TRUE(testsupport::waitFor([&] { return processor.answered() == 1; }));
}

}  // namespace ooifnativestest

namespace ooifparentaltest {

class SchemesClient : public hbbfake::FakeBroadcastClient {
public:
    HBB_DVB_ParentalRating thresholds[2];
    // Both the count and the bounds of the lookups below follow this number, so setting it to 0
    // makes the client look as if it had no schemes.
    int schemes = 2;
    SchemesClient() {
        std::memset(thresholds, 0, sizeof thresholds);
        // The first scheme's name stays empty from the memset, so a rating name has to be made
        // from its value. The second has the name "PG", which is to be kept whatever the value.
        std::strcpy(thresholds[0].schemeName, "dvb-si");
        std::strcpy(thresholds[1].schemeName, "urn:quolt:test-scheme");
        std::strcpy(thresholds[1].name, "PG");
    }
    int getNumParentalRatingSchemes() override { return schemes; }
    const char* getParentalRatingSchemeNameByIndex(int i) override {
        return i >= 0 && i < schemes ? thresholds[i].schemeName : nullptr;
    }
    // Hands out a pointer into this client, not a copy, so it is good for as long as the client
    // lives.
    bool getParentalRatingSchemeThresholdByIndex(int i, HBB_DVB_ParentalRating** t) override {
        if (i < 0 || i >= schemes) return false;
        *t = &thresholds[i];
        return true;
    }
    int getParentalRatingSchemeIndexByName(const char* name) override {
        for (int i = 0; i < schemes; ++i)
            if (name && std::strcmp(name, thresholds[i].schemeName) == 0) return i;
        return -1;
    }
    // Notes each question, so a test can check which scheme and rating number the native made out
    // of the text. Rating 7 is the one known, as 70.
    int getParentalRatingIdByIndex(int scheme, int rating) override {
        asked.emplace_back(scheme, rating);
        return rating == 7 ? 70 : -1;
    }
    std::vector<std::pair<int, int>> asked;
};

class Pin : public AnyOoifParentalPin {
public:
    bool isParentalPin(const char* pin) override { return std::strcmp(pin, "1357") == 0; }
};

uint64_t g_now = 0;
// Time moves only when a test changes g_now, so lock periods can be tested to the exact unit
// without waiting.
uint64_t now() { return g_now; }

class OoifParentalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hbb::InitialiseParentalControl(&client));
        ASSERT_TRUE(hbb::InitialiseEitInfo(&client));
        ooif::setParentalPin(&pin);
        g_now = 1000000;
        ooif::setParentalClockForTest(now);
    }
    void TearDown() override {
        // The clock, PIN and client registered in SetUp are taken back here, while the fixture's
        // members they refer to still exist.
        ooif::setParentalClockForTest(nullptr);
        ooif::setParentalPin(nullptr);
        hbb::DeinitialiseAll();
    }
    SchemesClient client;
    Pin pin;
};

TEST_F(OoifParentalTest, ThresholdsAreNormalisedAndRatingsFoundByTheirIdentifiers) {
    // A value of 255 reads back as 0 with the name "0", and 12 and 15 are kept. In the first
    // scheme the name is the value in digits; in the second, value 12 still reads "PG".
    struct Case {
        int scheme;
        int value;
        int readValue;
        const char* name;
    } cases[] = {{0, 255, 0, "0"}, {0, 12, 12, "12"}, {0, 15, 15, "15"}, {1, 12, 12, "PG"}};
    for (const Case& c : cases) {
        client.thresholds[c.scheme].value = c.value;
        void* threshold = nullptr;
        // A scheme handle is the scheme's index cast to a pointer. Scheme 0 is therefore a null
        // pointer, and null must not be refused here as an invalid handle.
        ASSERT_EQ(0, native_ParentalRatingSchemeGetThreshold(reinterpret_cast<void*>(intptr_t(c.scheme)), &threshold));
        const char* name = nullptr;
        double value = -1;
        ASSERT_EQ(0, native_ParentalRatingGetName(threshold, &name));
        ASSERT_EQ(0, native_ParentalRatingGetValue(threshold, &value));
        EXPECT_STREQ(c.name, name) << c.scheme << " " << c.value;
        EXPECT_EQ(c.readValue, value);
    }
    double index = -1;
    // Null again means scheme 0. The 7 is taken from the text after "parental_rating:" and the
    // client answers 70, with (0, 7) as the single question it was asked.
    EXPECT_EQ(0, native_ParentalRatingSchemeIndexOf(nullptr, "parental_rating:7", &index));
    EXPECT_EQ(70, index);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 7}}), client.asked);
    EXPECT_EQ(4, native_ParentalRatingSchemeIndexOf(nullptr, "rating:7", &index));
    EXPECT_EQ(4, native_ParentalRatingSchemeIndexOf(nullptr, nullptr, &index));
    void* scheme = nullptr;
    // The name "undefined" has an answer of its own, 2, distinct from the 4 for a name no scheme
    // has.
    EXPECT_EQ(2, native_PRSCollectionGetParentalRatingScheme("undefined", &scheme));
    EXPECT_EQ(0, native_PRSCollectionGetParentalRatingScheme("urn:quolt:test-scheme", &scheme));
    EXPECT_EQ(1, int(intptr_t(scheme)));
    EXPECT_EQ(4, native_PRSCollectionGetParentalRatingScheme("none", &scheme));
    client.schemes = 0;
    int count = -1;
    void** all = nullptr;
    // Having no schemes is a success with a count of 0, not a failure.
    ASSERT_EQ(0, native_ParentalControlGetParentalRatingSchemes(&count, &all));
    EXPECT_EQ(0, count);
    std::free(all);
}

TEST_F(OoifParentalTest, OnlyTheReceiversPinUnlocksAndThreeWrongOnesLockTheMinute) {
    double r = -1;
    // Times are offsets from 1000000. The right PIN at 2000 clears the two misses before it, so
    // the count begins again at 3000. The third miss at 5000 locks, and the lock ends 60000 after
    // the first of the three, not the last: 62999 is still refused and 63000 is accepted.
    struct Step {
        uint64_t at;
        const char* pin;
        int answer;
    } steps[] = {
        {0, "1357", 0},      {0, "0000", 1},     {1000, "1111", 1}, {2000, "1357", 0},  // the right one clears the count
        {3000, "1", 1},      {4000, "2", 1},     {5000, "3", 1},    {6000, "1357", 2},  // locked, even for the right one
        {62999, "1357", 2},  {63000, "1357", 0},
    };
    for (const Step& s : steps) {
        g_now = 1000000 + s.at;
        // The native answers 0 even for a wrong PIN. The verdict is in r: 0 for right, 1 for
        // wrong, 2 for locked.
        ASSERT_EQ(0, native_ConfigVerifyParentalControlPIN(s.pin, &r));
        EXPECT_EQ(s.answer, int(r)) << s.at << " " << s.pin;
    }
    ASSERT_EQ(0, native_ConfigUnlockWithParentalControlPIN("1357", nullptr, nullptr, nullptr, &r));
    EXPECT_EQ(0, int(r));
    ASSERT_EQ(0, native_ConfigSetParentalControlPIN("1357", "0000", &r));
    EXPECT_EQ(1, int(r)) << "pages never change the PIN";
    // Checks that the refused change left the old PIN in force.
    ASSERT_EQ(0, native_ConfigVerifyParentalControlPIN("1357", &r));
    EXPECT_EQ(0, int(r));
    ooif::setParentalPin(nullptr);
    ASSERT_EQ(0, native_ConfigVerifyParentalControlPIN("1357", &r));
    EXPECT_EQ(1, int(r)) << "no PIN known: none is right";
}

}  // namespace ooifparentaltest

namespace ooifdownloadtest {

TEST(OoifDownloadsAndRecordings, NothingIsRegisteredOrRecordedAndTheListsAreEmpty) {
    // The outputs in this test start as something other than null, so the null checks show that a
    // refusal with 8 also clears them.
    const char* id = "x";
    EXPECT_EQ(8, native_DownloadRegisterDownload("item", "now", nullptr, nullptr, &id));
    EXPECT_EQ(nullptr, id);
    EXPECT_EQ(8, native_DownloadRegisterDownloadURL("http://x/", "video/mp4", "now", nullptr, nullptr, &id));
    void* recording = reinterpret_cast<void*>(1);
    EXPECT_EQ(8, native_SchedulerRecord(nullptr, nullptr, nullptr, &recording));
    EXPECT_EQ(nullptr, recording);
    recording = reinterpret_cast<void*>(1);
    EXPECT_EQ(8, native_SchedulerRecordAt(0, 60, 0, 1, nullptr, nullptr, nullptr, nullptr, &recording));
    EXPECT_EQ(nullptr, recording);
    // The three operations share a signature and are checked alike: the call answers 0, but done
    // goes from 1 to 0, so the caller learns that nothing was carried out.
    int (*ops[])(void*, int*) = {native_DownloadPause, native_DownloadResume, native_DownloadRemove};
    for (auto op : ops) {
        int done = 1;
        EXPECT_EQ(0, op(reinterpret_cast<void*>(11), &done));
        EXPECT_EQ(0, done);
    }
    int count = 5;
    void** list = nullptr;
    EXPECT_EQ(0, native_DownloadGetDownloads("Dummy Identifier", nullptr, nullptr, &count, &list));
    EXPECT_EQ(0, count);
    // Set back to 5 before each query, as the 0 left by the previous one would let a native that
    // wrote nothing pass.
    count = 5;
    EXPECT_EQ(0, native_DownloadGetDownloads(nullptr, nullptr, nullptr, &count, &list));
    EXPECT_EQ(0, count);
    count = 5;
    EXPECT_EQ(0, native_SchedulerGetRecordings(&count, &list));
    EXPECT_EQ(0, count);
    count = 5;
    EXPECT_EQ(0, native_SchedulerGetScheduledRecordings(nullptr, &count, &list));
    EXPECT_EQ(0, count);
    // A handle a page invents still gets the placeholder answers.
    double padding = 0;
    EXPECT_EQ(0, native_PVRGetStartPadding(reinterpret_cast<void*>(7), &padding));
    EXPECT_EQ(70, padding);
    EXPECT_EQ(0, native_DownloadGetTotalSize(reinterpret_cast<void*>(21), &padding));
    EXPECT_EQ(42, padding);
    EXPECT_EQ(0, native_PVRGetParentalRatings(nullptr, &count, &list));
    ASSERT_EQ(3, count);
    // The entries are plain numbers cast to pointers and must not be dereferenced. The array
    // itself is the caller's to free.
    EXPECT_EQ(555u, uintptr_t(list[1]));
    std::free(list);
}

}  // namespace ooifdownloadtest
