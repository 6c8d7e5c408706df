// The now/next and schedule caches over a real EIT hub and EIT cache: nothing before caching is
// switched on, the availability bits, the notices (one per service handle, the schedule window
// and services of interest), the queries by service handle, and notices that meet a full queue:
// kept and merged, never waited for, all delivered once there is room.
#include "slx/acquisition/AnySDTCache.h"
#include "slx/acquisition/EventUpdateMessage.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/slx/guide/GuideChainTest.h"
#include "utilities/BasicArrays.h"
#include "utilities/MessageQueue.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace guidecachestest {

namespace {

using namespace guidetest;

// The event type is 0 for a present event, 1 for a following one and 2 for a schedule.
typedef std::pair<int, int> Notice;  // service handle, event type

class GuideCaches : public GuideChainTest {
protected:
    // The service list has to exist before startChain, which dereferences it. The macro is needed
    // because a failed ASSERT inside startChain leaves just that function, not this one.
    void SetUp() override {
        m_list = serviceList(10);
        ASSERT_NO_FATAL_FAILURE(startChain(DAY + 13 * 3600));
        ASSERT_TRUE(m_queue.initialise(256));
    }
    // The order matters. m_queue belongs to this class and would be destroyed before the base's
    // caches, so the chain is taken down first; drain then frees the messages left over, and the
    // timers end after the chain that ran on them.
    void TearDown() override {
        stopChain();
        drain();
        QuoltTimerTerminate();
    }
    // Schedule sections are stored once the trim strategy has laid out its slices (its first
    // timer on the cache thread): delivered again until they are.
    bool deliverSchedule(const Bytes& section) {
        return hubtest::waitFor([&] { return deliver(section); });
    }
    // Null means m_queue, which a default argument cannot name. The receiver owns the message,
    // hence the delete once both fields are copied. The cast is unchecked, so the queue must carry
    // nothing but EventUpdateMessage.
    std::vector<Notice> drain(MessageQueue* queue = nullptr) {
        std::vector<Notice> out;
        while (AnyMessage* m = (queue != nullptr ? queue : &m_queue)->receive(0)) {
            const EventUpdateMessage& u = static_cast<const EventUpdateMessage&>(*m);
            out.emplace_back(u.serviceHandle(), u.eventType());
            delete m;
        }
        return out;
    }
    // Event ids follow the version: version 1 gives event 11 at 13:00 and event 21 at 13:30, half
    // an hour each. Section 0 holds the present event, section 1 the following one.
    Bytes presentFollowing(unsigned service, bool actual, unsigned version, unsigned section = 0) {
        std::vector<Bytes> both = eitwriter::presentFollowing(actual, eitService(service), version, event(10 + version, DAY + 13 * 3600, 1800),
                                                              event(20 + version, DAY + 13 * 3600 + 1800, 1800, eitwriter::content(0x14, 2)));
        return both[section];
    }
    // Returns the first section alone, so the events have to fit into it.
    Bytes scheduleOf(unsigned service, bool actual, unsigned version, const std::vector<eitwriter::Event>& events) {
        return eitwriter::schedule(actual, eitService(service), version, DAY, events)[0];
    }

