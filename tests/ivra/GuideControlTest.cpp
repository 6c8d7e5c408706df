// The control task's programme guide operations over a real EIT hub, EIT cache and now/next and
// schedule caches: the cache switch, the tuner for acquisition, availability, the schedule of
// eight days through the control API in time order, HD alternatives through event linkages, the
// service queries' case tables, and a held task thread whose queue is full while EIT floods in.
#include "ivra/AnyDvbLocatorReader.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/publishers/AnyNowNextUpdateListener.h"
#include "slx/acquisition/DummyRCTHub.h"
#include "slx/acquisition/NITHub.h"
#include "slx/acquisition/SDTHub.h"
#include "slx/tables/RCT.h"
#include "slx/tables/RCTIconInfo.h"
#include "slx/guide/EventCacheSettings.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/ivra/TableRCTHub.h"
#include "tests/support/CridLocationTable.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/slx/guide/GuideChainTest.h"
#include "utilities/QuoltTimer.h"
#include "utilities/TimeoutWithHandlerMessage.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <thread>

namespace guidecontroltest {

namespace {

using namespace guidetest;

// Gives the control task a set-top with as many tuners as the test passes in and one PMT hub for
// each of them. The tuners are borrowed and the PMT hubs owned.
class GuideSetTop : public NullSetTop {
public:
    GuideSetTop(ServiceList& list, std::vector<AnyTuner*> tuners) : NullSetTop(&list), m_tuners(tuners) {
        for (size_t i = 0; i < tuners.size(); ++i) {
            m_pmtHubs.emplace_back(new PMTHub(m_bank));
            // EXPECT is used because gtest's ASSERT macros return from the function and don't
            // compile in a constructor.
            EXPECT_TRUE(m_pmtHubs.back()->initialise());
        }
    }
    AnyTuner* tuner(unsigned index) override { return index < m_tuners.size() ? m_tuners[index] : nullptr; }
    PMTHub* pmtHub(unsigned index) override { return index < m_pmtHubs.size() ? m_pmtHubs[index].get() : nullptr; }
    unsigned numberOfTuners() override { return static_cast<unsigned>(m_tuners.size()); }
    EITHub* eitHub() override { return hub; }
    SDTHub* sdtHub() override { return sdt; }
    // Borrowed pointers, filled in by GuideControl::start() before the task is made. The SDT hub
    // stays null in tests that don't create one.
    EITHub* hub = nullptr;
    SDTHub* sdt = nullptr;

private:
    std::vector<AnyTuner*> m_tuners;
    // Declared before m_pmtHubs, so the bank exists when the hubs are built on it and is destroyed
    // only after them.
    IdleFilterBank m_bank;
    std::vector<std::unique_ptr<PMTHub>> m_pmtHubs;
};

typedef TableRCTHub TableHub;

// Collects the handles of the services it was told about. It keeps a set, so repeated notices for
// a service count once and a count of 10 means ten different services. The lock is there because
// notices and count() can come from different threads.
class NowNextHeard : public AnyNowNextUpdateListener {
public:
    void nowNextUpdated(int service, IVRAEventType) override {
        std::lock_guard<std::mutex> guard(lock);
        services.insert(service);
    }
    size_t count() {
        std::lock_guard<std::mutex> guard(lock);
        return services.size();
    }
    std::mutex lock;
    std::set<int> services;
};

// Puts a control task and its interface on top of the guide chain of the base class. SetUp()
// starts only the chain; a test calls start() itself, once its services and any SDT or NIT hubs
// are in place.
class GuideControl : public GuideChainTest {
protected:
    // The list is filled here so that it is ready when SetUp() starts the chain. The members are
    // already constructed at this point, so m_handles can take the handles.
    GuideControl() { m_list = listOnAChannel(m_handles); }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startChain(DAY)); }
    // The interface and the task go first because they hold plain pointers to the hubs and caches
    // destroyed after them. The timers are terminated last.
    void TearDown() override {
        m_facade.reset();
        m_task.reset();
        m_sdtHub.reset();
        m_nitHub.reset();
        stopChain();
        QuoltTimerTerminate();
    }
    // Takes the raw pointers of the hubs and caches as they are at this moment. A hub that a test
    // creates after this call would never reach the task.
    void start(std::vector<AnyTuner*> tuners) {
        m_setTop.reset(new GuideSetTop(*m_list, tuners));
        m_setTop->hub = m_hub.get();
        m_setTop->sdt = m_sdtHub.get();
        ControlTaskCollaborators c;
        c.timeKeeper = &m_timeKeeper;
        c.eitCacheController = &m_cache->cacheController();
        c.nowNextCache = m_nowNext.get();
        c.scheduleCache = m_schedule.get();
        c.rctHubs[0] = &m_rctHub;
        c.nitHub = m_nitHub.get();
        m_task.reset(new IVRAControlTask(*m_setTop, c));
        ASSERT_TRUE(m_task->initialise());
        m_facade.reset(new IVRAControlInterface(*m_task));
    }
    // Schedule sections may be refused until the cache has laid out its time slices on a first
    // timer, so delivery is repeated until it succeeds. Present/following sections don't need this
    // and go through deliver() once.
    bool deliverSchedule(const Bytes& section) { return eventually([&] { return deliver(section); }); }
    static EventCacheSettings settings(bool nowNextOnly = false) {
        EventCacheSettings s;
        s.dayLimit = 8;
        s.prioritisedHours = 24;
        s.fullEventFields = 767;
        s.basicEventFields = 1;
        s.nowNextOnly = nowNextOnly;
        return s;
    }

    // Ten services on one multiplex (channel 21), with the handles the list gave them.
    static std::unique_ptr<CommonServiceList> listOnAChannel(std::vector<int>& handles) {
        std::unique_ptr<CommonServiceList> list(new CommonServiceList(0x9000));
        list->initialise(1000);
        for (unsigned i = 0; i < 10; ++i) {
            Service s = service(i);
            // Clearing the handles makes the list choose them. The chosen one is read back from s
            // after the service was added.
            s.setHandles(Service::NO_HANDLE, Service::NO_HANDLE);
            EXPECT_TRUE(list->addDownloadedService(TransportStreamAddress(21), s, UString("N")));
            handles.push_back(s.handle());
        }
        list->markServiceUIDeletedState(handles[0], false, true, false);
        return list;
    }
    int h(unsigned i) const { return m_handles[i]; }

