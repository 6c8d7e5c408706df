// The guide path on the simulated broadcast. The EIT cache's tune strategy: three multiplexes
// each carry only their own EIT (present/following and schedule actual, no "other" tables) on
// channels 21 to 23; the
// service list also holds a service on channel 24, where nothing is on air. Tuner 0 of the PC
// product shows channel 21 for the viewer; the control task lends the idle tuner 1
// (setTunerForEventAcquisition(1)). Tuner 1 visits the other multiplexes and their events fill the
// cache. The strategy's timers are recorded with the delays it asks for and fired by the test
// through the cache's own timer path, so no test step waits for the strategy's seconds to pass.
// And on the demo broadcast: the availability of all four kinds of EIT, and a service's eight
// days through the control API as the tool wrote them.
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "platform/chip/Demux.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/guide/EITCache.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/EventCacheSettings.h"
#include "slx/guide/NowNextCache.h"
#include "slx/guide/NullHomeMultiplexSeeker.h"
#include "slx/guide/ScheduleCache.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/guide/StandardEITTuneStrategy.h"
#include "slx/selection/TunerCollection.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/slx/acquisition/HubSections.h"
#include "tests/slx/guide/GuideTestSupport.h"
#include "tests/slx/selection/tuners/TunerControlTestSupport.h"
#include "tests/support/EmptySdtCache.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/TsPacketizer.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using guidetest::Bytes;
using tunertest::RecordingObserver;
typedef StandardEITTuneStrategy Strategy;

const unsigned ONID = 0x233A;
// The broadcast time of the test: one hour into the schedule.
const unsigned DAY = guidetest::DAY;
const unsigned NOW = DAY + 3600;

struct Mux {
    int channel;
    unsigned tsid;
    std::vector<unsigned> services;
    bool onAir;
};

const std::vector<Mux>& muxes() {
    static const std::vector<Mux> all = {
        {21, 0x101, {1011, 1012}, true}, {22, 0x102, {1021, 1022}, true}, {23, 0x103, {1031}, true}, {24, 0x104, {1041}, false}};
    return all;
}

// The events of a service: two days of two-hour programmes from the start of the day; event ids
// count from the service id times 100.
std::vector<eitwriter::Event> eventsOf(unsigned sid) {
    std::vector<eitwriter::Event> events;
    for (unsigned i = 0; i < 24; ++i) events.push_back(guidetest::event(sid * 100 + i, DAY + i * 7200, 7200));
    return events;
}

// A multiplex carrying its own services' present/following and schedule EIT, and nothing else,
// in rounds separated by null packets.
Bytes multiplexFile(const Mux& mux) {
    std::vector<Bytes> sections;
    for (unsigned sid : mux.services) {
        eitwriter::Service s{ONID, mux.tsid, sid};
        std::vector<eitwriter::Event> events = eventsOf(sid);
        for (const Bytes& b : eitwriter::presentFollowing(true, s, 1, events[0], events[1])) sections.push_back(b);
        for (const Bytes& b : eitwriter::schedule(true, s, 1, DAY, events)) sections.push_back(b);
    }
    testsupport::TsPacketizer eit(0x12);
    Bytes out;
    for (unsigned round = 0; round < 4; ++round) {
        Bytes packets = eit.packets(sections, false);
        out.insert(out.end(), packets.begin(), packets.end());
        for (unsigned i = 0; i < 40; ++i) {
            Bytes null = testsupport::nullPacket();
            out.insert(out.end(), null.begin(), null.end());
        }
    }
    return out;
}

// The EIT cache, recording the tune strategy's timer requests (ids 2 to 6). Those timers run
// only when the test fires them; the trim strategy's and the window keeper's run as usual.
class RecordingCache : public EITCache {
public:
    using EITCache::EITCache;
    ~RecordingCache() override { stopThread(); }
    bool setTimer(AnyEITTimeoutHandler* handler, int id, int delayMs) override {
        if (id < Strategy::STARTING || id > Strategy::WAITING_FOR_LOCK) return EITCache::setTimer(handler, id, delayMs);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_requests.emplace_back(id, delayMs);
        }
        return EITCache::setTimer(handler, id, HELD_MS);
    }
    std::vector<std::pair<int, int>> requests() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }
    std::pair<int, int> lastRequest() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests.empty() ? std::make_pair(-1, -1) : m_requests.back();
    }

