// The HBB_DVB function set: the answers while its globals are unset, the one-time installation,
// the routing of the component functions by kind, the forwarding of section filters and PMT
// call-backs to the DSM-CC host, and the internet status call-back handed to the checker.
#include "FakeHbbObjects.h"

#include "hbb_src/HbbDvb.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "slx/dsmcc/AnyDiruHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class HbbDvbTest : public ::testing::Test {
protected:
    void TearDown() override {
        hbb::DeinitialiseAll();
        hbb::SetSectionHost(nullptr);
        HBB_DVB_DeregisterInternetStatus();
    }
};

TEST_F(HbbDvbTest, EveryFamilyAnswersItsUnsetValueBeforeStartUp) {
    HBB_DVB_MPHandle handle;
    HBB_DVB_Channel channel;
    HBB_AVComponentList list;
    HBB_AVComponent component{};
    HBB_DisplayWindow window{1, 2, 3, 4};
    struct Case {
        const char* name;
        std::function<long()> call;
        long unset;
    };
    const Case cases[] = {
        {"GetChannelListSize", [] { return long(HBB_DVB_GetChannelListSize()); }, -1},
        {"MPGetError", [&] { return long(HBB_DVB_MPGetError(&handle)); }, 1000},
        {"MPAllocateResources", [] { return long(HBB_DVB_MPAllocateResources(1, "", nullptr) != nullptr); }, 0},
        {"MPSetSource", [] { return long(HBB_DVB_MPSetSource("http://a/b.mp4")); }, 0},
        {"MPGetPosition", [&] { return long(HBB_DVB_MPGetPosition(&handle, nullptr)); }, 0},
        {"GetComponents", [&] { return long(HBB_DVB_GetComponents(1, nullptr, nullptr, 0, &list)); }, 0},
        {"UnselectComponent", [&] { return long(HBB_DVB_UnselectComponent(2, nullptr, nullptr, &component)); }, 0},
        {"SetVideoPosition", [&] { return long(HBB_DVB_SetVideoPosition(&window)); }, 0},
        {"GetVideoPosition.width", [] { return long(HBB_DVB_GetVideoPosition().width); }, 0},
        {"GetVideoAspectRatio", [] { return long(HBB_DVB_GetVideoAspectRatio()); }, -1},
        {"AllocateAvResources", [] { return long(HBB_DVB_AllocateAvResources()); }, 0},
        {"GetChannelIDByIndex", [] { return long(HBB_DVB_GetChannelIDByIndex(0)); }, -1},
        {"GetChannelInfoByID", [&] { return long(HBB_DVB_GetChannelInfoByID(1, &channel)); }, 0},
        {"GetCurrentChannel", [] { return long(HBB_DVB_GetCurrentChannel()); }, -1},
        {"CreateChannelByDescriptor", [] { return long(HBB_DVB_CreateChannelByDescriptor(nullptr, 1)); }, -1},
        {"GetSidByID", [] { return long(HBB_DVB_GetSidByID(1)); }, -1},
        {"SelectChannel", [] { return long(HBB_DVB_SelectChannel(HBB_DVB_NEXT_CHANNEL, -1)); }, 0},
        {"GetNumProgrammes", [] { return long(HBB_DVB_GetNumProgrammes(-1, 1, 0, 0)); }, -1},
        {"GetProgramIDByIndex", [] { return long(HBB_DVB_GetProgramIDByIndex(0)); }, -1},
        {"PreferredAudioLanguage", [] { return long(HBB_DVB_PreferredAudioLanguage() != nullptr); }, 0},
        {"GetCountryId", [] { return long(HBB_DVB_GetCountryId() != nullptr); }, 0},
        {"GetNumParentalRatingSchemes", [] { return long(HBB_DVB_GetNumParentalRatingSchemes()); }, -1},
        {"GetNumParentalRatings", [] { return long(HBB_DVB_GetNumParentalRatings(0)); }, -1},
        {"GetParentalRatingIDByIndex", [] { return long(HBB_DVB_GetParentalRatingIDByIndex(0, 0)); }, -1},
        {"IsBroadbandOperational", [] { return long(HBB_DVB_IsBroadbandOperational()); }, 0},
        {"RecordNow", [] { return long(HBB_DVB_RecordNow(-1, nullptr)); }, 0},
        {"Pause", [] { return long(HBB_DVB_Pause()); }, 0},
        {"GetMaxOffset", [] { return long(HBB_DVB_GetMaxOffset()); }, -1},
        {"GetRecordingState", [] { return long(HBB_DVB_GetRecordingState()); }, 0},
        {"DsmccMountCarousel", [] { return long(HBB_DVB_DsmccMountCarousel(1, 2, 3, 2, 0x65)); }, 0},
        {"DsmccFileOpen", [] { return long(HBB_DVB_DsmccFileOpen("/a", nullptr, nullptr) != nullptr); }, 0},
        {"DsmccStreamEventSubscribe",
         [] { return long(HBB_DVB_DsmccStreamEventSubscribe("e", [](void*, const char*, const unsigned char*, unsigned) {}, nullptr) != nullptr); },
         0},
        {"RequestFilter (no host)", [] { return long(HBB_DVB_RequestFilter(0, nullptr) != nullptr); }, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.unset, c.call()) << c.name;
    // Unchanged by the unset call.
    EXPECT_EQ(3, window.width);
}

TEST_F(HbbDvbTest, AGlobalIsSetOnceAndNotTakenOverByASecondProvider) {
    hbbfake::FakeBroadcastClient first;
    hbbfake::FakeBroadcastClient second;
    EXPECT_FALSE(hbb::InitialiseChannelInfo(nullptr));
    EXPECT_TRUE(hbb::InitialiseChannelInfo(&first));
    EXPECT_FALSE(hbb::InitialiseChannelInfo(&second));
    first.channels[7] = {0x233A, 0x1044, 0x1100};
    EXPECT_EQ(1, HBB_DVB_GetChannelListSize());
    EXPECT_TRUE(HBB_DVB_IsValidChannel(7));
    // Each family has its own global: selection is still unset.
    EXPECT_EQ(0, HBB_DVB_SelectChannel(HBB_DVB_NEXT_CHANNEL, -1));
    EXPECT_TRUE(hbb::InitialiseChannelSelection(&first));
    EXPECT_EQ(1, HBB_DVB_SelectChannel(HBB_DVB_NEXT_CHANNEL, -1));
    ASSERT_EQ(1u, first.selections.size());
    EXPECT_EQ(HBB_DVB_NEXT_CHANNEL, first.selections[0].first);
    hbb::DeinitialiseAll();
    EXPECT_EQ(-1, HBB_DVB_GetChannelListSize());
}

class FakeProxy : public AnyHbbMediaPlayerProxy {
public:
    int calls = 0;
    HBB_DVB_MPHandle* allocateResources(unsigned) override { return nullptr; }
    void deallocateResources(HBB_DVB_MPHandle*) override {}
    bool setSource(const char*) override { return false; }
    int play(HBB_DVB_MPHandle*, HBB_MediaPlayerStatusCallback, void*) override { return 0; }
    int stop(HBB_DVB_MPHandle*) override { return 0; }
    bool setPosition(HBB_DVB_MPHandle*, int) override { return false; }
    int getPosition(HBB_DVB_MPHandle*) override { return 0; }
    int getDuration(HBB_DVB_MPHandle*) override { return 0; }
    bool setPlaybackSpeed(HBB_DVB_MPHandle*, int) override { return false; }
    int getPlaybackSpeed(HBB_DVB_MPHandle*) override { return 0; }
    int getTotalPlaybackTime(HBB_DVB_MPHandle*) override { return 0; }
    bool getFileDetails(HBB_DVB_MPHandle*, const char*, HBB_MediaFileDetails*) override { return false; }
    int getError(HBB_DVB_MPHandle*) override { return 4; }
    bool getComponents(HBB_DVB_MPHandle*, const char*, HBB_ComponentType, HBB_AVComponentList* list) override {
        ++calls;
        list->count = 2;
        return true;
    }
    bool selectComponent(HBB_DVB_MPHandle*, const char*, const HBB_AVComponent&) override { return ++calls > 0; }
    bool unselectComponent(HBB_DVB_MPHandle*, const char*, const HBB_AVComponent&) override { return ++calls > 0; }
};

class FakeProvider : public AnyHbbStreamComponents {
public:
    AnyHbbMediaPlayerProxy* proxy = nullptr;
    AnyHbbBroadcastClient* client = nullptr;
    std::vector<std::string> offered;
    AnyHbbMediaPlayerProxy* mediaPlayerProxy() override { return proxy; }
    AnyHbbBroadcastClient* broadcastClient() override { return client; }
    bool isURLPlayableWithIPTunerService(const char* url) override {
        offered.push_back(url);
        return false;
    }
};

TEST_F(HbbDvbTest, ComponentsGoByKindToThePlayerOrTheBroadcastAndAnUnknownKindUnselectsAsDone) {
    FakeProxy proxy;
    hbbfake::FakeBroadcastClient client;
    FakeProvider provider;
    ASSERT_TRUE(hbb::InitialiseStreamComponents(&provider));
    HBB_AVComponent component{};
    HBB_AVComponentList list{};
    struct Case {
        bool withProxy;
        bool withClient;
        int kind;
        int get, select, unselect;  // expected results
        int listCount;
    };
    const Case cases[] = {
        {true, true, 0, 1, 1, 1, 2},   // the player
        {true, true, 1, 1, 1, 1, 1},   // the broadcast
        {true, true, 2, 0, 0, 1, 0},   // unknown kind
        {false, true, 0, 0, 0, 0, 0},  // no proxy
        {true, false, 1, 0, 0, 0, 0},  // no broadcast client
    };
    for (const Case& c : cases) {
        provider.proxy = c.withProxy ? &proxy : nullptr;
        provider.client = c.withClient ? &client : nullptr;
        list.count = 0;
        EXPECT_EQ(c.get, int(HBB_DVB_GetComponents(c.kind, nullptr, "dvb://1.2.3", HBB_COMPONENT_AUDIO, &list)))
            << c.kind;
        EXPECT_EQ(c.listCount, list.count) << c.kind;
        EXPECT_EQ(c.select, int(HBB_DVB_SelectComponent(c.kind, nullptr, nullptr, &component))) << c.kind;
        EXPECT_EQ(c.unselect, int(HBB_DVB_UnselectComponent(c.kind, nullptr, nullptr, &component))) << c.kind;
    }
    // Only a non-null address is offered to the IP tuner check.
    EXPECT_EQ(5u, provider.offered.size());
}

class FakeHost : public AnyDiruHost {
public:
    DIRU_FilterDescription last;
    int lastTuner = -1;
    int cancelled = 0;
    std::vector<std::pair<int, DIRU_PmtCallback>> pmt;
    void* requestFilter(int tuner, const DIRU_FilterDescription& description) override {
        lastTuner = tuner;
        last = description;
        return this;
    }
    int cancelFilter(void* filter) override { return filter ? ++cancelled : 0; }
    bool registerForAllPMTs(int tuner, DIRU_PmtCallback callback, void*) override {
        pmt.emplace_back(tuner, callback);
        return callback != nullptr;
    }
    bool deregisterForAllPMTs(int tuner, DIRU_PmtCallback) override { return tuner == 0; }
    void getPMTforService(int, int) override {}
    unsigned dsmccSectionQueueEntries() override { return 96; }
    unsigned dsmccMaximumCacheSize() override { return 0; }
    int dsmccTargetSpecificModules() override { return 0; }
    void getLanguagePreference(char language[4]) override { std::strcpy(language, "und"); }
    bool softwareUpdateIsDescriptionApplicable(const DIRU_SsuSignallingDescription&) override { return false; }
    bool siGetDVBService(int, DIRU_DVBService&) override { return false; }
    bool siGetDVBServiceIndex(const DIRU_DVBService*, int*) override { return false; }
};

unsigned char* lend(void*, unsigned) { return nullptr; }
void ready(void*, void*, unsigned, unsigned char*) {}
void giveBack(void*, unsigned char*) {}
void pmtCallback(int, const unsigned char*, unsigned, int, void*) {}

TEST_F(HbbDvbTest, AFilterRequestReachesTheHostFieldByFieldWithItsCallBacks) {
    FakeHost host;
    hbb::SetSectionHost(&host);
    int userData = 0;
    const HBB_DVB_FilterRequest request{0x1BBF, 0, 0x74, 1, 0x0010, 0, 3, &userData, &lend, &ready, &giveBack};
    EXPECT_EQ(&host, HBB_DVB_RequestFilter(1, &request));
    EXPECT_EQ(1, host.lastTuner);
    EXPECT_EQ(0x1BBFu, host.last.pid);
    EXPECT_EQ(0, host.last.tableIdAny);
    EXPECT_EQ(0x74u, host.last.tableId);
    EXPECT_EQ(1, host.last.extensionAny);
    EXPECT_EQ(0x10u, host.last.tableIdExtension);
    EXPECT_EQ(0, host.last.versionAny);
    EXPECT_EQ(3u, host.last.excludedVersion);
    EXPECT_EQ(&userData, host.last.userData);
    EXPECT_EQ(&lend, host.last.requestBuffer);
    EXPECT_EQ(&ready, host.last.sectionReady);
    EXPECT_EQ(&giveBack, host.last.releaseBuffer);
    EXPECT_EQ(nullptr, HBB_DVB_RequestFilter(1, nullptr));
    EXPECT_EQ(1, HBB_DVB_CancelFilter(&host));
    EXPECT_TRUE(HBB_DVB_RegisterForAllPMTs(0, &pmtCallback, nullptr));
    ASSERT_EQ(1u, host.pmt.size());
    EXPECT_EQ(&pmtCallback, host.pmt[0].second);
    EXPECT_TRUE(HBB_DVB_DeregisterForAllPMTs(0, &pmtCallback));
    EXPECT_FALSE(HBB_DVB_DeregisterForAllPMTs(1, &pmtCallback));
}

class FakeRegistrar : public AnyHbbInternetStatusRegistrar {
public:
    HBB_InternetStatusCallback callback = nullptr;
    void* userData = nullptr;
    int deregistrations = 0;
    void registerCallback(HBB_InternetStatusCallback cb, void* ud) override {
        callback = cb;
        userData = ud;
    }
    void deregisterCallback() override {
        callback = nullptr;
        ++deregistrations;
    }
};

void internetStatus(void*, bool) {}

TEST_F(HbbDvbTest, AnInternetStatusCallBackRegisteredBeforeTheCheckerIsHandedToItWhenItComes) {
    int core = 0;
    EXPECT_TRUE(HBB_DVB_RegisterInternetStatus(&internetStatus, &core));
    FakeRegistrar registrar;
    ASSERT_TRUE(hbb::InitialiseInternetStatusRegistrar(&registrar));
    EXPECT_EQ(&internetStatus, registrar.callback);
    EXPECT_EQ(&core, registrar.userData);
    EXPECT_FALSE(hbb::InitialiseInternetStatusRegistrar(&registrar));
    HBB_DVB_DeregisterInternetStatus();
    EXPECT_EQ(nullptr, registrar.callback);
    EXPECT_EQ(1, registrar.deregistrations);
}

TEST_F(HbbDvbTest, RecordingAndTimeShiftForwardWithTheirFixedAnswers) {
    hbbfake::FakeBroadcastClient client;
    ASSERT_TRUE(hbb::InitialisePvr(&client));
    EXPECT_EQ(1, HBB_DVB_Pause());
    EXPECT_EQ(1, client.pauses);
    EXPECT_EQ(HBB_DVB_PVR_RECORDING, HBB_DVB_GetRecordingState());
    EXPECT_EQ(-1, HBB_DVB_GetMaxOffset());
}

}  // namespace