    std::vector<int> m_handles;
    TestTimeKeeper m_timeKeeper;
    TestTuner m_tuner0{0};
    TestTuner m_tuner1{1};
    TableHub m_rctHub;
    std::unique_ptr<SDTHub> m_sdtHub;
    std::unique_ptr<NITHub> m_nitHub;
    std::unique_ptr<GuideSetTop> m_setTop;
    std::unique_ptr<IVRAControlTask> m_task;
    std::unique_ptr<IVRAControlInterface> m_facade;
};

TEST_F(GuideControl, EventCacheSwitchTunerAndAvailability) {
    start({&m_tuner0});
    // The cache starts switched off, so there is nothing to disable yet.
    EXPECT_FALSE(m_facade->disableEventCache()) << "not enabled yet";
    // A section offered while the cache is off is refused. The same events come again as version 2
    // once it is on.
    EXPECT_FALSE(deliver(eitwriter::presentFollowing(true, eitService(0), 1, event(1, DAY, 600), event(2, DAY + 600, 600))[0]));
    EXPECT_EQ(0, m_facade->queryEITAvailability());
    EXPECT_TRUE(m_facade->enableEventCache(settings()));
    EXPECT_FALSE(m_facade->enableEventCache(settings())) << "already enabled";
    EXPECT_FALSE(m_facade->setTunerForEventAcquisition(1)) << "one tuner";
    EXPECT_TRUE(m_facade->setTunerForEventAcquisition(0));

    // Both sections are delivered here, the present and the following event, because
    // queryNowNext() is checked for both below.
    for (const Bytes& section : eitwriter::presentFollowing(true, eitService(0), 2, event(1, DAY, 600), event(2, DAY + 600, 600))) {
        EXPECT_TRUE(deliver(section));
    }
    EXPECT_TRUE(deliver(eitwriter::presentFollowing(false, eitService(1), 1, event(3, DAY, 600), event(4, DAY + 600, 600))[0]));
    EXPECT_TRUE(deliverSchedule(eitwriter::schedule(true, eitService(2), 1, DAY, {event(5, DAY + 3600, 600)})[0]));
    EXPECT_TRUE(deliverSchedule(eitwriter::schedule(false, eitService(3), 1, DAY, {event(6, DAY + 3600, 600)})[0]));
    // One section each of present/following for the actual and the other multiplex and of schedule
    // for the actual and the other multiplex has gone in, so all four bits are set, 15 in total.
    // The test doesn't show which bit belongs to which kind.
    EXPECT_EQ(1 | 2 | 4 | 8, m_facade->queryEITAvailability());

    ServiceEvent present, following;
    ASSERT_TRUE(m_facade->queryNowNext(h(0), present, following));
    EXPECT_EQ(1u, present.id());
    EXPECT_EQ(2u, following.id());

    EXPECT_TRUE(m_facade->disableEventCache());
    // Both caches report at once that they stopped caching, while their contents are removed later
    // on the hub thread. That is why only the query below is retried.
    EXPECT_FALSE(m_nowNext->isCaching() || m_schedule->isCaching());
    EXPECT_TRUE(eventually([&] { return !m_facade->queryNowNext(h(0), present, following); })) << "emptied on the hub thread";
}

TEST_F(GuideControl, EightDaysOfOneServiceInTimeOrderThroughTheControlApi) {
    start({&m_tuner0});
    ASSERT_TRUE(m_facade->enableEventCache(settings()));
    std::vector<eitwriter::Event> events;
    // 64 events of 10800 seconds (three hours) follow each other without a gap: eight a day,
    // 691200 seconds in all, exactly eight days. The last one starts at DAY + 680400, still inside
    // the window queried below.
    for (unsigned i = 0; i < 8 * 8; ++i) events.push_back(event(1000 + i, DAY + i * 10800, 10800));
    std::vector<Bytes> sections = eitwriter::schedule(true, eitService(4), 1, DAY, events);
    // Out of order, as a carousel may bring them.
    for (size_t i = sections.size(); i-- > 0;) ASSERT_TRUE(deliverSchedule(sections[i]));
    ServiceEventList list;
    ASSERT_TRUE(m_facade->querySchedule(DateTime(DAY), 8 * 86400, h(4), list));
    ASSERT_EQ(events.size(), list.numberOfEvents());
    // The events were built in time order and delivered backwards, so matching them index by index
    // proves that the query sorts them.
    for (unsigned i = 0; i < list.numberOfEvents(); ++i) {
        EXPECT_EQ(events[i].id, list.getEvent(i)->id());
        EXPECT_EQ(events[i].start, list.getEvent(i)->startTime().cTime32());
    }
    ServiceEvent one;
    // Looks up a single event by id and service handle; 1003 is the fourth event built above,
    // named after its id.
    EXPECT_TRUE(m_facade->querySchedule(1003, h(4), one));
    EXPECT_EQ("E1003", std::string(one.name().charArray()));
    // 4242 is a handle that no service in these tests has, so the query must fail.
    EXPECT_FALSE(m_facade->querySchedule(DateTime(DAY), 86400, 4242, list));
}

// An extended event linkage entry: listed, HD link, target id type 3 (a user-defined id whose
// low 10 bits are a logical channel number).
Bytes extendedLinkage(unsigned tsid, unsigned onid, unsigned sid, unsigned targetEvent, unsigned lcn) {
    // 0x9C is 1 0 01 11 0 0 in bits: listed, link type 1, target id type 3, and no network or
    // service id after the target id. With lcn 0xFC00 | 52 the last two bytes are 0xFC and 0x34,
    // and the low ten bits give 52.
    Bytes entry = {static_cast<unsigned char>(targetEvent >> 8), static_cast<unsigned char>(targetEvent), 0x9C,
                   static_cast<unsigned char>(lcn >> 8), static_cast<unsigned char>(lcn)};
    // The last byte is the length of the entry list, here 5 for the one entry.
    Bytes p = {static_cast<unsigned char>(tsid >> 8), static_cast<unsigned char>(tsid), static_cast<unsigned char>(onid >> 8),
               static_cast<unsigned char>(onid), static_cast<unsigned char>(sid >> 8), static_cast<unsigned char>(sid), 0x0E,
               static_cast<unsigned char>(entry.size())};
    return testsection::descriptor(0x4A, p + entry);
}

