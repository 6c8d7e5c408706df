// The EIT tune strategy over the real window keeper and banks, with tuners that go where they are
// sent and timers the tests fire: starting, the present/following and schedule searches with
// their early advance, barker multiplexes, the tuner that already shows a multiplex, and the
// dwelling cycle's lock tests. Every delay is read from the timer requests.
#include "slx/acquisition/AnyTuner.h"
#include "slx/guide/AnyNordigBarkerChannelFinder.h"
#include "slx/guide/RamEITNowNextEventBank.h"
#include "slx/guide/RamEITScheduleEventBank.h"
#include "slx/guide/StandardEITEventWindowKeeper.h"
#include "slx/guide/StandardEITTuneStrategy.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "tests/slx/guide/GuideTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tunestrategytest {

namespace {

using namespace guidetest;

// A tuner that is wherever it was last sent, locked when the test says so.
class PlacedTuner : public AnyTuner {
public:
    explicit PlacedTuner(unsigned id, int channel = 0) : m_id(id) {
        if (channel != 0) at = TransportStreamAddress(channel);
    }
    void attach(AnyTunerObserver&) override {}
    void detach(AnyTunerObserver&) override {}
    unsigned tunerId() const override { return m_id; }
    void currentTransportStreamAddress(TransportStreamAddress& address) const override { address = at; }
    bool getSignalInfo(const TransportStreamAddress&, ZAZ_SignalParams&, ZAZ_TuneToParams&) const override { return false; }
    bool getSignalInfo(ZAZ_SignalParams&, ZAZ_TuneToParams&) const override { return true; }
    bool isLocked() const override { return locked; }
    bool setCurrentTunerChannel(const TransportStreamAddress& address, bool) override {
        requests.push_back(address.channelNumber());
        at = address;
        return true;
    }

    TransportStreamAddress at;
    std::vector<int> requests;
    bool locked = false;

private:
    unsigned m_id;
};

// Names one barker channel for every network.
class OneBarker : public AnyNordigBarkerChannelFinder {
public:
    explicit OneBarker(int channel) : m_channel(channel) {}
    bool barkerChannelForONID(unsigned, CountryCode, const TransportStreamAddress&, TransportStreamAddress& barker, bool) override {
        barker = TransportStreamAddress(m_channel);
        return true;
    }

private:
    int m_channel;
};

class TuneStrategy : public ::testing::Test {
protected:
    // The services, in list order, on these channels.
    void build(const std::vector<int>& channels, AnyNordigBarkerChannelFinder* finder = nullptr) {
        m_list.reset(new CommonServiceList(0x9000));
        ASSERT_TRUE(m_list->initialise(1000));
        std::vector<int> handles;
        for (unsigned i = 0; i < channels.size(); ++i) {
            Service s = service(i);
            s.setHandles(Service::NO_HANDLE, Service::NO_HANDLE);
            ASSERT_TRUE(m_list->addDownloadedService(TransportStreamAddress(channels[i]), s, UString("N")));
            handles.push_back(s.handle());
        }
        // Services added by hand start hidden from the viewer, as scanned ones do until listed.
        m_list->markServiceUIDeletedState(handles[0], false, true, false);
        m_clock.known = true;
        m_clock.now = DAY;
        m_keeper.reset(new StandardEITEventWindowKeeper(m_timers));
        ASSERT_TRUE(m_keeper->initialise(*m_list, m_clock, 8));
        ASSERT_TRUE(m_keeper->notifyServiceListChanged());
        m_strategy.reset();
        m_nowNext.reset(new RamEITNowNextEventBank);
        m_schedule.reset(new RamEITScheduleEventBank);
        ASSERT_TRUE(m_nowNext->initialise(static_cast<unsigned>(channels.size()), 2));
        ASSERT_TRUE(m_schedule->initialise(static_cast<unsigned>(channels.size())));
        m_strategy.reset(new StandardEITTuneStrategy(m_timers, m_filter, finder, nullptr, *m_list, m_tuners));
        ASSERT_TRUE(m_strategy->initialise(m_keeper->server(), *m_nowNext, *m_schedule));
        // The viewer looked at a day of the last service's schedule: the prioritised range (the
        // service, already the newest of the window, keeps its place).
        unsigned last = static_cast<unsigned>(channels.size() - 1);
        m_keeper->notifyScheduleEventsQueried(ServiceIdentifier(ONID, TSID, FIRST_SID + last, 0), DateTime(DAY), 86400);
    }
    static EITEventRecord& record(unsigned id, unsigned start, unsigned end) {
        EITEventKey key(static_cast<unsigned short>(id), EITEventTimeRange(start, end), 1, true);
        key.setState(EVENT_FULL);
        return *new EITEventRecord(key);
    }
    // The service's present and following events arrive, as the section handler reports them.
    void presentFollowingArrives(unsigned i) {
        m_nowNext->storeEvent(i, 0, record(1, DAY, DAY + 600));
        m_nowNext->storeEvent(i, 1, record(2, DAY + 600, DAY + 1200));
        m_strategy->eventReceived(ServiceIdentifier(ONID, TSID, FIRST_SID + i, 0), EITEventTimeRange(DAY, DAY + 600), true);
    }
    // A schedule event covering the whole prioritised day.
    void scheduleArrives(unsigned i) {
        m_schedule->storeEvent(i, record(3, DAY, DAY + 86400));
        m_strategy->eventReceived(ServiceIdentifier(ONID, TSID, FIRST_SID + i, 0), EITEventTimeRange(DAY, DAY + 86400), false);
    }
    // Tuner 0 alone over the channels, every service's events complete: the strategy started and
    // its first timer fired, so it goes straight to dwelling.
    void startDwellingOnTuner0(const std::vector<int>& channels) {
        m_tuners.addTuner(&m_tuner0);
        ASSERT_NO_FATAL_FAILURE(build(channels));
        for (unsigned i = 0; i < channels.size(); ++i) {
            presentFollowingArrives(i);
            scheduleArrives(i);
        }
        ASSERT_TRUE(m_strategy->startTuning(0));
        ASSERT_TRUE(m_timers.fire(StandardEITTuneStrategy::STARTING));
    }
    int delayOf(int id) const { return m_timers.isArmed(id) ? m_timers.armed.at(id).delayMs : -1; }
    // The one timer of the strategy armed (-1 for none).
    int armedId() const {
        int found = -1;
        for (int id = StandardEITTuneStrategy::STARTING; id <= StandardEITTuneStrategy::WAITING_FOR_LOCK; ++id) {
            if (m_timers.isArmed(id)) found = found == -1 ? id : -2;
        }
        return found;
    }

