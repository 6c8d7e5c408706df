// A page's programme search: titles containing "News" over eight days of 12 channels' schedules
// (half-hour programmes, 384 a channel) through the search natives, from the request to the
// searcher's ready event, beside the bare walk of the same window through the HBB_DVB programme
// functions the searcher asks (the schedule queries and records alone, no query, no thread).
#include "tests/hbb_src/FakeHbbObjects.h"

#include "hbb_src/HbbDvb.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "ooif/OoifSearch.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// A title is picked by (id + channel) % 6, and "News" stands at 0 and 3, so one programme in three
// matches: 128 of a channel's 384.
const char* const kTitles[] = {"Evening News", "Garden Hour", "The Big Quiz", "World News", "Film Club", "Kitchen Table"};
const int kChannels = 12;
const uint32_t kStart = 1797228000u;

// The schedule of 12 channels: a programme every half hour for eight days from kStart.
class Schedule : public hbbfake::FakeBroadcastClient {
public:
    int getChannelListSize() override { return kChannels; }
    int getChannelIdByIndex(int index) override { return 100 + index; }
    // Keeps the channel and first programme number for the id and record calls that follow, so it
    // must come before them. A start three half hours after kStart gives m_first 3; an earlier one
    // than kStart gives 0. The count depends on the window alone: 691200 seconds give 384.
    int getNumProgrammes(int channelId, int, int start, int window) override {
        m_channel = channelId;
        m_first = (uint32_t(start) > kStart ? uint32_t(start) - kStart : 0) / 1800;
        return int(uint32_t(window) / 1800);
    }
    int getProgramIdByIndex(int index) override { return int(m_first) + index; }
    bool getProgramInfo(int id, HBB_DVB_Program* p) override {
        std::memset(p, 0, sizeof *p);
        // The channel comes from the last schedule query, not from the id: id 2 after a query for
        // channel 100 gives 102 % 6 = 0, "Evening News".
        std::snprintf(p->name, sizeof p->name, "%s", kTitles[unsigned(id + m_channel) % 6]);
        p->startTime = int32_t(kStart + uint32_t(id) * 1800);
        p->duration = 1800;
        p->channelId = m_channel;
        p->programmeId = id;
        return true;
    }

private:
    int m_channel = 0;
    uint32_t m_first = 0;
};

class Clock : public AnyOoifClock {
public:
    // The comma sets the time, one day after kStart, and then returns true.
    bool utcSeconds(uint32_t& seconds) override { return seconds = kStart + 86400, true; }
};

std::mutex g_mutex;
std::condition_variable g_ready;
// Guarded by g_mutex and never reset, so a waiter compares it with a value read earlier.
int g_events = 0;

void listener(int, void*, void*) {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_events;
    g_ready.notify_all();
}

// Registers its own members by address, so the destructor takes them back before they are
// destroyed.
struct Guide {
    Guide() {
        hbb::InitialiseChannelInfo(&schedule);
        hbb::InitialiseEitInfo(&schedule);
        ooif::setSearchClock(&clock);
        native_SearchManagerSetListener(listener);
    }
    ~Guide() {
        native_SearchManagerSetListener(nullptr);
        ooif::setSearchClock(nullptr);
        hbb::DeinitialiseAll();
    }
    Schedule schedule;
    Clock clock;
};

void BM_PageSearchNewsOverEightDays(benchmark::State& state) {
    Guide guide;
    void* manager = nullptr;
    void* search = nullptr;
    void* result = nullptr;
    void* query = nullptr;
    native_SearchManagerCreate(&manager, 1, "bench");
    native_SearchManagerCreateSearch(manager, 1, &search);
    native_SearchGetResult(search, &result);
    native_SearchCreateQuery("Programme.title", 6, "News", &query);
    double length = 0;
    for (auto _ : state) {
        native_SearchResultsAbort(result);
        native_SearchSetQuery(search, query);
        int done = 0;
        // Held from before the request until the wait releases it, so an event cannot slip in
        // before the count is read. The listener locks the same mutex and so has to run on another
        // thread.
        std::unique_lock<std::mutex> lock(g_mutex);
        const int before = g_events;
        if (native_SearchResultsGetResults(result, 0, 100000, &done) != 0) {
            state.SkipWithError("the search did not start");
            // The lock frees itself here and the handles are still released below.
            break;
        }
        // The predicate ignores spurious wake-ups.
        g_ready.wait(lock, [before] { return g_events > before; });
        lock.unlock();
        native_SearchResultsGetLength(result, &length);
    }
    state.counters["results"] = length;
    native_QueryReleaseHandle(query);
    native_SearchResultsReleaseHandle(result);
    native_MetadataSearchReleaseHandle(search);
    native_SearchManagerReleaseHandle(manager);
}
BENCHMARK(BM_PageSearchNewsOverEightDays)->Unit(benchmark::kMicrosecond);

void BM_ScheduleWalkOverEightDays(benchmark::State& state) {
    Guide guide;
    size_t records = 0;
    for (auto _ : state) {
        // Reset each round, so the counter shows one walk: 12 x 384 = 4608.
        records = 0;
        for (int c = 0; c < HBB_DVB_GetChannelListSize(); ++c) {
            // Asked before the channel's records, because the schedule remembers one channel at a
            // time.
            const int n = HBB_DVB_GetNumProgrammes(HBB_DVB_GetChannelIDByIndex(c), 0, int(kStart), Daved::EITSearcher::WINDOW_SECONDS);
            for (int j = 0; j < n; ++j) {
                HBB_DVB_Program p;
                if (HBB_DVB_GetProgramInfo(HBB_DVB_GetProgramIDByIndex(j), &p)) ++records;
                benchmark::DoNotOptimize(p);
            }
        }
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_ScheduleWalkOverEightDays)->Unit(benchmark::kMicrosecond);

}  // namespace
