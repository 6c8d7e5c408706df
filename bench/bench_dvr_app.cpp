// The recording build's application side: 500 reads of recordings' application records through
// AppRecordings (the 868 bytes read from the store, the magic and version checked, the record
// decoded), beside 500 raw reads of the same associated data from the same store in memory.
#include "app/AnyAppRecordingStore.h"
#include "app/AppRecordingData.h"
#include "app/AppRecordings.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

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

}  // namespace