TEST_F(GuideControl, HdAlternativesThroughEventAndExtendedEventLinkages) {
    // Three services of a UK network (targets named by a user-defined id are kept under its
    // private data specifier), with logical channel numbers 50 to 52.
    const unsigned UK_ONID = 0x233A, UK_TSID = 0x1004, UK_SID = 0x1000;
    std::vector<int> uk;
    for (unsigned i = 0; i < 3; ++i) {
        // The handle is left open for the list to choose, and the logical channel number is 50 +
        // i, so the third service has 52.
        Service s(quolt::String("U"), quolt::String("P"), UK_SID + i, Service::NO_HANDLE, 50 + static_cast<int>(i), -1, Service::NO_HANDLE,
                  static_cast<int>(UK_ONID), static_cast<int>(UK_TSID), 0x3001, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7);
        ASSERT_TRUE(m_list->addDownloadedService(TransportStreamAddress(22), s, UString("UK")));
        uk.push_back(s.handle());
    }
    m_list->markServiceUIDeletedState(h(0), false, true, false);
    // These services join the list after SetUp() has started the chain, so the cache must be told
    // before their sections arrive.
    m_cache->serviceListChanged();
    start({&m_tuner0});
    ASSERT_TRUE(m_facade->enableEventCache(settings()));
    auto ukService = [&](unsigned i) { return eitwriter::Service{UK_ONID, UK_TSID, UK_SID + i}; };

    // Service 0's present event links to service 1's event 500 (event linkage), to event 600 of
    // the service with logical channel number 52 (service 2; extended event linkage), and to an
    // event 700 that nobody carries.
    Bytes links = eitwriter::eventLinkage(UK_TSID, UK_ONID, UK_SID + 1, 500) + testsection::specifier(0x233A) +
                  extendedLinkage(UK_TSID, UK_ONID, UK_SID, 600, 0xFC00 | 52) + eitwriter::eventLinkage(UK_TSID, UK_ONID, UK_SID + 1, 700);
    ASSERT_TRUE(deliver(eitwriter::presentFollowing(true, ukService(0), 1, event(1, DAY, 3600, links), event(2, DAY + 3600, 600))[0]));
    ASSERT_TRUE(deliver(eitwriter::presentFollowing(true, ukService(1), 1, event(500, DAY, 3600), event(501, DAY + 3600, 600))[0]));
    // Event 600 is delivered in the schedule only and event 500 in present/following only, so the
    // query has to look in both caches.
    ASSERT_TRUE(deliverSchedule(eitwriter::schedule(true, ukService(2), 1, DAY, {event(600, DAY, 3600)})[0]));

    ServiceEvent present, following;
    ASSERT_TRUE(m_facade->queryNowNext(uk[0], present, following));
    // All three links are kept with the event, also the one to event 700; it drops out only when
    // the links are resolved.
    ASSERT_EQ(3u, present.numberOfEventLinkages());
    ServiceEventList list;
    ASSERT_TRUE(m_facade->queryHdSimulcastAlternative(present, list));
    ASSERT_EQ(2u, list.numberOfEvents()) << "event 700 is in neither the now/next nor the schedule data";
    EXPECT_EQ(500u, list.getEvent(0)->id());
    EXPECT_EQ(600u, list.getEvent(1)->id());
    // The sid of service 2 shows that the target was found through channel number 52 and not
    // through the service id in the linkage header.
    EXPECT_EQ(UK_SID + 2, list.getEvent(1)->sid());
    EXPECT_EQ(uk[1], m_facade->getServiceHandle(*list.getEvent(0)));

    // No linkage: false, the list untouched.
    ServiceEventList untouched;
    EXPECT_FALSE(m_facade->queryHdSimulcastAlternative(following, untouched));
    EXPECT_EQ(0u, untouched.numberOfEvents());
    // The list still holds the two events of the first query; appending would make it four.
    ASSERT_TRUE(m_facade->queryHdSimulcastAlternative(present, list));
    EXPECT_EQ(2u, list.numberOfEvents()) << "replaced, not appended";

    // Without the recording profile no CRID resolves.
    EXPECT_FALSE(m_facade->queryScheduleProgrammeCrid(UString("a.tv"), UString("/p"), list));
    EXPECT_EQ(nullptr, m_facade->getRecommendations(&present));
}

// A locator's parts as the booking system's reader gives them (hex fields; the event after ";").

class Locators : public AnyDvbLocatorReader {
public:
    bool read(const char* text, unsigned& onid, unsigned& tsid, unsigned& sid, unsigned& eventId) const override {
        return std::sscanf(text, "dvb://%x.%x.%x;%x", &onid, &tsid, &sid, &eventId) == 4;
    }
};

// Keeps the order of the list, so comparing the result checks the order of the events as well as
// their ids.
std::vector<unsigned> idsOf(const ServiceEventList& list) {
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < list.numberOfEvents(); ++i) ids.push_back(list.getEvent(i)->id());
    return ids;
}

