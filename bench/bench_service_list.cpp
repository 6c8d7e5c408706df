// The common service list with 1000 services on 100 multiplexes: a lookup by handle, by
// (original network id, service id) and by logical channel number, and storing the 1000 services
// as a scan reports them. Beside them the same handle lookup and the same inserts in a
// std::unordered_map of service records, the floor of a copy-out lookup.
#include "IndexZeroTuner.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/CommonServiceList.h"
#include "utilities/UString.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

namespace {

const int ONID = 0x233A;
const int MULTIPLEXES = 100;
const int PER_MULTIPLEX = 10;

typedef IndexZeroTuner IdleTuner;

// The id steps by 16 per multiplex, so ids stay distinct only while k is below 16. The fifth
// argument steps by PER_MULTIPLEX and leaves no gaps: multiplex 2 with k 3 gives id 35 and number
// 24. The lookup benchmarks below rebuild both numbers, so a change here must be made there too.
Service scanned(int multiplex, int k) {
    return Service(quolt::String("Service name"), quolt::String("Provider"), static_cast<unsigned>(multiplex * 16 + k), -1,
                   multiplex * PER_MULTIPLEX + k + 1, -1, -1, ONID, 0x1000 + multiplex, 0x3005, 256, -1, 13, 1,
                   NETWORK_TERRESTRIAL, 7);
}

// Reports the 1000 services as 100 scan results; returns their handles.
std::vector<int> fill(CommonServiceList& list) {
    std::vector<int> handles;
    for (int m = 0; m < MULTIPLEXES; ++m) {
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        for (int k = 0; k < PER_MULTIPLEX; ++k) found->push_back(scanned(m, k));
        list.foundServices(0, TransportStreamAddress(21 + m), found, UString("Network"));
        // The handles are read from the shared array after foundServices has run, since scanned()
        // passes none. They end up in multiplex order, so service k of multiplex m stands at m *
        // 10 + k.
        for (const Service& s : *found) handles.push_back(s.handle());
    }
    list.markServiceUIDeletedState(0, false, true, false);
    return handles;
}

struct Filled {
    Filled() : list(0x9000) {
        list.initialise(1000);
        handles = fill(list);
    }
    CommonServiceList list;
    std::vector<int> handles;
};

// Built on the first call and then shared by the four lookup benchmarks. Each calls it before its
// timed loop, so filling is never measured, and none may change the list the others read.
Filled& filled() {
    static Filled f;
    return f;
}

void BM_LookupByHandle(benchmark::State& state) {
    Filled& f = filled();
    Service out;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.list.lookupService(f.handles[i], out));
        // Walks the handles in the order they were added and wraps from 999 to 0. The modulo needs
        // at least one handle.
        i = (i + 1) % f.handles.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_UnorderedMapLookupByHandle(benchmark::State& state) {
    Filled& f = filled();
    std::unordered_map<int, Service> map;
    // map[h] creates an empty record that lookupService then fills in place, so the map holds the
    // same 1000 records as the list.
    for (int h : f.handles) f.list.lookupService(h, map[h]);
    Service out;
    size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(f.handles[i]);
        if (it != map.end()) out = it->second;
        benchmark::DoNotOptimize(out);
        i = (i + 1) % f.handles.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_LookupByOnidServiceId(benchmark::State& state) {
    Filled& f = filled();
    ArrayOfInt handles;
    int i = 0;
    for (auto _ : state) {
        handles.clear();
        // Undoes the numbering of scanned(): i = 237 gives multiplex 23 and k 7, hence service id
        // 375.
        int m = i / PER_MULTIPLEX, k = i % PER_MULTIPLEX;
        benchmark::DoNotOptimize(f.list.lookup(ONID, static_cast<unsigned>(m * 16 + k), handles, false));
        i = (i + 1) % (MULTIPLEXES * PER_MULTIPLEX);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_LookupByLcn(benchmark::State& state) {
    Filled& f = filled();
    IdleTuner tuner;
    int handle = -1;
    int lcn = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.list.lookupByLcn(tuner, lcn, handle, false));
        // Runs 1 to 1000 and back to 1, never 0: 999 gives 1000, and 1000 gives 0 + 1.
        lcn = lcn % (MULTIPLEXES * PER_MULTIPLEX) + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_AddThousandServices(benchmark::State& state) {
    for (auto _ : state) {
        // A new list per iteration, so its construction, initialise() and destruction are timed
        // along with the inserts.
        CommonServiceList list(0x9000);
        list.initialise(1000);
        benchmark::DoNotOptimize(fill(list).size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * MULTIPLEXES * PER_MULTIPLEX);
}

void BM_UnorderedMapAddThousandServices(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<int, Service> map;
        for (int m = 0; m < MULTIPLEXES; ++m) {
            for (int k = 0; k < PER_MULTIPLEX; ++k) {
                Service s = scanned(m, k);
                int handle = Service::makeHandle(4096 + m, s.id());
                // 4096 + m gives each multiplex a number of its own, used both to make the
                // service's handle and as the second handle stored in it.
                s.setHandles(handle, 4096 + m);
                map.emplace(handle, s);
            }
        }
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * MULTIPLEXES * PER_MULTIPLEX);
}

}  // namespace

BENCHMARK(BM_LookupByHandle);
BENCHMARK(BM_UnorderedMapLookupByHandle);
BENCHMARK(BM_LookupByOnidServiceId);
BENCHMARK(BM_LookupByLcn);
BENCHMARK(BM_AddThousandServices);
BENCHMARK(BM_UnorderedMapAddThousandServices);
