// The cost of the type-erased core against std::vector: appending ints and byte strings, and
// inserting at the front (one byte move of the tail per insert).
#include "utilities/BasicArrays.h"

#include <benchmark/benchmark.h>

#include <vector>

static void VectorCore_PushBackInt(benchmark::State& state) {
    for (auto _ : state) {
        // Built afresh in each iteration, so growth from empty and the destructor are timed too;
        // declared outside the loop, it would keep growing from one iteration to the next.
        ArrayOfInt a;
        for (int i = 0; i < state.range(0); ++i) a.push_back(i);
        benchmark::DoNotOptimize(a.begin());
    }
}
// The argument is what state.range(0) returns, so a reported time covers 1000 appends, not one.
BENCHMARK(VectorCore_PushBackInt)->Arg(1000);

static void Baseline_StdVectorPushBackInt(benchmark::State& state) {
    for (auto _ : state) {
        // No reserve() here: reallocation while growing is part of the figure.
        std::vector<int> a;
        for (int i = 0; i < state.range(0); ++i) a.push_back(i);
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(Baseline_StdVectorPushBackInt)->Arg(1000);

static void VectorCore_PushBackString(benchmark::State& state) {
    // Made once outside the timed loop, so that its construction from the literal stays out of the
    // figure.
    quolt::String s("/root/rootfs_frequent_rw/flash_files0.bin");
    for (auto _ : state) {
        ArrayOfquolt_String a;
        for (int i = 0; i < state.range(0); ++i) a.push_back(s);
        benchmark::DoNotOptimize(a.begin());
    }
}
BENCHMARK(VectorCore_PushBackString)->Arg(1000);

static void Baseline_StdVectorPushBackString(benchmark::State& state) {
    quolt::String s("/root/rootfs_frequent_rw/flash_files0.bin");
    for (auto _ : state) {
        std::vector<quolt::String> a;
        for (int i = 0; i < state.range(0); ++i) a.push_back(s);
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(Baseline_StdVectorPushBackString)->Arg(1000);

static void VectorCore_InsertAtFront(benchmark::State& state) {
    for (auto _ : state) {
        ArrayOfInt a;
        // begin() is asked again for each insert, since the one before may have moved the buffer.
        for (int i = 0; i < state.range(0); ++i) a.insert(a.begin(), i);
        benchmark::DoNotOptimize(a.begin());
    }
}
BENCHMARK(VectorCore_InsertAtFront)->Arg(1000);

static void Baseline_StdVectorInsertAtFront(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> a;
        // Insert i shifts the i elements already there: 0 + 1 + ... + 999 = 499500 shifts per
        // iteration.
        for (int i = 0; i < state.range(0); ++i) a.insert(a.begin(), i);
        benchmark::DoNotOptimize(a.data());
    }
}
// Keep this equal to the other front insert's argument: the work grows quadratically, so 2000
// would cost about four times the shifts.
BENCHMARK(Baseline_StdVectorInsertAtFront)->Arg(1000);