// Programme and series CRIDs against three UK services' schedules (authority "demo.quolt.tv"):
// a relative CRID completed with the authority, a "#" location of three locators, a series that
// keeps only the events carrying it, earlier events kept in front, a lone locator's event not
// added twice for a series, two services' episodes of one event id both kept.
TEST_F(GuideControl, CridQueriesThroughTheLocationProvider) {
    const unsigned UK_ONID = 0x233A, UK_TSID = 0x1004, UK_SID = 0x1000;
    for (unsigned i = 0; i < 3; ++i) {
        Service s(quolt::String("U"), quolt::String("P"), UK_SID + i, Service::NO_HANDLE, 50 + static_cast<int>(i), -1, Service::NO_HANDLE,
                  static_cast<int>(UK_ONID), static_cast<int>(UK_TSID), 0x3001, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7);
        ASSERT_TRUE(m_list->addDownloadedService(TransportStreamAddress(22), s, UString("UK")));
    }
    m_list->markServiceUIDeletedState(h(0), false, true, false);
    m_cache->serviceListChanged();
    start({&m_tuner0});
    ASSERT_TRUE(m_facade->enableEventCache(settings()));
    auto ukService = [&](unsigned i) { return eitwriter::Service{UK_ONID, UK_TSID, UK_SID + i}; };
    // Type 0x31 marks a programme CRID and 0x32 a series CRID. The series has its authority in
    // capitals, so it matches only if the comparison ignores case. An empty series adds no second
    // descriptor.
    auto crids = [](const std::string& programme, const std::string& series) {
        Bytes d = eitwriter::contentIdentifier(0x31, "crid://demo.quolt.tv" + programme);
        if (!series.empty()) d = d + eitwriter::contentIdentifier(0x32, "crid://DEMO.quolt.tv" + series);
        return d;
    };
    // The programme /p1 on all three services (the third without the series), /p2 on the first.
    // /p3 and /p4 of the series /s3 on the first two services, under the same event id on each.
    const std::vector<eitwriter::Event> first = {event(10, DAY + 3600, 1800, crids("/p1", "/s1")), event(13, DAY + 7200, 1800, crids("/p2", "/s2")),
                                                 event(16, DAY + 9000, 1800, crids("/p3", "/s3"))};
    ASSERT_TRUE(deliverSchedule(eitwriter::schedule(true, ukService(0), 1, DAY, first)[0]));
    // Event 14 recommends /p2 (a programme), /s1 (a series) and /none (nothing); event 15 only /none.
    const Bytes recommends = crids("/p0", "") + eitwriter::contentIdentifier(0x33, "crid://demo.quolt.tv/p2") + eitwriter::contentIdentifier(0x33, "crid://demo.quolt.tv/s1") +
                             eitwriter::contentIdentifier(0x33, "crid://demo.quolt.tv/none");
    const Bytes nothing = crids("/p0", "") + eitwriter::contentIdentifier(0x33, "crid://demo.quolt.tv/none");
    ASSERT_TRUE(deliverSchedule(eitwriter::schedule(true, ukService(1), 1, DAY,
                                                    {event(16, DAY + 3600, 1800, crids("/p4", "/s3")), event(11, DAY + 5400, 1800, crids("/p1", "/s1")), event(14, DAY + 7200, 1800, recommends),
                                                     event(15, DAY + 9000, 1800, nothing)})[0]));
    ASSERT_TRUE(deliverSchedule(eitwriter::schedule(true, ukService(2), 1, DAY, {event(12, DAY + 9000, 1800, crids("/p1", ""))})[0]));

    CridLocationTable locations;
    // The event ids in the locators are hexadecimal, so a, b and c are events 10, 11 and 12. The
    // last locator names service 0x1009, which isn't in the list and must add nothing.
    locations.table["crid://demo.quolt.tv/p1"] = {"#1,dvb://233a.1004.1000;a@x,dvb://233a.1004.1001;b@x,dvb://233a.1004.1002;c@x", "imi:1",
                                                  "dvb://233a.1004.1009;a@x"};
    locations.table["crid://demo.quolt.tv/p2"] = {"dvb://233a.1004.1000;d@x"};
    // Event 10 is reached twice here, through /p1 and through its own locator, but may be listed
    // only once. Event 12 is reached through /p1 too and must be dropped, because it doesn't carry
    // the series.
    locations.table["crid://demo.quolt.tv/s1"] = {"crid://demo.quolt.tv/p1", "dvb://233a.1004.1000;a@x"};
    locations.table["crid://demo.quolt.tv/s2"] = {"crid://demo.quolt.tv/p2", "crid://demo.quolt.tv/p2"};
    // The 10 after the semicolon is hexadecimal, so both this locator and that of /p4 mean event
    // 16, each on another service.
    locations.table["crid://demo.quolt.tv/p3"] = {"dvb://233a.1004.1000;10@x"};
    locations.table["crid://demo.quolt.tv/p4"] = {"dvb://233a.1004.1001;10@x"};
    locations.table["crid://demo.quolt.tv/s3"] = {"crid://demo.quolt.tv/p3", "crid://demo.quolt.tv/p4"};
    // /s9 leads to the events of /p1, but none of them carries /s9, so nothing is left after the
    // series check.
    locations.table["crid://demo.quolt.tv/s9"] = {"crid://demo.quolt.tv/p1"};
    // A CRID that is known but has no locations, in contrast to /unknown, which has no entry at
    // all. Both must fail.
    locations.table["crid://demo.quolt.tv/none"] = {};
    Locators locators;
    const UString authority("demo.quolt.tv");
    ServiceEventList list;
    // The same query succeeds below, so what it lacks here is only the recording profile.
    EXPECT_FALSE(m_facade->queryScheduleProgrammeCrid(authority, UString("/p1"), list)) << "no recording profile";
    m_task->setRecordingProfile(nullptr, &locations, &locators);

    ASSERT_TRUE(m_facade->queryScheduleProgrammeCrid(authority, UString("/p1"), list));
    EXPECT_EQ((std::vector<unsigned>{10, 11, 12}), idsOf(list)) << "the '#' location's three; an unknown service left out";
    // The other authority must not matter, because the CRID is already complete. The list isn't
    // emptied, so event 13 lands behind the three found before.
    ASSERT_TRUE(m_facade->queryScheduleProgrammeCrid(UString("other.tv"), UString("crid://demo.quolt.tv/p2"), list));
    EXPECT_EQ((std::vector<unsigned>{10, 11, 12, 13}), idsOf(list)) << "a full CRID as it is, after the events held";

    // An empty CRID, an unknown one and one without locations all return false and leave the four
    // events alone.
    for (const char* crid : {"", "/unknown", "/none"}) {
        EXPECT_FALSE(m_facade->queryScheduleProgrammeCrid(authority, UString(crid), list)) << crid;
        EXPECT_EQ(4u, list.numberOfEvents()) << crid << ": untouched";
    }

    ServiceEventList series;
    ASSERT_TRUE(m_facade->queryScheduleSeriesCrid(authority, UString("/s1"), series));
    EXPECT_EQ((std::vector<unsigned>{10, 11}), idsOf(series)) << "only the events carrying the series (in any case)";
    ServiceEventList twice;
    ASSERT_TRUE(m_facade->queryScheduleSeriesCrid(authority, UString("/s2"), twice));
    EXPECT_EQ(std::vector<unsigned>{13}, idsOf(twice)) << "the lone locator's event once";
    // Two services' episodes that share an event id are two broadcasts.
    ServiceEventList sameIds;
    ASSERT_TRUE(m_facade->queryScheduleSeriesCrid(authority, UString("/s3"), sameIds));
    // Duplicates can't be told by the event id alone: both episodes have id 16 and differ only in
    // their service.
    ASSERT_EQ((std::vector<unsigned>{16, 16}), idsOf(sameIds)) << "each service's episode";
    EXPECT_EQ(UK_SID, sameIds.getEvent(0)->sid());
    EXPECT_EQ(UK_SID + 1, sameIds.getEvent(1)->sid());
    // A series no broadcast carries: false for an empty list, true for one that held events.
    ServiceEventList empty;
    // The result tells whether the list holds events after the query, not whether this query added
    // one. The same CRID is therefore false with the empty list and true with the one that already
    // has two.
    EXPECT_FALSE(m_facade->queryScheduleSeriesCrid(authority, UString("/s9"), empty));
    EXPECT_TRUE(m_facade->queryScheduleSeriesCrid(authority, UString("/s9"), series));
    EXPECT_EQ((std::vector<unsigned>{10, 11}), idsOf(series));

    // Recommendations: each CRID as a programme, then as a series, in the event's order: 13, then
    // 10 (the series' own locator; again as its programme /p1, listed once) and 11; an event
    // without recommendations, or whose recommendations resolve to nothing, gives none.
    int second = -1, firstService = -1;
    // The handles weren't kept when the services were added, so they are looked up by network,
    // stream and service id.
    ASSERT_TRUE(m_facade->getServiceHandleFromDvbService(UK_ONID, UK_TSID, UK_SID + 1, second));
    ASSERT_TRUE(m_facade->getServiceHandleFromDvbService(UK_ONID, UK_TSID, UK_SID, firstService));
    ServiceEvent recommending, unresolved;
    ASSERT_TRUE(m_facade->querySchedule(14, second, recommending));
    ASSERT_TRUE(m_facade->querySchedule(15, second, unresolved));
    // Only the three CRIDs of type 0x33 count as recommendations; the event's own programme CRID
    // /p0 doesn't.
    ASSERT_EQ(3u, recommending.numberOfRecommendCrids());
    // The returned list belongs to the caller, so it goes straight into a unique_ptr. Null is
    // returned when there is nothing to recommend.
    std::unique_ptr<ServiceEventList> recommended(m_facade->getRecommendations(&recommending));
    ASSERT_NE(nullptr, recommended);
    EXPECT_EQ((std::vector<unsigned>{13, 10, 11}), idsOf(*recommended));
    EXPECT_EQ(nullptr, m_facade->getRecommendations(&unresolved));
    ServiceEvent plain;
    ASSERT_TRUE(m_facade->querySchedule(13, firstService, plain));
    // Event 13 has a programme and a series CRID but no recommendation, and a null event is
    // accepted too; both give null.
    EXPECT_EQ(nullptr, m_facade->getRecommendations(&plain));
    EXPECT_EQ(nullptr, m_facade->getRecommendations(nullptr));
    // The location table and the locator reader are locals of this test, while the task lives on
    // until TearDown(), so its pointers to them are cleared here.
    m_task->setRecordingProfile(nullptr, nullptr);
}

