// The guide's intake path of the benchmarks: a schedule of services over days (one event every
// EVENT_SECONDS, written as segmented EIT schedule sections with the descriptors a benchmark
// chooses), as transport packets of PID 0x12 interleaved as a multiplex carries them (the first
// section of every service, then the second, and so on: the nearer days arrive first), pushed
// unpaced through the simulated demux, the filter bank, the EIT hub's section pool, the hub and
// the EIT cache with the porting layer's memory limit.
#ifndef BENCH_EITINTAKEBENCH_H
#define BENCH_EITINTAKEBENCH_H

#include "IndexZeroTuner.h"
#include "platform/chip/Demux.h"
#include "platform/chip/DemuxInput.h"
#include "porting/media/zaz_section_filter.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/guide/EITCache.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/EventCacheSettings.h"
#include "slx/guide/NullHomeMultiplexSeeker.h"
#include "slx/selection/TunerCollection.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/EmptyNitAccessor.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/NullSetTop.h"
#include "tests/support/TsPacketizer.h"
#include "utilities/QuoltTimer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace eitintake {

const unsigned SERVICES = 100, DAYS = 8, EVENT_SECONDS = 690;
const unsigned LIMIT = 5242880;  // the porting layer's figure; the cache keeps 90 %
const unsigned STEP = 4;         // packets handed to the demux at a time

// Where the schedule is carried and what each event says (service index, event).
struct Schedule {
    unsigned onid;
    unsigned tsid;
    unsigned firstSid;
    unsigned day;  // 00:00 UTC of the first day
    std::function<eitwriter::Bytes(unsigned service, const eitwriter::Event& event)> descriptors;
};

struct Broadcast {
    std::vector<eitwriter::Bytes> sections;  // service by service
    std::vector<unsigned char> packets;      // interleaved
    unsigned events = 0;
};

inline Broadcast broadcastOf(const Schedule& schedule) {
    Broadcast out;
    std::vector<std::vector<eitwriter::Bytes>> perService;
    for (unsigned s = 0; s < SERVICES; ++s) {
        std::vector<eitwriter::Event> events;
        for (unsigned t = schedule.day + s * 37; t + EVENT_SECONDS <= schedule.day + DAYS * 86400; t += EVENT_SECONDS) {
            eitwriter::Event e;
            e.id = static_cast<unsigned>(events.size() + 1);
            e.start = t;
            e.duration = EVENT_SECONDS;
            e.descriptors = schedule.descriptors(s, e);
            events.push_back(e);
        }
        out.events += static_cast<unsigned>(events.size());
        perService.push_back(
            eitwriter::schedule(true, eitwriter::Service{schedule.onid, schedule.tsid, schedule.firstSid + s}, 1, schedule.day, events));
        out.sections.insert(out.sections.end(), perService.back().begin(), perService.back().end());
    }
    testsupport::TsPacketizer packetizer(0x12);
    for (size_t n = 0;; ++n) {
        std::vector<eitwriter::Bytes> round;
        for (const std::vector<eitwriter::Bytes>& sections : perService) {
            if (n < sections.size()) round.push_back(sections[n]);
        }
        if (round.empty()) break;
        eitwriter::Bytes ts = packetizer.packets(round, true);
        out.packets.insert(out.packets.end(), ts.begin(), ts.end());
    }
    return out;
}

class Counter : public EITHub::Client {
public:
    void update(const RawEITSection&, const EITEventTimeRange&) override { ++sections; }
    std::atomic<uint64_t> sections{0};
};

// The EIT cache, counting the sections the hub hands it.
class CountingCache : public EITCache {
public:
    using EITCache::EITCache;
    ~CountingCache() override { stopThread(); }
    bool update(const RawEITSection& section, EITEventTimeRange& changed, int tuner) override {
        ++offered;
        return EITCache::update(section, changed, tuner);
    }
    std::atomic<uint64_t> offered{0};
};

