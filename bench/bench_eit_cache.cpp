// The programme guide's intake and store: 100 services with 8 days of schedule each (about
// 100,000 events, written as segmented EIT schedule sections), pushed unpaced through the
// simulated demux, the filter bank, the EIT hub's section pool, the hub and the EIT cache with
// its memory limit of 4,718,592 bytes (so trimming runs during the intake).
//
// Figures: sections per second through the whole path and the bytes the cache holds against its
// limit; the latency of a trim that demotes full events to basic form and of one that clears
// them (a lower memory limit set through the controller, the cache refilled between
// iterations); the latency of a one-day schedule query while the intake runs on another
// thread; and the latency of an 8-hour schedule query of one service through the control API
// (control task, schedule cache, EIT cache) during the intake, with the control task's queue
// depth and the time the hub thread spends in the now/next and schedule caches' notices.
#include "IndexZeroTuner.h"
#include "ivra/ControlTaskCollaborators.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "slx/guide/EventCacheSettings.h"
#include "slx/guide/NowNextCache.h"
#include "slx/guide/ScheduleCache.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/acquisition/AnySDTCache.h"
#include "tests/support/EmptyNitAccessor.h"
#include "tests/support/EmptySdtCache.h"
#include "tests/support/NullSetTop.h"
#include "platform/chip/Demux.h"
#include "platform/chip/DemuxInput.h"
#include "porting/media/zaz_section_filter.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/guide/EITCache.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/NullHomeMultiplexSeeker.h"
#include "slx/selection/TunerCollection.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/TsPacketizer.h"
#include "utilities/QuoltTimer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using testsection::operator+;

const unsigned SERVICES = 100, DAYS = 8, EVENT_SECONDS = 690;
const unsigned ONID = 0x20FA, TSID = 4, FIRST_SID = 1000;
const unsigned DAY = 1548115200u;  // 2019-01-22 00:00 UTC
const unsigned LIMIT = 5242880;    // the porting layer's figure; the cache keeps 90 %
const unsigned STEP = 4;            // packets handed to the demux at a time

class Counter : public EITHub::Client {
public:
    void update(const RawEITSection&, const EITEventTimeRange&) override { ++sections; }
    std::atomic<uint64_t> sections{0};
};

struct Broadcast {
    std::vector<unsigned char> packets;
    unsigned sections = 0;
    unsigned events = 0;
};

// The schedule sections of every service as transport packets of PID 0x12, interleaved as a
// multiplex carries them: the first section of every service, then the second, and so on (so the
// nearer days arrive first and the cache fills towards its limit from the front).
const Broadcast& broadcast() {
    static Broadcast b = [] {
        Broadcast out;
        std::vector<std::vector<eitwriter::Bytes>> perService;
        for (unsigned s = 0; s < SERVICES; ++s) {
            std::vector<eitwriter::Event> events;
            for (unsigned t = DAY + s * 37; t + EVENT_SECONDS <= DAY + DAYS * 86400; t += EVENT_SECONDS) {
                eitwriter::Event e;
                e.id = static_cast<unsigned>(events.size() + 1);
                e.start = t;
                e.duration = EVENT_SECONDS;
                e.descriptors = eitwriter::shortEvent("fre", "Programme " + std::to_string(e.id), "Short text of the programme") +
                                eitwriter::extendedEvent(0, 0, "fre", std::string(60, 'd')) + eitwriter::content(0x10, 0);
                events.push_back(e);
            }
            out.events += static_cast<unsigned>(events.size());
            perService.push_back(eitwriter::schedule(true, eitwriter::Service{ONID, TSID, FIRST_SID + s}, 1, DAY, events));
        }
        testsupport::TsPacketizer packetizer(0x12);
        for (size_t n = 0;; ++n) {
            std::vector<eitwriter::Bytes> round;
            for (const std::vector<eitwriter::Bytes>& sections : perService) {
                if (n < sections.size()) round.push_back(sections[n]);
            }
            if (round.empty()) break;
            out.sections += static_cast<unsigned>(round.size());
            eitwriter::Bytes ts = packetizer.packets(round, true);
            out.packets.insert(out.packets.end(), ts.begin(), ts.end());
        }
        return out;
    }();
    return b;
}

// The EIT cache, counting the sections the hub hands it.
class CountingCache : public EITCache {
public:
    using EITCache::EITCache;
    bool update(const RawEITSection& section, EITEventTimeRange& changed, int tuner) override {
        ++offered;
        return EITCache::update(section, changed, tuner);
    }
    std::atomic<uint64_t> offered{0};
};