// Whether a DVB triple names an HD service (type 0x19): an HD service, an SD one (0x01) and an
// unknown triple.
TEST_F(GuideControl, AnHdServiceByItsDvbTriple) {
    const unsigned UK_ONID = 0x233A, UK_TSID = 0x1004, UK_SID = 0x1000;
    for (unsigned i = 0; i < 2; ++i) {
        // The two services differ in id, channel number and service type only: 0x19 for the first
        // and 0x01 for the second.
        Service s(quolt::String("U"), quolt::String("P"), UK_SID + i, Service::NO_HANDLE, 50 + static_cast<int>(i), -1, Service::NO_HANDLE,
                  static_cast<int>(UK_ONID), static_cast<int>(UK_TSID), 0x3001, 256, -1, 13, i == 0 ? 0x19 : 0x01, NETWORK_TERRESTRIAL, 7);
        ASSERT_TRUE(m_list->addDownloadedService(TransportStreamAddress(22), s, UString("UK")));
    }
    m_list->markServiceUIDeletedState(h(0), false, true, false);
    // The event cache stays off, since the answer comes from the service list alone.
    start({&m_tuner0});
    int handle = -1;
    ServiceType type = 0;
    ASSERT_TRUE(m_task->getServiceHandleFromDvbService(UK_ONID, UK_TSID, UK_SID, handle));
    ASSERT_TRUE(m_task->queryServiceType(handle, type));
    EXPECT_EQ(0x19u, type);
    EXPECT_TRUE(m_task->isServiceHD(UK_ONID, UK_TSID, UK_SID));
    EXPECT_FALSE(m_task->isServiceHD(UK_ONID, UK_TSID, UK_SID + 1)) << "SD";
    // An unknown service counts as not HD; the call has no separate way to report that it wasn't
    // found.
    EXPECT_FALSE(m_task->isServiceHD(UK_ONID, UK_TSID, UK_SID + 9)) << "unknown";
}

// The task thread is held under the task mutex and its queue is full while EIT sections of
// every service flood in: the hub thread never waits, the reminder poll and a UI query end once
// the task is released, every changed service is published, and a scan start's cache clear goes
// through the hub's queue.
TEST_F(GuideControl, HeldTaskWithAFullQueueNeitherStallsTheHubNorLosesANotice) {
    start({&m_tuner0});
    TestReminderManager reminders;
    m_task->setReminderManager(reminders);
    m_timeKeeper.known = true;
    // Only now/next data is cached here, so the flood needs no schedule sections.
    ASSERT_TRUE(m_facade->enableEventCache(settings(true)));
    NowNextHeard heard;
    m_task->getNowNextUpdatePublisher()->registerListener(&heard);
    // With -1 the notices of all ten services have to come through, which the count at the end
    // depends on.
    m_facade->setNowNextUpdateFilter(-1);

    HoldingTimeout hold;
    ASSERT_TRUE(m_task->postMessage(new TimeoutWithHandlerMessage(1, &hold)));
    // The task thread must be inside the holding message before the queue is filled. Otherwise it
    // could still take messages out, and the queue wouldn't stay full.
    hold.waitUntilHolding();
    std::atomic<int> deleted{0};
    // A message that was accepted belongs to the task. A refused one stays with the caller, hence
    // the delete before leaving the loop.
    for (;;) {
        CountedMessage* filler = new CountedMessage(99, deleted);
        if (!m_task->postMessage(filler)) {
            delete filler;  // the full queue refused it
            break;
        }
    }

    std::atomic<bool> floodDone{false};
    std::thread flood([&] {
        // Four versions for each of ten services make 40 sections. The event ids differ every
        // time, 10 to 19 for version 1 and 40 to 49 for version 4, so each section brings a
        // change.
        for (unsigned version = 1; version <= 4; ++version) {
            for (unsigned s = 0; s < 10; ++s) {
                deliver(eitwriter::presentFollowing(true, eitService(s), version, event(version * 10 + s, DAY, 600),
                                                    event(100 + version * 10 + s, DAY + 600, 600))[0]);
            }
        }
        // The clear comes from the same thread as the sections, so floodDone is set only if
        // neither of them got stuck behind the held task.
        m_hub->clearCache();
        floodDone = true;
    });
    std::atomic<bool> queried{false};
    // The query needs its own thread because it blocks until the task is released; made here, it
    // would stop the test before the release.
    std::thread ui([&] {
        ServiceEvent present, following;
        m_facade->queryNowNext(h(0), present, following);
        queried = true;
    });
    // This is checked while the task is still held. After the release it would no longer show that
    // the flood got through without the task.
    EXPECT_TRUE(eventually([&] { return floodDone.load(); })) << "the flood and the cache clear never wait for the task";
    flood.join();
    EXPECT_FALSE(queried.load()) << "the UI query waits for the task mutex";
    hold.release();
    ui.join();
    EXPECT_TRUE(queried.load());
    // The listener counts different services, so notices merged while the queue was full are fine
    // as long as each service turns up once.
    EXPECT_TRUE(eventually([&] { return heard.count() == 10; })) << "every changed service published at least once";
    EXPECT_TRUE(eventually([&] { return reminders.polls.load() > 0; }));
    EXPECT_EQ(0u, m_nowNext->pendingNotices());
    // The listener is a local object and the task outlives it, so it must be taken off the
    // publisher first.
    m_task->getNowNextUpdatePublisher()->deregisterListener(&heard);
}