private:
    enum { HELD_MS = 80000000 };
    mutable std::mutex m_lock;
    std::vector<std::pair<int, int>> m_requests;
};

class TwoTunerSetTop : public NullSetTop {
public:
    TwoTunerSetTop(ServiceList& list, AnyTuner& t0, AnyTuner& t1, EITHub& hub) : NullSetTop(&list), m_tuners{&t0, &t1}, m_hub(hub) {
        for (auto& p : m_pmtHubs) p.reset(new PMTHub(m_bank));
    }
    AnyTuner* tuner(unsigned index) override { return index < 2 ? m_tuners[index] : nullptr; }
    PMTHub* pmtHub(unsigned index) override { return index < 2 ? m_pmtHubs[index].get() : nullptr; }
    unsigned numberOfTuners() override { return 2; }
    EITHub* eitHub() override { return &m_hub; }

private:
    AnyTuner* m_tuners[2];
    EITHub& m_hub;
    IdleFilterBank m_bank;
    std::unique_ptr<PMTHub> m_pmtHubs[2];
};

// Both tuners of the PC product with their filter banks on a broadcast, the EIT cache (country
// United Kingdom), the EIT hub over both banks observing tuner 0, the now/next and schedule
// caches, and the control task with its facade over them.
class GuideOnAir : public ::testing::Test {
protected:
    GuideOnAir() : m_tunerCache(0, 100), m_traits(m_tunerCache) {}

    // Writes the test's own multiplexes and their headend, and brings the receiver up.
    void onOwnMultiplexes() {
        std::string headend = "lock-delay-ms 0\n";
        for (const Mux& mux : muxes()) {
            if (!mux.onAir) continue;
            std::string file = "mux" + std::to_string(mux.channel) + ".ts";
            ASSERT_TRUE(hubtest::writeFile(m_root.broadcast(file), multiplexFile(mux)));
            headend += "T " + std::to_string(306000 + 8000 * mux.channel) + " bandwidth=8 bitrate=400000 file=" + file + "\n";
        }
        ASSERT_NO_FATAL_FAILURE(bringUp(m_root.writeHeadend(headend), muxes(), ONID, NOW));
    }
    // Puts the headend on air and builds the receiver's guide path over a service list of the
    // multiplexes' services, with the broadcast time at now.
    void bringUp(const std::string& headend, const std::vector<Mux>& listed, unsigned onid, unsigned now) {
        ASSERT_TRUE(QuoltTimerInitialise());
        Demux::instance().reset();
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(headend)) << SimulatedBroadcast::instance().lastError();
        ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
        ASSERT_TRUE(m_tunerCache.initialise());
        ASSERT_TRUE(m_traits.initialise());
        m_traits.setRFPlanConfiguration(TerrestrialTunerConfiguration(13, false, false, false, ANALOG_TV_SYSTEM_DEFAULT));

        ASSERT_TRUE(m_list.initialise(100));
        int first = -1;
        for (const Mux& mux : listed) {
            CountedPointerOfSolvaneServices found(new ArrayOfService);
            for (unsigned sid : mux.services) {
                found->push_back(Service(quolt::String("S"), quolt::String("P"), sid, -1, -1, -1, -1, static_cast<int>(onid), static_cast<int>(mux.tsid), 0x3005,
                                         256, -1, 13, 1, NETWORK_TERRESTRIAL, 7));
            }
            m_list.foundServices(0, TransportStreamAddress(mux.channel), found, UString("Network"));
            first = first == -1 ? (*found)[0].handle() : first;
        }
        // Scanned services stay hidden from the viewer until listed.
        m_list.markServiceUIDeletedState(first, false, true, false);

