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
#include "EitIntakeBench.h"
#include "ivra/ControlTaskCollaborators.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "slx/guide/NowNextCache.h"
#include "slx/guide/ScheduleCache.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/acquisition/AnySDTCache.h"
#include "tests/support/EmptySdtCache.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/guide/EITHub.h"
#include "tests/support/EitSectionWriter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <string>
#include <memory>
#include <thread>
#include <vector>

namespace {

using testsection::operator+;

using eitintake::DAYS;
using eitintake::SERVICES;

const unsigned ONID = 0x20FA, TSID = 4, FIRST_SID = 1000;
const unsigned DAY = 1548115200u;  // 2019-01-22 00:00 UTC

eitintake::Intake& intake() {
    static eitintake::Intake i(eitintake::Schedule{ONID, TSID, FIRST_SID, DAY, [](unsigned, const eitwriter::Event& e) {
                                                       return eitwriter::shortEvent("fre", "Programme " + std::to_string(e.id),
                                                                                    "Short text of the programme") +
                                                              eitwriter::extendedEvent(0, 0, "fre", std::string(60, 'd')) + eitwriter::content(0x10, 0);
                                                   }});
    return i;
}

const eitintake::Broadcast& broadcast() { return intake().broadcast(); }
eitintake::Guide& guide() { return intake().guide(); }

void BM_IntakeThroughPoolHubAndCache(benchmark::State& state) {
    eitintake::Guide& g = guide();
    uint64_t before = g.sectionsStored(), offered = g.sectionsOffered();
    double processCpu = 0;
    std::map<std::string, double> threadCpu;
    for (auto _ : state) {
        state.PauseTiming();
        g.clear();
        state.ResumeTiming();
        std::map<std::string, double> threadsBefore = eitintake::threadCpuSeconds();
        double start = eitintake::processCpuSeconds();
        g.ingest();
        processCpu += eitintake::processCpuSeconds() - start;
        for (const auto& thread : eitintake::threadCpuSeconds()) threadCpu[thread.first] += thread.second - threadsBefore[thread.first];
    }
    // The share of the threads the path hands each section through.
    for (const char* name : {"demux callbacks", "filterbank task", "SA_SectionReady", "EITHub"}) {
        std::string counter = std::string("cpu_s_") + name;
        std::replace(counter.begin(), counter.end(), ' ', '_');
        state.counters[counter] = threadCpu[name] / double(state.iterations());
    }
    // Every thread of the path (demux, bank, pool, hub, cache and the feeding thread), where the
    // CPU column counts the feeding thread alone.
    state.counters["process_cpu_s"] = processCpu / double(state.iterations());
    state.counters["sections_lost"] = double(g.sectionsLost());
    state.counters["sections_to_cache"] = double(g.sectionsOffered() - offered) / double(state.iterations());
    state.counters["sections_stored"] = double(g.sectionsStored() - before) / double(state.iterations());
    state.counters["sections_per_s"] = benchmark::Counter(double(broadcast().sections.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["sections"] = double(broadcast().sections.size());
    state.counters["events"] = double(broadcast().events);
    state.counters["bytes_held"] = double(g.cache().size());
    state.counters["byte_limit"] = double(g.cache().memoryLimit());
    state.SetLabel("demux + filter bank + pool + EIT hub + EIT cache");
}

// mode 0: a limit 64 KiB lower than held, met by demoting the latest slices; mode 1: a limit a
// quarter lower, which demotes every slice it may and then clears the latest ones.
void BM_Trim(benchmark::State& state) {
    eitintake::Guide& g = guide();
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
    eitintake::Guide& g = guide();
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

using eitintake::GuideSetTop;

void BM_ControlApiQueryScheduleDuringIntake(benchmark::State& state) {
    eitintake::Guide& g = guide();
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