// The receiver's guide path over the simulated demux, for the broadcast of the schedule.
class Guide {
public:
    Guide(const Schedule& schedule, const Broadcast& broadcast) : m_broadcast(broadcast), m_clock(true, schedule.day + 60) {
        QuoltTimerInitialise();
        Demux::instance().reset();
        m_bank.initialise();
        m_list.initialise(1000);
        for (unsigned s = 0; s < SERVICES; ++s) {
            m_list.addService(Service(quolt::String("S"), quolt::String("P"), schedule.firstSid + s, 100 + static_cast<int>(s),
                                      static_cast<int>(s + 1), -1, -1, schedule.onid, schedule.tsid, schedule.onid, 256, -1, 4, 1,
                                      NETWORK_TERRESTRIAL, 7));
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

    // Every packet of the broadcast, STEP at a time, each step left to drain.
    void ingest(const std::atomic<bool>* stop = nullptr) {
        const std::vector<unsigned char>& bytes = m_broadcast.packets;
        DemuxInput* input = Demux::instance().playback(ZAZ_PLAYBACK_INPUT_TS_PLAYER);
        unsigned packets = static_cast<unsigned>(bytes.size() / 188);
        for (unsigned i = 0; i < packets; i += STEP) {
            if (stop != nullptr && stop->load()) return;
            input->deliverPackets(&bytes[size_t(i) * 188], std::min(STEP, packets - i));
            drain();
        }
    }
    // Waits until the demux has handed everything on and the bank and the hub's pool hold nothing,
    // woken by the road's threads (no polling: the feeding thread sleeps once per step).
    void drain() {
        while (!zaz_filter_bank_wait_idle(60000) || !m_hub->pool(0).waitUntilNoneLent(60000)) {
        }
    }
    // Empties the cache and gives it its limit back.
    void clear() {
        m_cache->clear();
        m_cache->setCacheMemoryLimit(LIMIT - LIMIT / 10);
    }
    CountingCache& cache() { return *m_cache; }
    EITHub& hub() { return *m_hub; }
    CommonServiceList& list() { return m_list; }
    AnyTuner& tuner() { return m_tuner; }
    const AnyTimeKeeper& clock() const { return m_clock; }
    // Lost in the hub's pool and, fed faster than the bank reads the chip, in the bank.
    unsigned sectionsLost() const {
        ZAZ_FilterBankCounters counters;
        zaz_filter_bank_counters(&counters);
        return m_hub->pool(0).sectionsLost() + counters.sectionsLost[2];
    }
    uint64_t sectionsOffered() const { return m_cache->offered.load(); }
    uint64_t sectionsStored() const { return m_counter.sections.load(); }

private:
    const Broadcast& m_broadcast;
    FilterBank m_bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    CommonServiceList m_list{0x9000};
    testsupport::FixedTimeKeeper m_clock;
    TunerCollection m_tuners;
    NullChannelAccessFilter m_filter;
    NullHomeMultiplexSeeker m_seeker;
    testsupport::EmptyNitAccessor m_nits;
    IndexZeroTuner m_tuner;
    Counter m_counter;
    std::unique_ptr<CountingCache> m_cache;
    std::unique_ptr<EITHub> m_hub;
};

// A schedule, its broadcast, and the guide path made on first use; one per benchmark program.
class Intake {
public:
    explicit Intake(Schedule schedule) : m_schedule(std::move(schedule)), m_broadcast(broadcastOf(m_schedule)) {}
    const Broadcast& broadcast() const { return m_broadcast; }
    Guide& guide() {
        if (!m_guide) m_guide.reset(new Guide(m_schedule, m_broadcast));
        return *m_guide;
    }

private:
    Schedule m_schedule;
    Broadcast m_broadcast;
    std::unique_ptr<Guide> m_guide;
};

// The set-top box the control task of a benchmark stands on: the guide path's service list, its
// one tuner and its EIT hub.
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

inline double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU seconds each thread of the process has run, by thread name (threads of one name summed),
// from the scheduler's own account of every task.
inline std::map<std::string, double> threadCpuSeconds() {
    std::map<std::string, double> out;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return out;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::string dir = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(dir + "/comm"), schedstat(dir + "/schedstat");
        std::string name;
        double ns = 0;
        if (std::getline(comm, name) && (schedstat >> ns)) out[name] += ns / 1e9;
    }
    closedir(tasks);
    return out;
}

}  // namespace eitintake

#endif