        for (unsigned i = 0; i < 2; ++i) {
            m_tuner[i].reset(new TunerControllerProxy(i, m_traits));
            ASSERT_TRUE(m_tuner[i]->initialise(nullptr));
            m_tuner[i]->attach(m_tunes[i]);
            m_banks[i].reset(new FilterBank(static_cast<int>(i)));
            ASSERT_TRUE(m_banks[i]->initialise());
            m_tuners.addTuner(m_tuner[i].get());
        }
        m_clock.known = true;
        m_clock.now = now;
        m_cache.reset(new RecordingCache(m_tuners, m_filter, m_list, m_clock, m_nits, 5242880, 2, m_seeker));
        ASSERT_TRUE(m_cache->initialise(nullptr, nullptr));
        m_cache->setCountry(13);
        m_cache->serviceListChanged();
        m_hub.reset(new EITHub(*m_banks[0], m_banks[1].get(), *m_cache, nullptr));
        ASSERT_TRUE(m_hub->initialise());
        m_tuner[0]->attach(*m_hub);
        m_nowNext.reset(new NowNextCache(*m_hub, m_sdts, m_list));
        m_schedule.reset(new ScheduleCache(*m_hub, m_sdts, m_list));
        ASSERT_TRUE(m_nowNext->initialise() && m_schedule->initialise());

        m_setTop.reset(new TwoTunerSetTop(m_list, *m_tuner[0], *m_tuner[1], *m_hub));
        ControlTaskCollaborators c;
        c.timeKeeper = &m_timeKeeper;
        c.eitCacheController = &m_cache->cacheController();
        c.nowNextCache = m_nowNext.get();
        c.scheduleCache = m_schedule.get();
        m_task.reset(new IVRAControlTask(*m_setTop, c));
        ASSERT_TRUE(m_task->initialise());
        m_facade.reset(new IVRAControlInterface(*m_task));
    }
    void TearDown() override {
        m_facade.reset();
        m_task.reset();
        m_setTop.reset();
        m_nowNext.reset();
        m_schedule.reset();
        if (m_hub != nullptr && m_tuner[0] != nullptr) m_tuner[0]->detach(*m_hub);
        m_hub.reset();
        m_cache.reset();
        for (unsigned i = 0; i < 2; ++i) {
            if (m_tuner[i] != nullptr) m_tuner[i]->detach(m_tunes[i]);
            m_tuner[i].reset();
            m_banks[i].reset();
        }
        Demux::instance().reset();
        QuoltTimerTerminate();
    }

    static EventCacheSettings settings() {
        EventCacheSettings s;
        s.dayLimit = 8;
        s.prioritisedHours = 24;
        s.fullEventFields = 767;
        s.basicEventFields = 1;
        s.nowNextOnly = false;
        return s;
    }
    // Whether the service's present and following events and its whole schedule are stored.
    bool filled(const Mux& mux, unsigned sid) {
        EITEventRecord record;
        if (!m_cache->queryPresentFollowing(ONID, mux.tsid, sid, record, 0) || !m_cache->queryPresentFollowing(ONID, mux.tsid, sid, record, 1)) {
            return false;
        }
        // The events of the next 20 hours (later ones the cache may keep in brief or not at all).
        for (const eitwriter::Event& e : eventsOf(sid)) {
            if (e.start < NOW + 20 * 3600 && !m_cache->queryScheduleForId(ONID, mux.tsid, sid, e.id, record)) return false;
        }
        return true;
    }
    bool muxFilled(const Mux& mux) {
        for (unsigned sid : mux.services) {
            if (!filled(mux, sid)) return false;
        }
        return true;
    }
    bool anyEventOf(const Mux& mux) {
        EITEventRecord record;
        for (unsigned sid : mux.services) {
            if (m_cache->queryPresentFollowing(ONID, mux.tsid, sid, record, 0)) return true;
        }
        return false;
    }
    // The tune strategy asks for this timer next (waits for it).
    ::testing::AssertionResult asks(int id, int delayMs) {
        if (eventually([&] { return m_cache->lastRequest() == std::make_pair(id, delayMs); })) return ::testing::AssertionSuccess();
        std::pair<int, int> last = m_cache->lastRequest();
        return ::testing::AssertionFailure() << "last request: timer " << last.first << " for " << last.second << " ms";
    }
    // Fires the timer as the system timer would (through the cache's queue and thread).
    void fire(int id) {
        size_t before = m_cache->requests().size();
        m_cache->timeout(id);
        ASSERT_TRUE(eventually([&] { return m_cache->requests().size() > before; })) << "timer " << id << " asked for nothing new";
    }
    // The channels the tuner started tuning, in order, a repeat of the same one counted once.
    std::vector<int> visited(unsigned tuner) {
        std::vector<int> out;
        for (const tunertest::Event& e : m_tunes[tuner].events()) {
            if (e.kind == 's' && (out.empty() || out.back() != e.address.channelNumber())) out.push_back(e.address.channelNumber());
        }
        return out;
    }
    bool tunedTo(unsigned tuner, int channel) {
        return m_tunes[tuner].last('s').address.channelNumber() == channel;
    }
    // Locked on the channel once its tune has ended in a lock report: the tuner's state alone shows
    // the last multiplex's lock for a moment with the next one's address, before that tune begins.
    bool lockedOn(unsigned tuner, int channel) {
        const std::vector<tunertest::Event> events = m_tunes[tuner].events();
        if (events.empty() || events.back().kind != 'l' || events.back().address.channelNumber() != channel) return false;
        TransportStreamAddress at;
        m_tuner[tuner]->currentTransportStreamAddress(at);
        return at.channelNumber() == channel && m_tuner[tuner]->isLocked();
    }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
    TerrestrialTunerCache m_tunerCache;
    TerrestrialTunerTraits m_traits;
    CommonServiceList m_list{0x9000};
    std::unique_ptr<TunerControllerProxy> m_tuner[2];
    RecordingObserver m_tunes[2];
    std::unique_ptr<FilterBank> m_banks[2];
    TunerCollection m_tuners;
    NullChannelAccessFilter m_filter;
    NullHomeMultiplexSeeker m_seeker;
    guidetest::EmptyNITs m_nits;
    guidetest::FakeTimeKeeper m_clock;
    testsupport::EmptySdtCache m_sdts;
    TestTimeKeeper m_timeKeeper;
    std::unique_ptr<RecordingCache> m_cache;
    std::unique_ptr<EITHub> m_hub;
    std::unique_ptr<NowNextCache> m_nowNext;
    std::unique_ptr<ScheduleCache> m_schedule;
    std::unique_ptr<TwoTunerSetTop> m_setTop;
    std::unique_ptr<IVRAControlTask> m_task;
    std::unique_ptr<IVRAControlInterface> m_facade;
};

