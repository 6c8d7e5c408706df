// The non-volatile data store on its block files: value writes per second (with the real file
// syncs, and the syncs counted per write), beside a bare file write with one sync as the
// baseline, and start-up recovery of a full 512 KiB store.
#include "bench/BenchStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void NvdsValueWrite(benchmark::State& state) {
    const uint32_t size = static_cast<uint32_t>(state.range(0));
    ZAZ_NonVolatileTestSetSync(1);
    freshStore();
    std::vector<unsigned char> value(size, 0x5A);
    ZAZ_NonVolatileResetCounters();
    uint32_t key = 0;
    for (auto _ : state) {
        value[0] = static_cast<unsigned char>(key);
        if (!NVDS_WriteCompleteValue(1, key % 50, size, value.data())) state.SkipWithError("write refused");
        ++key;
    }
    ZAZ_NonVolatileCounters counters;
    ZAZ_NonVolatileGetCounters(&counters);
    state.SetItemsProcessed(state.iterations());
    state.counters["fsyncs_per_write"] =
        benchmark::Counter(static_cast<double>(counters.syncs) / static_cast<double>(state.iterations()));
    state.counters["block_writes_per_write"] =
        benchmark::Counter(static_cast<double>(counters.writes) / static_cast<double>(state.iterations()));
}
BENCHMARK(NvdsValueWrite)->Arg(16)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: the same bytes written once into a file and synced once.
void FileWriteWithOneSync(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    std::string path = benchRoot().path() + "/baseline.bin";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    std::vector<unsigned char> value(size, 0x5A);
    off_t offset = 0;
    for (auto _ : state) {
        if (pwrite(fd, value.data(), size, offset) != static_cast<ssize_t>(size) || fsync(fd) != 0)
            state.SkipWithError("write failed");
        offset = (offset + static_cast<off_t>(size)) % (1 << 20);
    }
    close(fd);
    unlink(path.c_str());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FileWriteWithOneSync)->Arg(16)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Start-up recovery (block files read and every segment checked) of a store filled until it
// refuses, with values of 16 to 1000 bytes.
void NvdsStartUpOfAFullStore(benchmark::State& state) {
    ZAZ_NonVolatileTestSetSync(0);
    freshStore();
    std::vector<unsigned char> value(1000, 0xA5);
    uint32_t key = 0;
    while (NVDS_WriteCompleteValue(2, key, 16 + (key * 37) % 985, value.data())) ++key;
    ZAZ_NonVolatileTestSetSync(1);
    for (auto _ : state) {
        NVDS_ShutDown();
        ICENVRAM_Init();
        if (!NVDS_StartUp() || NVDS_NumberOfKeys() != key) state.SkipWithError("start-up lost keys");
    }
    state.counters["keys"] = benchmark::Counter(static_cast<double>(key));
}
BENCHMARK(NvdsStartUpOfAFullStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
