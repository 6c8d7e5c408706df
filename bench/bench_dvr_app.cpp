// The recording build's application side. In the running receiver (on a root folder of its own
// whose list one scan filled): the program started with a stick it records to plugged in, up to
// the DVR helper's start-up check finding the module ready (status 0: the stick found, mounted and
// validated, the tuner manager and the helper made), beside the plain start that the application
// key benchmark (bench_app_keys) waits for, the menu application running, in the same run.
// In memory: 500 reads of recordings' application records through AppRecordings (the 868 bytes
// read from the store, the magic and version checked, the record decoded), beside 500 raw reads
// of the same associated data from the same store in memory.
#include "app/AnyAppRecordingStore.h"
#include "app/AppRecordingData.h"
#include "app/AppRecordings.h"
#include "bench/ReceiverBenchRoot.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/DemoBroadcast.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string g_startRoot;

// Each iteration starts the receiver on the bench's root and waits until the log has `line`; the
// time from the start to that is the iteration's.
void startUntil(benchmark::State& state, const std::string& line) {
    for (auto _ : state) {
        auto begin = Clock::now();
        ReceiverProcess receiver(g_startRoot);
        bool there = receiver.waitFor(line, 120, 0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        receiver.type("RESET\n");
        receiver.waitForExit();
        if (!there) {
            if (getenv("QUOLT_BENCH_DEBUG") != nullptr) fprintf(stderr, "%s\n", receiver.seen().c_str());
            state.SkipWithError(("the receiver's log did not come to \"" + line + "\"").c_str());
            break;
        }
    }
}

bool prepareStartRoot(benchmark::State& state) {
    if (receiverbench::prepareRootWith(g_startRoot, "demo-broadcast", testsupport::makeDemoBroadcast)) return true;
    state.SkipWithError("no root folder with a scanned list");
    return false;
}

// The plain start: up to the menu application running, as the application key benchmark waits.
void PlainStartToTheMenuApplication(benchmark::State& state) {
    if (!prepareStartRoot(state)) return;
    startUntil(state, "the menu application runs");
}

// With a stick the receiver records to (its DVR folder on it) plugged in before the start: up to
// the DVR helper's check finding status 0.
void DvrStartToStatusReady(benchmark::State& state) {
    if (!prepareStartRoot(state)) return;
    const std::string plug = "QUOLT_ROOT='" + g_startRoot + "' quolt-usb ";
    if (!receiverbench::run("mkdir -p '" + g_startRoot + "/stick/DVR/RECS' && " + plug + "plug sdb '" + g_startRoot + "/stick'")) {
        state.SkipWithError("the stick could not be plugged in");
        return;
    }
    startUntil(state, "app/dvrhelper: DVR module status 0 after the check\n");
    receiverbench::run(plug + "unplug sdb");
}

const int kRecordings = 500;

// The associated data of 500 recordings in memory, each a stored record of this version.
class MemoryRecordStore : public AnyAppRecordingStore {
public:
    MemoryRecordStore() {
        for (int id = 1; id <= kRecordings; ++id) {
            AppRecordingData data;
            data.setResumePosition(id * 7);
            data.setWatched(id % 3 == 0);
            m_records[id].assign(data.bytes(), data.bytes() + AppRecordingData::SIZE);
        }
    }
    ReadResult readAssociatedData(int id, unsigned char* buffer, unsigned length) override {
        auto at = m_records.find(id);
        if (at == m_records.end()) return READ_NO_DATA;
        std::memcpy(buffer, at->second.data(), length < at->second.size() ? length : at->second.size());
        return READ_OK;
    }
    bool writeAssociatedData(int id, const unsigned char* data, unsigned length) override {
        m_records[id].assign(data, data + length);
        return true;
    }

private:
    std::map<int, std::vector<unsigned char>> m_records;
};

void BM_AppRecordingDataReads(benchmark::State& state) {
    MemoryRecordStore store;
    AppRecordings recordings(store, nullptr);
    long watched = 0;
    for (auto _ : state) {
        for (int id = 1; id <= kRecordings; ++id) watched += recordings.getRecordingData(id).isWatched() ? 1 : 0;
    }
    benchmark::DoNotOptimize(watched);
    state.SetItemsProcessed(state.iterations() * kRecordings);
}
BENCHMARK(BM_AppRecordingDataReads);

void BM_RawAssociatedDataReads(benchmark::State& state) {
    MemoryRecordStore store;
    unsigned char buffer[AppRecordingData::SIZE];
    long sum = 0;
    for (auto _ : state) {
        for (int id = 1; id <= kRecordings; ++id) {
            store.readAssociatedData(id, buffer, sizeof buffer);
            sum += buffer[0];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kRecordings);
}
BENCHMARK(BM_RawAssociatedDataReads);
BENCHMARK(PlainStartToTheMenuApplication)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DvrStartToStatusReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