class TuneStrategyOnAir : public GuideOnAir {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(onOwnMultiplexes()); }
};

TEST_F(TuneStrategyOnAir, TheIdleTunerVisitsTheOtherMultiplexesAndTheirSchedulesFillTheCache) {
    const Mux &a = muxes()[0], &b = muxes()[1], &c = muxes()[2];
    ASSERT_TRUE(m_facade->enableEventCache(settings()));

    // The viewer's multiplex: its own events come in on tuner 0, nobody else's.
    ASSERT_TRUE(m_tuner[0]->setCurrentTunerChannel(TransportStreamAddress(a.channel), false));
    ASSERT_TRUE(eventually([&] { return muxFilled(a); })) << "the viewer's multiplex";
    EXPECT_FALSE(anyEventOf(b) || anyEventOf(c));

    ASSERT_TRUE(m_facade->setTunerForEventAcquisition(1));
    EXPECT_FALSE(m_facade->setTunerForEventAcquisition(2));
    // After each message it handles, the task lends its idle tuners: once the second is gone the
    // first has been followed by that.
    std::atomic<int> handled{0};
    ASSERT_TRUE(m_task->postMessage(new CountedMessage(99, handled)));
    ASSERT_TRUE(m_task->postMessage(new CountedMessage(99, handled)));
    ASSERT_TRUE(eventually([&] { return handled.load() == 2; }));
    EXPECT_EQ(1, m_cache->tunerToUse());
    ASSERT_TRUE(asks(Strategy::STARTING, 3000));

    // Present/following search: channel 22, then, as soon as both its services' events are in,
    // channel 23, then channel 24, which never answers: 3 s there.
    fire(Strategy::STARTING);
    ASSERT_TRUE(eventually([&] { return visited(1) == std::vector<int>({b.channel, c.channel, 24}); }))
        << "22 and 23 each left without a timer once their events were in";
    EXPECT_EQ(std::vector<int>({a.channel}), visited(0));
    ASSERT_TRUE(asks(Strategy::PRESENT_FOLLOWING_SEARCH, 3000));
    std::vector<std::pair<int, int>> searched = m_cache->requests();
    ASSERT_GE(searched.size(), 4u);
    for (size_t i = searched.size() - 3; i < searched.size(); ++i) {
        EXPECT_EQ(std::make_pair(static_cast<int>(Strategy::PRESENT_FOLLOWING_SEARCH), 3000), searched[i]) << "22, 23, 24";
    }

    // Schedule search (the viewer asked for no time range, so every multiplex is visited): 21 is
    // tuner 0's, which keeps it; then tuner 1 goes round again, 45 s a multiplex.
    fire(Strategy::PRESENT_FOLLOWING_SEARCH);
    ASSERT_TRUE(asks(Strategy::SCHEDULE_SEARCH, 45000));
    EXPECT_TRUE(tunedTo(1, 24)) << "tuner 1 stays; tuner 0 shows channel 21";
    fire(Strategy::SCHEDULE_SEARCH);
    ASSERT_TRUE(asks(Strategy::SCHEDULE_SEARCH, 45000));
    ASSERT_TRUE(eventually([&] { return tunedTo(1, b.channel); }));
    ASSERT_TRUE(eventually([&] { return muxFilled(b); })) << "channel 22's schedules";
    fire(Strategy::SCHEDULE_SEARCH);
    ASSERT_TRUE(asks(Strategy::SCHEDULE_SEARCH, 45000));
    ASSERT_TRUE(eventually([&] { return tunedTo(1, c.channel); }));
    ASSERT_TRUE(eventually([&] { return muxFilled(c); })) << "channel 23's schedules";
    fire(Strategy::SCHEDULE_SEARCH);
    ASSERT_TRUE(eventually([&] { return tunedTo(1, 24); }));

    // Dwelling, round the list: 21 on tuner 0 (locked at the first test: 310 s less 3 s), then
    // tuner 1 on 22 and 23, and 24, which is left after fifteen lock tests.
    fire(Strategy::SCHEDULE_SEARCH);
    ASSERT_TRUE(asks(Strategy::WAITING_FOR_LOCK, 3000));
    fire(Strategy::WAITING_FOR_LOCK);
    ASSERT_TRUE(asks(Strategy::DWELLING, 307000));
    for (const Mux* mux : {&b, &c}) {
        fire(Strategy::DWELLING);
        ASSERT_TRUE(asks(Strategy::WAITING_FOR_LOCK, 3000));
        ASSERT_TRUE(eventually([&] { return lockedOn(1, mux->channel); })) << mux->channel;
        fire(Strategy::WAITING_FOR_LOCK);
        ASSERT_TRUE(asks(Strategy::DWELLING, 307000)) << mux->channel;
    }
    fire(Strategy::DWELLING);
    ASSERT_TRUE(asks(Strategy::WAITING_FOR_LOCK, 3000));
    ASSERT_TRUE(eventually([&] {
        TransportStreamAddress at;
        m_tuner[1]->currentTransportStreamAddress(at);
        return at.channelNumber() == 24 && !m_tuner[1]->isLocked();
    }));
    size_t before = m_cache->requests().size();
    for (unsigned test = 1; test < 15; ++test) {
        fire(Strategy::WAITING_FOR_LOCK);
        ASSERT_TRUE(asks(Strategy::WAITING_FOR_LOCK, 3000)) << "test " << test;
    }
    EXPECT_EQ(before + 14, m_cache->requests().size());
    fire(Strategy::WAITING_FOR_LOCK);  // the fifteenth: round to 21 again
    ASSERT_TRUE(asks(Strategy::WAITING_FOR_LOCK, 3000));
    fire(Strategy::WAITING_FOR_LOCK);
    ASSERT_TRUE(asks(Strategy::DWELLING, 307000)) << "tuner 0 is still locked on 21";
    EXPECT_TRUE(lockedOn(0, a.channel)) << "the viewer's tuner never moved";
    EXPECT_EQ(std::vector<int>({a.channel}), visited(0));
}

