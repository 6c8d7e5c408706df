// CRC-32 throughput of the section CRC beside zlib's crc32 over the same 64 MiB buffer. The two
// are different CRCs of equal strength (zlib's is the reflected one), so the figure compares
// the speed of the table code alone.
#include "utilities/QuoltCrc.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

const unsigned BUFFER_SIZE = 64u << 20;

const std::vector<unsigned char>& buffer() {
    static std::vector<unsigned char> data = [] {
        std::vector<unsigned char> d(BUFFER_SIZE);
        uint32_t x = 0x12345678u;
        for (auto& b : d) {
            x = x * 1664525u + 1013904223u;
            b = static_cast<unsigned char>(x >> 24);
        }
        return d;
    }();
    return data;
}

void BM_QuoltCrc32(benchmark::State& state) {
    const auto& data = buffer();
    Quolt_BuildCrcTable();
    for (auto _ : state) {
        unsigned long crc = Quolt_CalculateCrcValue(0xFFFFFFFFul, data.data(), BUFFER_SIZE);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BUFFER_SIZE);
}

// The portable path, used where the processor has no carry-less multiplication.
void BM_QuoltCrc32Tables(benchmark::State& state) {
    const auto& data = buffer();
    for (auto _ : state) {
        unsigned long crc = Quolt_CalculateCrcValueWithTables(0xFFFFFFFFul, data.data(), BUFFER_SIZE);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BUFFER_SIZE);
}

void BM_ZlibCrc32(benchmark::State& state) {
    const auto& data = buffer();
    for (auto _ : state) {
        uLong crc = crc32(0L, data.data(), BUFFER_SIZE);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BUFFER_SIZE);
}

void BM_QuoltCrc32Zeroes(benchmark::State& state) {
    for (auto _ : state) {
        unsigned long crc = Quolt_CalculateCrcValueForZeroes(0xFFFFFFFFul, BUFFER_SIZE);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BUFFER_SIZE);
}

}  // namespace

BENCHMARK(BM_QuoltCrc32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuoltCrc32Tables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuoltCrc32Zeroes)->Unit(benchmark::kMillisecond);