    MessageQueue m_queue;
};

TEST_F(GuideCaches, NothingArrivesBeforeCachingAndAvailabilityGathersAllFourKinds) {
    m_nowNext->registerForUpdates(&m_queue);
    ArrayOfInt all;
    // An empty list leaves no service out, as the notices for the third and fourth service show.
    m_schedule->registerForUpdates(&m_queue, DateTime(DAY), 8 * 86400, all);
    std::vector<eitwriter::Event> day = {event(1, DAY + 14 * 3600, 1800)};
    EXPECT_FALSE(deliver(presentFollowing(0, true, 1)));
    EXPECT_FALSE(deliver(scheduleOf(0, true, 1, day)));
    EXPECT_EQ(0, m_nowNext->queryAvailability() | m_schedule->queryAvailability());
    EXPECT_TRUE(drain().empty());

    m_nowNext->enableCaching(true);
    m_schedule->enableCaching(true);
    EXPECT_TRUE(deliver(presentFollowing(0, true, 1)));
    EXPECT_EQ(1, m_nowNext->queryAvailability());
    EXPECT_TRUE(deliver(presentFollowing(1, false, 1)));
    EXPECT_TRUE(deliverSchedule(scheduleOf(2, true, 1, day)));
    EXPECT_TRUE(deliverSchedule(scheduleOf(3, false, 1, day)));
    EXPECT_EQ(3, m_nowNext->queryAvailability());
    // Now/next reports 1 for the actual stream and 3 once another stream is there too; 12 stands
    // for both schedule kinds together.
    EXPECT_EQ(12, m_schedule->queryAvailability());
    std::vector<Notice> notices = drain();
    std::set<Notice> seen(notices.begin(), notices.end());
    EXPECT_TRUE(seen.count(Notice(FIRST_HANDLE, 0)));
    EXPECT_TRUE(seen.count(Notice(FIRST_HANDLE + 1, 0)));
    EXPECT_TRUE(seen.count(Notice(FIRST_HANDLE + 2, 2)));
    EXPECT_TRUE(seen.count(Notice(FIRST_HANDLE + 3, 2)));

    m_nowNext->enableCaching(false);
    EXPECT_FALSE(deliver(presentFollowing(4, true, 1))) << "switched off: the hub has no client for it";
}

TEST_F(GuideCaches, OneNoticePerServiceHandleOfTheTriplet) {
    // The same service listed again in another network: two handles, one triplet.
    const int twinHandle = FIRST_HANDLE + 50;
    // Same network, stream and service ids as the list's entry for FIRST_HANDLE + 5, so one
    // section has to be reported under both handles.
    Service twin(quolt::String("S"), quolt::String("P"), FIRST_SID + 5, twinHandle, 90, -1, -1, static_cast<int>(ONID), static_cast<int>(TSID),
                 0x3001, 256, -1, 4, 1, NETWORK_TERRESTRIAL, 7);
    ASSERT_TRUE(m_list->addService(twin));
    m_list->markServiceUIDeletedState(FIRST_HANDLE, false, true, false);
    // startChain told the cache about the list before the twin was in it.
    m_cache->serviceListChanged();
    m_nowNext->registerForUpdates(&m_queue);
    m_nowNext->enableCaching(true);
    ASSERT_TRUE(deliver(presentFollowing(5, true, 1)));
    ASSERT_TRUE(deliver(presentFollowing(5, true, 1, 1)));
    std::vector<Notice> notices = drain();
    std::set<Notice> seen(notices.begin(), notices.end());
    // Counted on the vector, since the set would hide a repeated notice: two handles times two
    // sections.
    EXPECT_EQ(4u, notices.size());
    EXPECT_TRUE(seen.count(Notice(FIRST_HANDLE + 5, 0)) && seen.count(Notice(twinHandle, 0)));
    EXPECT_TRUE(seen.count(Notice(FIRST_HANDLE + 5, 1)) && seen.count(Notice(twinHandle, 1)));
}

TEST_F(GuideCaches, ScheduleNoticesFollowTheWindowAndTheServicesOfInterest) {
    m_schedule->enableCaching(true);
    // The window runs from 15:00 to 16:00. Event 1 lasts from 14:30 to 15:00 and merely touches
    // it; event 2 runs on to 15:30 and overlaps.
    unsigned windowStart = DAY + 15 * 3600;
    ArrayOfInt only;
    only.push_back(FIRST_HANDLE + 1);
    m_schedule->registerForUpdates(&m_queue, DateTime(windowStart), 3600, only);
    EXPECT_TRUE(m_schedule->isRequiredService(ONID, FIRST_SID + 1));
    EXPECT_FALSE(m_schedule->isRequiredService(ONID, FIRST_SID + 2));

    // Ends exactly where the window starts: no notice.
    ASSERT_TRUE(deliverSchedule(scheduleOf(1, true, 1, {event(1, windowStart - 1800, 1800)})));
    EXPECT_TRUE(drain().empty());
    ASSERT_TRUE(deliverSchedule(scheduleOf(1, true, 2, {event(2, windowStart - 1800, 3600)})));
    EXPECT_EQ(std::vector<Notice>{Notice(FIRST_HANDLE + 1, 2)}, drain());
    ASSERT_TRUE(deliverSchedule(scheduleOf(2, true, 1, {event(3, windowStart, 600)})));
    EXPECT_TRUE(drain().empty()) << "not a service of interest";

    // Only unknown handles: queue and window stay, every service becomes of interest.
    ArrayOfInt unknown;
    unknown.push_back(4242);
    MessageQueue other;
    ASSERT_TRUE(other.initialise(8));
    // Of this second registration just the services take effect: service 2, silent before, is now
    // reported, and on m_queue, not on other.
    m_schedule->registerForUpdates(&other, DateTime(DAY), 60, unknown);
    EXPECT_EQ(EITEventTimeRange(DateTime(windowStart), 3600), m_schedule->updateWindow());
    ASSERT_TRUE(deliverSchedule(scheduleOf(2, true, 2, {event(4, windowStart, 600)})));
    EXPECT_EQ(std::vector<Notice>{Notice(FIRST_HANDLE + 2, 2)}, drain());
    EXPECT_TRUE(drain(&other).empty());

    // Unregistering with another queue still stops the notices.
    m_schedule->unregisterForUpdates(&other);
    ASSERT_TRUE(deliverSchedule(scheduleOf(2, true, 3, {event(5, windowStart, 600)})));
    EXPECT_TRUE(drain().empty());
}

TEST_F(GuideCaches, QueriesByServiceHandle) {
    m_nowNext->enableCaching(true);
    m_schedule->enableCaching(true);
    ASSERT_TRUE(deliver(presentFollowing(0, true, 1, 1)));
    ServiceEvent present, following;
    ASSERT_TRUE(m_nowNext->getNowNext(FIRST_HANDLE, present, following)) << "the following event alone";
    EXPECT_FALSE(present.valid());
    EXPECT_EQ(21u, following.id());
    UString name("unchanged");
    EXPECT_FALSE(m_nowNext->queryCurrentEventServiceName(FIRST_HANDLE, name)) << "the present event's name is empty";
    // The content byte 0x14 becomes the high byte and the user byte 2 the low one; an unknown
    // event or service gives 0.
    EXPECT_EQ(0x1402, m_nowNext->getEventGenre(FIRST_HANDLE, 21)) << "the following event's genre";
    EXPECT_EQ(0, m_nowNext->getEventGenre(FIRST_HANDLE, 99));
    EXPECT_EQ(0, m_nowNext->getEventGenre(4242, 21));
    ServiceEvent byId;
    EXPECT_TRUE(m_nowNext->getEvent(FIRST_HANDLE, 21, byId));
    EXPECT_FALSE(m_nowNext->getEvent(4242, 21, byId));

    std::vector<eitwriter::Event> events;
    // Six half hours back to back from 14:00 to 17:00, so the three-hour query below must return
    // each of them, in start order.
    for (unsigned i = 0; i < 6; ++i) events.push_back(event(100 + i, DAY + 14 * 3600 + i * 1800, 1800, eitwriter::content(i % 2 ? 0x10 : 0x40)));
    for (const Bytes& section : eitwriter::schedule(true, eitService(0), 1, DAY, events)) ASSERT_TRUE(deliverSchedule(section));
    ServiceEventList list;
    ASSERT_TRUE(m_schedule->getEvents(DateTime(DAY + 14 * 3600), 3 * 3600, FIRST_HANDLE, list));
    ASSERT_EQ(6u, list.numberOfEvents());
    for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(100u + i, list.getEvent(i)->id());
    EXPECT_TRUE(m_schedule->getEvent(FIRST_HANDLE, 103, byId));
    EXPECT_EQ("E103", std::string(byId.name().charArray()));
    EXPECT_FALSE(m_schedule->getEvents(DateTime(DAY + 14 * 3600), 3600, 4242, list));
    ServiceEventList nowNext;
    // At 14:01 with length 0, just the first event would match. Its 1800 seconds stretch the range
    // to 14:31, past the second event's start at 14:30.
    ASSERT_TRUE(m_schedule->getNowNextEvents(DateTime(DAY + 14 * 3600 + 60), 0, FIRST_HANDLE, nowNext));
    EXPECT_EQ(2u, nowNext.numberOfEvents()) << "widened by the first event's duration";
}

// A full queue: the hub thread's update returns at once; the refused notices are kept once per
// service and type, and all arrive when the queue has room.
TEST_F(GuideCaches, NoticesMeetingAFullQueueAreKeptMergedAndDeliveredLater) {
    MessageQueue small;
    ASSERT_TRUE(small.initialise(2));
    m_nowNext->registerForUpdates(&small);
    m_nowNext->enableCaching(true);
    // Nobody reads the queue here, so it takes the notices of services 0 and 1 in round 1 and is
    // full. The other eight are kept; later rounds add 0 and 1 and merge the rest, which makes ten
    // kept instead of 28.
    for (unsigned round = 1; round <= 3; ++round) {
        for (unsigned s = 0; s < 10; ++s) ASSERT_TRUE(deliver(presentFollowing(s, true, round)));
    }
    EXPECT_EQ(10u, m_nowNext->pendingNotices()) << "each service's present-event notice kept once over three rounds";
    std::set<int> notified;
    // A flush can place two notices at most, so ten need five flushes; the guard ends the loop if
    // one is lost. The set absorbs services that are reported twice.
    for (int guard = 0; guard < 20 && notified.size() < 10; ++guard) {
        for (const Notice& n : drain(&small)) notified.insert(n.first);
        m_nowNext->flushNotices();
    }
    EXPECT_EQ(10u, notified.size());
    EXPECT_EQ(0u, m_nowNext->pendingNotices());
    // The local queue dies with this test body, before TearDown stops the caches, so the cache has
    // to let go of it here.
    m_nowNext->registerForUpdates(nullptr);
}

}  // namespace

}  // namespace guidecachestest