    FakeTimerManager m_timers;
    FakeTimeKeeper m_clock;
    NullChannelAccessFilter m_filter;
    std::unique_ptr<CommonServiceList> m_list;
    std::unique_ptr<StandardEITEventWindowKeeper> m_keeper;
    std::unique_ptr<RamEITNowNextEventBank> m_nowNext;
    std::unique_ptr<RamEITScheduleEventBank> m_schedule;
    TunerCollection m_tuners;
    PlacedTuner m_tuner0{0, 30};
    PlacedTuner m_tuner1{1, 31};
    std::unique_ptr<StandardEITTuneStrategy> m_strategy;
};

TEST_F(TuneStrategy, StartsOnceOnATunerThatExistsThreeSecondsLater) {
    m_tuners.addTuner(&m_tuner0);
    ASSERT_NO_FATAL_FAILURE(build({21}));
    EXPECT_FALSE(m_strategy->startTuning(1)) << "no tuner 1";
    m_timers.refuse = true;
    EXPECT_FALSE(m_strategy->startTuning(0)) << "no timer";
    m_timers.refuse = false;
    ASSERT_TRUE(m_strategy->startTuning(0));
    EXPECT_EQ(StandardEITTuneStrategy::STARTING, m_strategy->state());
    EXPECT_EQ(3000, delayOf(StandardEITTuneStrategy::STARTING));
    EXPECT_FALSE(m_strategy->startTuning(0)) << "already tuning";
    EXPECT_TRUE(m_strategy->stopTuning());
    EXPECT_EQ(-1, armedId());
    EXPECT_EQ(StandardEITTuneStrategy::IDLE, m_strategy->state());
    EXPECT_TRUE(m_strategy->stopTuning()) << "true when not tuning too";
}

TEST_F(TuneStrategy, WithEveryServiceCompleteItGoesStraightToDwelling) {
    ASSERT_NO_FATAL_FAILURE(startDwellingOnTuner0({21, 22}));
    EXPECT_EQ(StandardEITTuneStrategy::WAITING_FOR_LOCK, m_strategy->state());
    EXPECT_EQ(StandardEITTuneStrategy::WAITING_FOR_LOCK, armedId());
    EXPECT_EQ(3000, delayOf(StandardEITTuneStrategy::WAITING_FOR_LOCK));
    EXPECT_EQ(std::vector<int>({21}), m_tuner0.requests) << "the first multiplex of the list, no search";
}

// Service 0 and 2 share channel 21, service 1 is on 22: the first multiplex holds both, and once
// their events are in the search moves on at once; then the schedule search does the same.
TEST_F(TuneStrategy, SearchesVisitEachMultiplexOnceAndMoveOnWhenItsTargetsAreComplete) {
    m_tuners.addTuner(&m_tuner0);
    ASSERT_NO_FATAL_FAILURE(build({21, 22, 21}));
    ASSERT_TRUE(m_strategy->startTuning(0));
    ASSERT_TRUE(m_timers.fire(StandardEITTuneStrategy::STARTING));
    EXPECT_EQ(std::vector<int>({21}), m_tuner0.requests);
    EXPECT_EQ(StandardEITTuneStrategy::PRESENT_FOLLOWING_SEARCH, m_strategy->state());
    EXPECT_EQ(3000, delayOf(StandardEITTuneStrategy::PRESENT_FOLLOWING_SEARCH));

    presentFollowingArrives(0);
    EXPECT_EQ(std::vector<int>({21}), m_tuner0.requests) << "service 2 is still missing";
    scheduleArrives(1);  // not a target: nothing moves
    presentFollowingArrives(2);
    EXPECT_EQ(std::vector<int>({21, 22}), m_tuner0.requests) << "moved on before the 3 s";
    EXPECT_EQ(StandardEITTuneStrategy::PRESENT_FOLLOWING_SEARCH, armedId());

    // Service 1's data never comes: after 3 s the present/following search is over and the
    // schedule search starts on channel 21 (service 1's schedule is complete).
    ASSERT_TRUE(m_timers.fire(StandardEITTuneStrategy::PRESENT_FOLLOWING_SEARCH));
    EXPECT_EQ(std::vector<int>({21, 22, 21}), m_tuner0.requests);
    EXPECT_EQ(StandardEITTuneStrategy::SCHEDULE_SEARCH, m_strategy->state());
    EXPECT_EQ(45000, delayOf(StandardEITTuneStrategy::SCHEDULE_SEARCH));
    scheduleArrives(0);
    m_strategy->eventReceived(ServiceIdentifier(ONID, TSID, FIRST_SID + 2, 0), EITEventTimeRange(DAY - 7200, DAY - 3600), false);
    EXPECT_EQ(StandardEITTuneStrategy::SCHEDULE_SEARCH, m_strategy->state()) << "an event outside the range moves nothing";
    scheduleArrives(2);
    EXPECT_EQ(StandardEITTuneStrategy::WAITING_FOR_LOCK, m_strategy->state()) << "nothing left to search: dwelling";
    EXPECT_EQ(std::vector<int>({21, 22, 21}), m_tuner0.requests) << "the first dwell multiplex is where the tuner is";
}

TEST_F(TuneStrategy, ScheduleSearchInABarkerCountryTunesTheBarkerMultiplex) {
    struct Case {
        CountryCode country;
        int tuned;
    } cases[] = {{8, 40}, {3, 40}, {37, 40}, {4, 22}, {13, 22}};
    for (const Case& c : cases) {
        m_tuners.clear();
        m_tuners.addTuner(&m_tuner0);
        m_tuner0.requests.clear();
        m_tuner0.at = TransportStreamAddress(30);
        ASSERT_NO_FATAL_FAILURE(build({22}, new OneBarker(40)));
        m_strategy->setCountry(c.country);
        presentFollowingArrives(0);
        ASSERT_TRUE(m_strategy->startTuning(0));
        ASSERT_TRUE(m_timers.fire(StandardEITTuneStrategy::STARTING));
        EXPECT_EQ(StandardEITTuneStrategy::SCHEDULE_SEARCH, m_strategy->state()) << c.country;
        EXPECT_EQ(std::vector<int>({c.tuned}), m_tuner0.requests) << c.country;
        m_timers.armed.clear();
    }
}

// The viewer's tuner 0 shows channel 22: the search takes it for that multiplex and leaves tuner
// 1 where it is; the next multiplex goes to tuner 1 again.
TEST_F(TuneStrategy, AMultiplexTheOtherTunerShowsIsTakenFromIt) {
    m_tuner0.at = TransportStreamAddress(22);
    m_tuners.addTuner(&m_tuner0);
    m_tuners.addTuner(&m_tuner1);
    ASSERT_NO_FATAL_FAILURE(build({22, 23}));
    ASSERT_TRUE(m_strategy->startTuning(1));
    ASSERT_TRUE(m_timers.fire(StandardEITTuneStrategy::STARTING));
    EXPECT_EQ(&m_tuner0, m_strategy->tunerInUse());
    EXPECT_EQ(std::vector<int>({22}), m_tuner0.requests);
    EXPECT_TRUE(m_tuner1.requests.empty());
    presentFollowingArrives(0);
    EXPECT_EQ(&m_tuner1, m_strategy->tunerInUse());
    EXPECT_EQ(std::vector<int>({23}), m_tuner1.requests);
    EXPECT_EQ(std::vector<int>({22}), m_tuner0.requests);
}

// Dwelling over channels 21 and 22: 21 never locks and is left after 15 lock tests 3 s apart;
// 22 locks at the second test and is kept 310 s from its tune; then 21 again.
TEST_F(TuneStrategy, DwellingKeepsALockedMultiplex310SecondsAndLeavesOneThatNeverLocks) {
    ASSERT_NO_FATAL_FAILURE(startDwellingOnTuner0({21, 22}));
    unsigned tests = 0;
    while (m_tuner0.requests.size() == 1) {
        ASSERT_EQ(StandardEITTuneStrategy::WAITING_FOR_LOCK, armedId());
        ASSERT_EQ(3000, delayOf(StandardEITTuneStrategy::WAITING_FOR_LOCK));
        ASSERT_TRUE(m_timers.fire(StandardEITTuneStrategy::WAITING_FOR_LOCK));
        ++tests;
        ASSERT_LE(tests, 20u);
    }
    EXPECT_EQ(15u, tests);
    EXPECT_EQ(std::vector<int>({21, 22}), m_tuner0.requests);

    ASSERT_TRUE(m_timers.fire(StandardEITTuneStrategy::WAITING_FOR_LOCK));  // first test: not locked
    m_tuner0.locked = true;
    ASSERT_TRUE(m_timers.fire(StandardEITTuneStrategy::WAITING_FOR_LOCK));  // second test: locked
    EXPECT_EQ(StandardEITTuneStrategy::DWELLING, armedId());
    EXPECT_EQ(310000 - 6000, delayOf(StandardEITTuneStrategy::DWELLING));
    ASSERT_TRUE(m_timers.fire(StandardEITTuneStrategy::DWELLING));
    EXPECT_EQ(std::vector<int>({21, 22, 21}), m_tuner0.requests) << "round again";
    EXPECT_EQ(StandardEITTuneStrategy::WAITING_FOR_LOCK, armedId());
}

// A change of the prioritised window while a lock test is pending restarts the strategy; the
// pending test must not fire into the restarted strategy and leave it idle.
TEST_F(TuneStrategy, ARestartWhileWaitingForLockStartsAfreshAndKeepsGoing) {
    ASSERT_NO_FATAL_FAILURE(startDwellingOnTuner0({21, 22}));
    ASSERT_EQ(StandardEITTuneStrategy::WAITING_FOR_LOCK, armedId());
    m_keeper->setPrioritisedInitialRange(3600);  // tells the observers
    EXPECT_EQ(StandardEITTuneStrategy::STARTING, armedId());
    EXPECT_EQ(StandardEITTuneStrategy::STARTING, m_strategy->state());
    ASSERT_TRUE(m_timers.fire(StandardEITTuneStrategy::STARTING));
    EXPECT_EQ(StandardEITTuneStrategy::WAITING_FOR_LOCK, m_strategy->state());

    // A country change restarts it too; the same country does not.
    m_strategy->setCountry(4);
    EXPECT_EQ(StandardEITTuneStrategy::STARTING, armedId());
    ASSERT_TRUE(m_timers.fire(StandardEITTuneStrategy::STARTING));
    m_strategy->setCountry(4);
    EXPECT_EQ(StandardEITTuneStrategy::WAITING_FOR_LOCK, armedId());

    // A timer for a state that is no longer current leaves the strategy idle.
    m_strategy->timeout(StandardEITTuneStrategy::SCHEDULE_SEARCH);
    EXPECT_EQ(StandardEITTuneStrategy::IDLE, m_strategy->state());
}

}  // namespace

}  // namespace tunestrategytest