// ---- service queries ----

TEST_F(GuideControl, ServiceQueriesCaseTables) {
    // Services of the list: 0 terrestrial with LCN 1; 6 terrestrial without LCN; 7 satellite
    // without LCN; 8 with network id 0; 9 with network id 0x1FFFF.
    auto add = [&](unsigned i, int lcn, NetworkType type, int nid, int flags) {
        // These services get fixed handles, 5000 + i, and service ids from FIRST_SID + 60 on,
        // clear of the ten in the list. In the name, 0x05 selects a character table, and 0x86 and
        // 0x87 enclose the short name.
        Service s(quolt::String("\x05Long\x86Sh\x87"), quolt::String("Prov"), FIRST_SID + 60 + i, 5000 + static_cast<int>(i), lcn, -1, -1,
                  static_cast<int>(ONID), static_cast<int>(TSID), nid, 256, -1, 4, 1, type, flags);
        ASSERT_TRUE(m_list->addService(s));
    };
    add(6, 0, NETWORK_TERRESTRIAL, 0x20FA, Service::VISIBLE);
    add(7, 0, NETWORK_DVB_S, 0x20FA, Service::VISIBLE);
    add(8, 0, NETWORK_TERRESTRIAL, 0, Service::VISIBLE | Service::NUMERIC_SELECTION);
    add(9, 0, NETWORK_TERRESTRIAL, 0x1FFFF, Service::NUMERIC_SELECTION);
    start({&m_tuner0});
    const int terrestrial = 5006, satellite = 5007, nidZero = 5008, nidNone = 5009;

    // Visibility depends on the country as well as on the flags. The terrestrial service without a
    // channel number is hidden for country 4 but shown for 13, while the satellite one is shown
    // for 4. The last service lacks the visible flag, so for 13 it is hidden but can still be
    // selected by number.
    struct Visibility {
        CountryCode country;
        int handle;
        bool visible, numeric;
    } visibility[] = {
        {13, terrestrial, true, true},   {4, terrestrial, false, false}, {4, satellite, true, true},
        {65535, satellite, true, true},  {4, nidZero, false, false},     {13, nidZero, true, true},
        {13, nidNone, false, true},      {4, h(0), true, true},
    };
    for (const Visibility& v : visibility) {
        m_task->setCountry(v.country);
        // Each output starts as the opposite of the expected value, so a query that returns true
        // without writing it is caught.
        bool visible = !v.visible, numeric = !v.numeric;
        ASSERT_TRUE(m_facade->queryServiceVisible(v.handle, visible));
        ASSERT_TRUE(m_facade->queryServiceNumericSelection(v.handle, numeric));
        EXPECT_EQ(v.visible, visible) << v.country << " " << v.handle;
        EXPECT_EQ(v.numeric, numeric) << v.country << " " << v.handle;
    }

    // Network id 0 and 0x1FFFF both count as having none: the query returns false and leaves the
    // -5 in place, just as for the unknown handle.
    struct NetworkId {
        int handle;
        bool result;
        int id;
    } networkIds[] = {{terrestrial, true, 0x20FA}, {nidZero, false, -5}, {nidNone, false, -5}, {4242, false, -5}};
    for (const NetworkId& n : networkIds) {
        int id = -5;
        EXPECT_EQ(n.result, m_facade->queryServiceNetworkId(n.handle, id)) << n.handle;
        EXPECT_EQ(n.id, id);
    }

    UString name("x");
    EXPECT_TRUE(m_facade->queryServiceName(terrestrial, name));
    // The full name drops the control bytes but keeps the text between them; the short name is
    // only that text.
    EXPECT_EQ("LongSh", std::string(name.charArray()));
    EXPECT_TRUE(m_facade->queryServiceShortName(terrestrial, name));
    EXPECT_EQ("Sh", std::string(name.charArray()));
    EXPECT_TRUE(m_facade->queryServiceProvider(terrestrial, name));
    EXPECT_FALSE(m_facade->queryServiceName(4242, name));

    // These queries do write their output on failure, unlike the network id above. 8192 is one
    // more than 8191, the highest 13-bit PID, so it can't be mistaken for a real one. The reset to
    // 0 keeps an earlier 8192 from passing for a new one.
    for (int handle : {terrestrial, 4242}) {
        int pid = 0;
        EXPECT_FALSE(m_facade->queryServiceVideoPID(handle, pid));
        EXPECT_EQ(8192, pid);
        pid = 0;
        EXPECT_FALSE(m_facade->queryServiceAudioPID(handle, pid));
        EXPECT_EQ(8192, pid);
        pid = 0;
        EXPECT_FALSE(m_facade->queryServicePCRPID(handle, pid));
        EXPECT_EQ(8192, pid);
    }

    int lcn = -1, sid = -1, handle = -1;
    EXPECT_TRUE(m_facade->queryServiceLogicalChannelNumber(h(2), lcn));
    // Channel numbers in the base list start at 1, so index 2 has number 3.
    EXPECT_EQ(3, lcn);
    EXPECT_TRUE(m_facade->queryServiceId(h(2), sid));
    EXPECT_EQ(static_cast<int>(FIRST_SID + 2), sid);
    EXPECT_TRUE(m_facade->getServiceHandleFromDvbService(ONID, TSID, FIRST_SID + 2, handle));
    EXPECT_EQ(h(2), handle);
    EXPECT_FALSE(m_facade->getServiceHandleFromDvbService(ONID, TSID, 9999, handle));

    // The mark can be set and read back for a listed service, while an unknown handle simply reads
    // as not marked.
    EXPECT_FALSE(m_facade->isHDSimulcastReplacedService(terrestrial));
    m_facade->setHDSimulcastReplacedService(terrestrial, true);
    EXPECT_TRUE(m_facade->isHDSimulcastReplacedService(terrestrial));
    EXPECT_FALSE(m_facade->isHDSimulcastReplacedService(4242));

    bool deleted = true, second = true;
    // The first of the three flags is the one read back as deleted. The second output is not
    // checked here.
    m_facade->markServiceUIDeletedState(terrestrial, true, false, true);
    ASSERT_TRUE(m_facade->getServiceUIDeletedState(terrestrial, deleted, second));
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(m_facade->getServiceUIDeletedState(4242, deleted, second));
}