// The receiver's guide path over the simulated demux.
class Guide {
public:
    Guide() {
        QuoltTimerInitialise();
        Demux::instance().reset();
        m_bank.initialise();
        m_list.initialise(1000);
        for (unsigned s = 0; s < SERVICES; ++s) {
            m_list.addService(Service(quolt::String("S"), quolt::String("P"), FIRST_SID + s, 100 + static_cast<int>(s), static_cast<int>(s + 1),
                                      -1, -1, ONID, TSID, ONID, 256, -1, 4, 1, NETWORK_TERRESTRIAL, 7));
        }
        m_list.markServiceUIDeletedState(100, false, true, false);
        m_cache.reset(new CountingCache(m_tuners, m_filter, m_list, m_clock, m_nits, LIMIT, 1, m_seeker));
        m_cache->initialise(nullptr, nullptr);
        m_cache->serviceListChanged();
        EventCacheSettings settings;
        m_cache->applySettings(settings);
        // The trim strategy cuts the time window into slices on its first 2 s timer.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        m_hub.reset(new EITHub(m_bank, nullptr, *m_cache, nullptr));
        m_hub->initialise();
        m_hub->registerForEventUpdates(m_counter, EITHub::SCHEDULE_ACTUAL);
        m_hub->lockSucceeded(TransportStreamAddress(21), VectorRazidud_uint8(), m_tuner);
    }
    ~Guide() {
        m_hub.reset();
        m_cache.reset();
        QuoltTimerTerminate();
    }