// The written events a schedule list lacks, as " id@start" each.
std::string missingEvents(const std::vector<eitwriter::Event>& written, ServiceEventList& list) {
    std::string missing;
    for (const eitwriter::Event& event : written) {
        bool found = false;
        for (unsigned i = 0; i < list.numberOfEvents() && !found; ++i) found = list.getEvent(i)->id() == event.id;
        if (!found) missing += " " + std::to_string(event.id) + "@" + std::to_string(event.start);
    }
    return missing;
}

// The demo broadcast carries every multiplex's present/following and schedule tables on each
// one: with tuner 0 on one multiplex, all four kinds arrive.
TEST_F(GuideOnAir, OnTheDemoBroadcastAvailabilityGathersAllFourKinds) {
    std::string folder = std::string(QUOLT_BINARY_DIR) + "/demo-broadcast";
    ASSERT_TRUE(testsupport::makeDemoBroadcast(folder));
    const demobroadcast::Plan& plan = demobroadcast::demoPlan();
    std::vector<Mux> listed;
    for (const demobroadcast::Multiplex& m : plan.multiplexes) {
        Mux mux{static_cast<int>(m.channel), m.tsid, {}, true};
        for (const demobroadcast::Service& service : m.services) mux.services.push_back(service.id);
        listed.push_back(mux);
    }
    ASSERT_NO_FATAL_FAILURE(bringUp(folder + "/headend.txt", listed, plan.originalNetworkId, static_cast<unsigned>(plan.clockUtc) + 60));
    ASSERT_TRUE(m_facade->enableEventCache(settings()));
    ASSERT_TRUE(m_tuner[0]->setCurrentTunerChannel(TransportStreamAddress(listed[0].channel), false));
    EXPECT_TRUE(hubtest::waitFor([&] { return m_facade->queryEITAvailability() == (1 | 2 | 4 | 8); }, 120000))
        << m_facade->queryEITAvailability();

    // The first service's eight days through the control API: the events the tool wrote, in time
    // order. Once the broadcast time is known the cache keeps what starts before midnight eight
    // days on; events after that are kept only when they came before the time did, which depends
    // on how fast the machine is, so the list must hold the window's events and may hold more. The
    // broadcast is paced in real time and a loaded machine may need several passes of the
    // schedule's sections; the deadline only ends a hung run.
    const demobroadcast::Service& first = plan.multiplexes[0].services[0];
    std::vector<eitwriter::Event> written = demobroadcast::scheduleOf(plan, first);
    const unsigned windowEnd = static_cast<unsigned>(plan.clockUtc - plan.clockUtc % 86400 + plan.days * 86400);
    std::vector<eitwriter::Event> inWindow;
    for (const eitwriter::Event& event : written) {
        if (event.start < windowEnd) inWindow.push_back(event);
    }
    int handle = -1;
    ASSERT_TRUE(m_facade->getServiceHandleFromDvbService(plan.originalNetworkId, plan.multiplexes[0].tsid, first.id, handle));
    ServiceEventList list;
    EXPECT_TRUE(hubtest::waitFor(
        [&] {
            return m_facade->querySchedule(DateTime(static_cast<unsigned>(plan.clockUtc)), plan.days * 86400, handle, list) &&
                   missingEvents(inWindow, list).empty();
        },
        180000))
        << list.numberOfEvents() << " of " << inWindow.size() << "; missing:" << missingEvents(inWindow, list);
    // The window's events lead the list in time order; what follows is later events that came
    // before the time did, in any number.
    EXPECT_LE(list.numberOfEvents(), written.size());
    for (unsigned i = 0; i < list.numberOfEvents() && i < inWindow.size(); ++i) {
        EXPECT_EQ(inWindow[i].id, list.getEvent(i)->id()) << i;
        EXPECT_EQ(inWindow[i].start, list.getEvent(i)->startTime().cTime32()) << i;
    }

    // Quolt One's events link to the same events of its HD simulcast, Quolt One HD.
    ASSERT_GT(list.numberOfEvents(), 0u);
    const ServiceEvent& film = *list.getEvent(0);
    const demobroadcast::Service& hd = plan.multiplexes[1].services[0];
    ServiceEventList alternatives;
    EXPECT_TRUE(hubtest::waitFor([&] { return m_facade->queryHdSimulcastAlternative(film, alternatives) && alternatives.numberOfEvents() == 1; },
                                 180000));
    ASSERT_EQ(1u, alternatives.numberOfEvents());
    EXPECT_EQ(hd.id, alternatives.getEvent(0)->sid());
    EXPECT_EQ(film.id(), alternatives.getEvent(0)->id());
    EXPECT_EQ(film.startTime().cTime32(), alternatives.getEvent(0)->startTime().cTime32());
}

}  // namespace