// The hubs' answers: the RF channel of a terrestrial service and the channel handle of a cable
// or satellite one; the guidance text of the SDT entry in the first priority language that has
// one, else its first; target regions from the SDT entry, from the NIT when the entry has none,
// and none at all when the service's SDT is missing.
TEST_F(GuideControl, ServiceQueriesChannelGuidanceAndTargetRegions) {
    // Returns the handle that the list chose, which the case tables below use to name the service.
    auto add = [&](const TransportStreamAddress& address, unsigned sid, unsigned tsid, NetworkType type) {
        Service s(quolt::String("S"), quolt::String("P"), sid, Service::NO_HANDLE, 0, -1, Service::NO_HANDLE, static_cast<int>(ONID),
                  static_cast<int>(tsid), 0x20FA, 256, -1, 4, 1, type, 7);
        EXPECT_TRUE(m_list->addDownloadedService(address, s, UString("N")));
        return s.handle();
    };
    const int cable = add(TransportStreamAddress(346000, 6900, 8000, MODULATION_QAM16), 3001, 6, NETWORK_DVB_C);
    const int satellite = add(TransportStreamAddress(7, ZAZ_NETWORK_DVBS), 3002, 7, NETWORK_DVB_S);
    // This service is on stream 5, for which the NIT below has a region but no SDT is ever fed.
    const int noSdt = add(TransportStreamAddress(23), 3003, 5, NETWORK_TERRESTRIAL);
    m_list->markServiceUIDeletedState(h(0), false, true, false);

    // Both hubs must exist before start(), which hands their pointers to the set-top and the task.
    m_sdtHub.reset(new SDTHub(m_bank, nullptr));
    m_nitHub.reset(new NITHub(m_bank));
    ASSERT_TRUE(m_sdtHub->initialise() && m_nitHub->initialise());
    sihubtest::IndexTuner tuner;
    // Each hub is told of the lock on channel 21 before its sections are fed.
    m_sdtHub->lockSucceeded(TransportStreamAddress(21), VectorRazidud_uint8(), tuner);
    m_nitHub->lockSucceeded(TransportStreamAddress(21), VectorRazidud_uint8(), tuner);
    // After the country code comes 0x01, a region entry without a country of its own that goes
    // down to the primary region only, so a single region byte follows.
    auto region = [](unsigned primary) { return testsection::extension(0x09, testsection::text("GBR") + Bytes{0x01, static_cast<unsigned char>(primary)}); };
    Bytes guidance = eitwriter::ukGuidance("eng", "Strong language") + eitwriter::ukGuidance("fre", "Langage grossier");
    sihubtest::Feeder feeder;
    feeder.feed(0x11, sihubtest::sdtSection(0x42, TSID, ONID, 1, 0, 0,
                                            {testsection::Service{FIRST_SID, guidance + region(1)}, testsection::Service{FIRST_SID + 1, Bytes()}}),
                m_sdtHub->sectionPool());
    // The service's stream has region 2 here, while its first SDT entry has region 1, so the
    // result tells which table was used.
    std::vector<testsection::TransportStream> streams = {{TSID, ONID, region(2)}, {5, ONID, region(3)}};
    feeder.feed(0x10, sihubtest::nitSection(0x40, 0x20FA, 1, 0, 0, testsection::descriptor(0x40, testsection::text("N")), streams),
                m_nitHub->sectionPool());
    // The sections are handled on another thread, so the test waits until both hubs can answer
    // before it goes on.
    ASSERT_TRUE(eventually([&] { return !m_sdtHub->getSDT(TSID, ONID).isNull(); }));
    ASSERT_TRUE(eventually([&] {
        ArrayOfNITEntry nits;
        m_nitHub->getNITs(nits);
        return !nits.empty();
    }));
    start({&m_tuner0});

    // The handles for the cable and satellite channels are only known at run time, so they are
    // asked for here and used as the expected values in the table.
    int cableChannel = -1, satelliteChannel = -1;
    ASSERT_TRUE(m_facade->queryServiceChannelHandle(cable, cableChannel));
    ASSERT_TRUE(m_facade->queryServiceChannelHandle(satellite, satelliteChannel));
    struct Channel {
        int handle;
        bool result;
        int channel;
    } channels[] = {{h(0), true, 21}, {noSdt, true, 23}, {cable, true, cableChannel}, {satellite, true, satelliteChannel}, {4242, false, -5}};
    for (const Channel& c : channels) {
        int channel = -5;
        EXPECT_EQ(c.result, m_facade->queryServiceChannel(c.handle, channel)) << c.handle;
        EXPECT_EQ(c.channel, channel) << c.handle;
    }
    EXPECT_NE(21, cableChannel);
    // Services 0 and 5 are both on channel 21 and the one without an SDT is on 23. An unknown
    // handle is on no common channel.
    EXPECT_TRUE(m_facade->areServicesOnSameChannel(h(0), h(5)));
    EXPECT_FALSE(m_facade->areServicesOnSameChannel(h(0), noSdt));
    EXPECT_FALSE(m_facade->areServicesOnSameChannel(h(0), 4242));

    // The SDT entry has English guidance first and French second. "ger" matches neither and an
    // empty priority list prefers nothing, so both fall back to the English text. Service 1 has an
    // SDT entry without guidance, which fails just like a missing SDT.
    struct Guidance {
        std::vector<const char*> priorities;
        int handle;
        bool result;
        const char* text;
    } guidances[] = {
        {{"fre", "eng"}, h(0), true, "Langage grossier"}, {{"eng", "fre"}, h(0), true, "Strong language"}, {{"ger"}, h(0), true, "Strong language"},
        {{}, h(0), true, "Strong language"},              {{"fre"}, h(1), false, "x"},                      {{"fre"}, noSdt, false, "x"},
        {{"fre"}, 4242, false, "x"},
    };
    for (const Guidance& g : guidances) {
        ArrayOfLanguageCode priorities;
        for (const char* l : g.priorities) priorities.push_back(LanguageCode(l));
        m_facade->setLanguageSelectionPriorities(priorities);
        // The "x" must survive a failed query, which is why it is the expected text in the failing
        // rows.
        UString text("x");
        unsigned char type = 9;
        bool mode = true;
        EXPECT_EQ(g.result, m_facade->queryServiceGuidanceInformation(g.handle, text, type, mode)) << g.handle;
        EXPECT_EQ(std::string(g.text), text.charArray()) << g.handle;
        if (g.result) {
            EXPECT_EQ(0, type);
        }
    }

    // Service 0 gets region 1 from its SDT entry although the NIT offers 2. Service 1 has an empty
    // entry and falls back to the NIT's 2. The service on stream 5 gets nothing, although the NIT
    // has region 3 for it.
    struct Regions {
        int handle;
        bool result;
        int primary;  // of the one region, -1 for none
    } regions[] = {{h(0), true, 1}, {h(1), true, 2}, {noSdt, false, -1}, {4242, false, -1}};
    for (const Regions& r : regions) {
        ArrayOfTargetRegion found;
        EXPECT_EQ(r.result, m_facade->queryServiceTargetRegions(r.handle, found)) << r.handle;
        if (r.primary < 0) {
            EXPECT_TRUE(found.empty()) << r.handle << ": the NIT is not asked without an SDT";
        } else {
            // ASSERT and not EXPECT, because found[0] is read next.
            ASSERT_EQ(1u, found.size()) << r.handle;
            EXPECT_EQ(r.primary, found[0].primaryRegionCode()) << r.handle;
        }
    }
}