    // Every packet of the broadcast, 64 at a time, each step left to drain (256 section buffers).
    void ingest(const std::atomic<bool>* stop = nullptr) {
        const std::vector<unsigned char>& bytes = broadcast().packets;
        DemuxInput* input = Demux::instance().playback(ZAZ_PLAYBACK_INPUT_TS_PLAYER);
        unsigned packets = static_cast<unsigned>(bytes.size() / 188);
        for (unsigned i = 0; i < packets; i += STEP) {
            if (stop != nullptr && stop->load()) return;
            input->deliverPackets(&bytes[size_t(i) * 188], std::min(STEP, packets - i));
            drain();
        }
    }
    void drain() {
        for (;;) {
            Demux::instance().waitForCallbacks();
            ZAZ_FilterBankCounters counters;
            zaz_filter_bank_counters(&counters);
            if (Demux::instance().heldBytes() == 0 && counters.blocksInUse == 0 && m_hub->pool(0).buffersLent() == 0) return;
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }
    // Empties the cache and gives it its limit back.
    void clear() {
        m_cache->clear();
        m_cache->setCacheMemoryLimit(LIMIT - LIMIT / 10);
    }
    EITCache& cache() { return *m_cache; }
    EITHub& hub() { return *m_hub; }
    CommonServiceList& list() { return m_list; }
    AnyTuner& tuner() { return m_tuner; }
    // Lost in the hub's pool and, fed faster than the bank reads the chip, in the bank.
    unsigned sectionsLost() const {
        ZAZ_FilterBankCounters counters;
        zaz_filter_bank_counters(&counters);
        return m_hub->pool(0).sectionsLost() + counters.sectionsLost[2];
    }
    uint64_t sectionsOffered() const { return m_cache->offered.load(); }
    uint64_t sectionsStored() const { return m_counter.sections.load(); }

private:
    FilterBank m_bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    CommonServiceList m_list{0x9000};
    testsupport::FixedTimeKeeper m_clock{true, DAY + 60};
    TunerCollection m_tuners;
    NullChannelAccessFilter m_filter;
    NullHomeMultiplexSeeker m_seeker;
    testsupport::EmptyNitAccessor m_nits;
    IndexZeroTuner m_tuner;
    Counter m_counter;
    std::unique_ptr<CountingCache> m_cache;
    std::unique_ptr<EITHub> m_hub;
};

Guide& guide() {
    static Guide g;
    return g;
}

void BM_IntakeThroughPoolHubAndCache(benchmark::State& state) {
    Guide& g = guide();
    uint64_t before = g.sectionsStored(), offered = g.sectionsOffered();
    for (auto _ : state) {
        state.PauseTiming();
        g.clear();
        state.ResumeTiming();
        g.ingest();
    }
    state.counters["sections_lost"] = double(g.sectionsLost());
    state.counters["sections_to_cache"] = double(g.sectionsOffered() - offered) / double(state.iterations());
    state.counters["sections_stored"] = double(g.sectionsStored() - before) / double(state.iterations());
    state.counters["sections_per_s"] = benchmark::Counter(double(broadcast().sections), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["sections"] = double(broadcast().sections);
    state.counters["events"] = double(broadcast().events);
    state.counters["bytes_held"] = double(g.cache().size());
    state.counters["byte_limit"] = double(g.cache().memoryLimit());
    state.SetLabel("demux + filter bank + pool + EIT hub + EIT cache");
}

// mode 0: a limit 64 KiB lower than held, met by demoting the latest slices; mode 1: a limit a
// quarter lower, which demotes every slice it may and then clears the latest ones.
void BM_Trim(benchmark::State& state) {
    Guide& g = guide();
    unsigned held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.clear();
        g.ingest();
        held = g.cache().size();
        unsigned target = state.range(0) == 0 ? held - 65536 : held - held / 4;
        state.ResumeTiming();
        g.cache().setCacheMemoryLimit(target);
    }
    state.counters["bytes_before"] = double(held);
    state.counters["bytes_after"] = double(g.cache().size());
    state.SetLabel(state.range(0) == 0 ? "trim that demotes" : "trim that clears");
}

void BM_QueryScheduleDuringIntake(benchmark::State& state) {
    Guide& g = guide();
    g.clear();
    std::atomic<bool> stop{false};
    std::thread intake([&] {
        while (!stop.load()) g.ingest(&stop);
    });
    unsigned service = 0;
    uint64_t found = 0;
    for (auto _ : state) {
        AnyEITCache::EventRecords events;
        g.cache().querySchedule(ONID, TSID, FIRST_SID + service, DateTime(DAY), 86400, events);
        found += events.size();
        service = (service + 7) % SERVICES;
    }
    stop = true;
    intake.join();
    state.counters["events_per_query"] = double(found) / double(state.iterations());
    state.SetLabel("one day of one service while sections flow");
}

// The caches' update with the time the hub thread spends in it.
template <class Cache>
class TimedCache : public Cache {
public:
    using Cache::Cache;
    void update(const RawEITSection& section, const EITEventTimeRange& changed) override {
        auto start = std::chrono::steady_clock::now();
        Cache::update(section, changed);
        uint64_t ns = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
        spent += ns;
        if (ns > longest) longest = ns;
        ++calls;
    }
    std::atomic<uint64_t> spent{0}, longest{0}, calls{0};
};

typedef testsupport::EmptySdtCache NoSdts;

class GuideSetTop : public NullSetTop {
public:
    GuideSetTop(ServiceList& list, AnyTuner& tuner, EITHub& hub) : NullSetTop(&list), m_tuner(tuner), m_hub(hub) {}
    AnyTuner* tuner(unsigned index) override { return index == 0 ? &m_tuner : nullptr; }
    unsigned numberOfTuners() override { return 1; }
    EITHub* eitHub() override { return &m_hub; }

private:
    AnyTuner& m_tuner;
    EITHub& m_hub;
};

void BM_ControlApiQueryScheduleDuringIntake(benchmark::State& state) {
    Guide& g = guide();
    g.clear();
    NoSdts sdts;
    TimedCache<NowNextCache> nowNext(g.hub(), sdts, g.list());
    TimedCache<ScheduleCache> schedule(g.hub(), sdts, g.list());
    nowNext.initialise();
    schedule.initialise();
    GuideSetTop setTop(g.list(), g.tuner(), g.hub());
    ControlTaskCollaborators c;
    c.eitCacheController = &g.cache().cacheController();
    c.nowNextCache = &nowNext;
    c.scheduleCache = &schedule;
    IVRAControlTask task(setTop, c);
    task.initialise();
    IVRAControlInterface api(task);
    nowNext.enableCaching(true);
    schedule.enableCaching(true);
    ArrayOfInt every;
    api.setScheduleUpdateFilter(DateTime(DAY), DAYS * 86400, every);

    std::atomic<bool> stop{false};
    std::atomic<unsigned> deepest{0};
    std::thread intake([&] {
        while (!stop.load()) g.ingest(&stop);
    });
    std::thread sampler([&] {
        while (!stop.load()) {
            unsigned depth = task.queueDepth();
            if (depth > deepest.load()) deepest = depth;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    unsigned service = 0;
    uint64_t found = 0;
    for (auto _ : state) {
        ServiceEventList events;
        api.querySchedule(DateTime(DAY + 3600), 8 * 3600, 100 + static_cast<int>(service), events);
        found += events.numberOfEvents();
        service = (service + 7) % SERVICES;
    }
    stop = true;
    intake.join();
    sampler.join();
    api.cancelScheduleUpdateFilter();
    nowNext.enableCaching(false);
    schedule.enableCaching(false);
    uint64_t calls = nowNext.calls.load() + schedule.calls.load();
    state.counters["events_per_query"] = double(found) / double(state.iterations());
    state.counters["task_queue_depth_max"] = double(deepest.load());
    state.counters["hub_us_in_caches_per_section"] = calls == 0 ? 0.0 : double(nowNext.spent.load() + schedule.spent.load()) / 1000.0 / double(calls);
    state.counters["hub_us_in_caches_longest"] = double(std::max(nowNext.longest.load(), schedule.longest.load())) / 1000.0;
    state.counters["notices_kept"] = double(schedule.pendingNotices());
    state.SetLabel("8 hours of one service through the control API while sections flow");
}

}  // namespace

BENCHMARK(BM_ControlApiQueryScheduleDuringIntake)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_IntakeThroughPoolHubAndCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Trim)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_QueryScheduleDuringIntake)->Unit(benchmark::kMicrosecond)->UseRealTime();