// ---- related content ----

Bytes iconDescriptor(unsigned iconId, const std::string& data) {
    // The final 9 is the length of "image/png" and has to change with that text.
    Bytes p = {0x00, 0x00, static_cast<unsigned char>(0xF8 | iconId), 0x03, 9};
    p = p + testsection::text("image/png") + Bytes{static_cast<unsigned char>(data.size())} + testsection::text(data.c_str());
    return testsection::descriptor(0x7F, p);
}

TEST_F(GuideControl, RelatedContentLinksAndIconsFromHandMadeTables) {
    start({&m_tuner0});
    // Terms 2 and 5 are reported and term 3 is not, so each table's share of the result depends on
    // the terms of its links.
    testrct::Link programme;
    programme.uri = "crid://a.tv/p";
    programme.term = 2;
    testrct::Link other = programme;
    other.term = 3;  // another how-related term: not reported
    testrct::Link series;
    series.uri = "crid://a.tv/s";
    series.term = 5;
    series.iconId = 1;
    series.descriptors = iconDescriptor(1, "first");
    m_rctHub.add(FIRST_SID + 1, testrct::rctSection(FIRST_SID + 1, {programme, other, series}, Bytes()));
    testrct::Link later = programme;
    later.iconId = 1;
    later.descriptors = iconDescriptor(1, "second");
    // A second table for the same service. It repeats icon id 1 with other data, so the icon query
    // further down has to choose between the two.
    m_rctHub.add(FIRST_SID + 1, testrct::rctSection(FIRST_SID + 1, {later}, Bytes()));
    m_rctHub.add(FIRST_SID + 2, testrct::rctSection(FIRST_SID + 2, {other}, Bytes()));

    ArrayOfRCTLinkInfo links;
    ASSERT_TRUE(m_facade->queryRCTLinkInfo(h(1), links));
    // Two of the three links of the first table and the one of the second. The link with term 3 is
    // left out, so the series moves up to index 1.
    ASSERT_EQ(3u, links.size());
    EXPECT_EQ("crid://a.tv/p", std::string(links[0].mediaUri.charArray()));
    EXPECT_EQ(5, links[1].termId);
    EXPECT_EQ(1, links[1].iconId);

    EXPECT_FALSE(m_facade->queryRCTLinkInfo(h(2), links)) << "only links of another term";
    EXPECT_TRUE(links.empty()) << "emptied once the tables were found";
    // A dummy entry makes the difference visible: with no tables for the service the array keeps
    // it, whereas the query before emptied the array.
    links.push_back(RCTLinkInfo());
    EXPECT_FALSE(m_facade->queryRCTLinkInfo(h(3), links)) << "no tables";
    EXPECT_EQ(1u, links.size());
    EXPECT_FALSE(m_facade->queryRCTLinkInfo(4242, links));

    RCTIconInfo icon;
    // No table has an icon with id 0, so the query fails and the icon data stays null.
    EXPECT_FALSE(m_facade->queryRCTIconInfo(h(1), 0, icon));
    EXPECT_TRUE(icon.iconData.isNull());
    ASSERT_TRUE(m_facade->queryRCTIconInfo(h(1), 1, icon));
    ASSERT_FALSE(icon.iconData.isNull());
    EXPECT_EQ("second", std::string(icon.iconData->charArray(), icon.iconData->length())) << "the last table carrying it";
    EXPECT_EQ("image/png", std::string(icon.iconType.charArray()));
    // After a failed query the icon still holds the data of the successful one before it, so a
    // caller has to go by the return value.
    EXPECT_FALSE(m_facade->queryRCTIconInfo(h(1), 5, icon));
    EXPECT_EQ("second", std::string(icon.iconData->charArray(), icon.iconData->length())) << "untouched";
}

}  // namespace

}  // namespace guidecontroltest
