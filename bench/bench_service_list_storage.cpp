// The service list through the data store: saving and restoring 1000 services on 100 channels
// (the three streams of tables 0, 204 and 200, switched together), beside writing the same
// number of bytes as bare values of the store; and purging 1000 services from the list, beside
// removing the same records from a std::vector.
#include "bench/BenchStore.h"
#include "profile/nvds/FlashStreamStorage.h"
#include "profile/nvds/NVDSAdapter.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/AnyScanPublisher.h"
#include "slx/servicelist/AnyServiceListControl.h"
#include "slx/servicelist/AnyServiceUserDataFactory.h"
#include "slx/servicelist/AnySignalQualityComparator.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/DvbServiceStorageAdapter.h"
#include "slx/servicelist/IVRALegacyServiceList.h"
#include "slx/servicelist/IVRAServiceListSerialiser.h"
#include "utilities/UString.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int MULTIPLEXES = 100;
const int PER_MULTIPLEX = 10;
// The list is given the address of this object, which lives as long as the program.
const IVRAServiceUserDataInfo kUserData = {1, 16};

// What the application's list asks of the control interface, answered from the service list.
class Control : public AnyServiceListControl, public AnyScanPublisher, public AnySignalQualityComparator {
public:
    explicit Control(CommonServiceList& list) : m_list(list) {}
    // An unknown handle returns false and leaves name as it was. The name is built from the raw
    // characters with their explicit length.
    bool queryServiceName(int handle, UString& name) const override {
        Service s;
        if (!m_list.lookupService(handle, s)) return false;
        name = UString(s.rawName().charArray(), s.rawName().length());
        return true;
    }
    // visible becomes true even for a handle the list does not hold; only the return value tells
    // whether the service exists.
    bool queryServiceVisible(int handle, bool& visible) const override {
        visible = true;
        return m_list.serviceExists(handle);
    }
    bool queryServiceTransportStreamAddress(int handle, TransportStreamAddress& a) const override { return m_list.lookup(handle, a); }
    // This query and the five after it refuse with false and leave their output arguments unset,
    // so a caller must look at the result first.
    bool queryServiceTargetRegions(int, ArrayOfTargetRegion&) const override { return false; }
    bool queryServiceId(int, int&) const override { return false; }
    bool queryServiceTransportStreamId(int, int&) const override { return false; }
    bool queryServiceOriginalNetworkId(int, int&) const override { return false; }
    bool queryServiceType(int, ServiceType&) const override { return false; }
    bool queryServiceNetworkType(int, NetworkType&) const override { return false; }
    // One object plays all three roles, so the publisher and the comparator handed out live
    // exactly as long as this Control.
    AnyScanPublisher& getScanPublisher() override { return *this; }
    AnyServiceListControlTask* controlTask() override { return nullptr; }
    const AnySignalQualityComparator& signalQualityComparator() const override { return *this; }
    // Listeners are accepted but not kept, so this publisher never calls one.
    bool registerListener(AnyScanListener*) override { return true; }
    bool deregisterListener(AnyScanListener*) override { return true; }
    bool compare(int, int, int&) const override { return false; }

private:
    CommonServiceList& m_list;
};

class UserData : public IVRAServiceUserData, public AnyServiceUserDataFactory {
public:
    // Fills the whole buffer and reports it all as written. read() likewise reports the full size
    // without looking at the bytes, so saving and restoring agree on the length of each record.
    int write(unsigned char* buffer, unsigned size) override {
        memset(buffer, 0x11, size);
        return static_cast<int>(size);
    }
    int read(const unsigned char*, unsigned size) override { return static_cast<int>(size); }
    // The object held in Lists serves as the factory; each call returns a separate heap object,
    // not the factory itself.
    IVRAServiceUserData* createUserData(int) override { return new UserData; }
};

struct Lists {
    Lists() : list(0x9000), control(list), application(control, factory) {
        list.initialise(1000);
        list.addServiceStorageAdapter(new DvbServiceStorageAdapter());
        application.initialise(&kUserData);
    }
    // 1000 services on 100 multiplexes, all in the application's view.
    void fill() {
        // Ids are m * 16 + k + 1, so they start at 1 and end at 99 * 16 + 9 + 1 = 1594, while the
        // fifth argument runs 1 to 1000 without gaps.
        for (int m = 0; m < MULTIPLEXES; ++m) {
            CountedPointerOfSolvaneServices found(new ArrayOfService);
            for (int k = 0; k < PER_MULTIPLEX; ++k) {
                found->push_back(Service(quolt::String("Service name 12"), quolt::String("Provider"), static_cast<unsigned>(m * 16 + k + 1),
                                         -1, m * PER_MULTIPLEX + k + 1, -1, -1, 0x233A, 0x1000 + m, 0x3005, 256, -1, 13, 1,
                                         NETWORK_TERRESTRIAL, 7));
            }
            list.foundServices(0, TransportStreamAddress(21 + m), found, UString("Network"));
            // foundServices fills only the common list. A service enters the application's list
            // through this call, made afterwards because it needs the handle.
            for (const Service& s : *found) application.pushBackService(s.handle());
        }
    }

    // The order of these members matters: control keeps a reference to list, and application is
    // constructed from control and factory. Declared this way, each exists before it is used, and
    // application is destroyed first.
    CommonServiceList list;
    Control control;
    UserData factory;
    IVRALegacyServiceList application;
};

// Adds up the value sizes in the three tables. In each it follows two runs of consecutive keys,
// one from 0 and one from SECOND_RUN_BASE, and stops a run at the first key without a value. A run
// with sizes 1024, 1024 and 300 adds 2348; values beyond a gap are not counted.
uint32_t storedBytes() {
    uint32_t total = 0;
    for (uint16_t table : {0, 204, 200}) {
        for (uint32_t base : {0u, FlashStreamStorage::SECOND_RUN_BASE}) {
            uint32_t size = 0;
            for (uint32_t key = base; NVDS_ValueSize(table, key, size); ++key) total += size;
        }
    }
    return total;
}

void SaveThousandServices(benchmark::State& state) {
    // The benchmark's argument, 1 or 0 as registered at the end, selects the sync setting; it is
    // reported under the name fsync.
    ZAZ_NonVolatileTestSetSync(static_cast<int>(state.range(0)));
    freshStore();
    Lists lists;
    lists.fill();
    NVDSAdapter adapter;
    int64_t failed = 0;
    for (auto _ : state) {
        // The stream and the serialiser are made anew for each save, but the store is not emptied
        // in between, so from the second iteration on a save meets what the previous one left.
        FlashStreamStorage stream(adapter);
        stream.initialise();
        IVRAServiceListSerialiser serialiser(lists.application, lists.list, stream);
        // A full list needs room for its old and its new copy at once; a save that finds none
        // fails and keeps the old list. Counted: with 1000 services there is room every time.
        if (!serialiser.write()) ++failed;
    }
    state.SetItemsProcessed(state.iterations() * MULTIPLEXES * PER_MULTIPLEX);
    state.counters["stored_bytes"] = storedBytes();
    // The mean number of failures per save: 3 failures in 12 iterations show as 0.25, and 0 means
    // that every save succeeded.
    state.counters["failed_saves"] = benchmark::Counter(static_cast<double>(failed) / static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kDefaults);
}

void RestoreThousandServices(benchmark::State& state) {
    ZAZ_NonVolatileTestSetSync(1);
    freshStore();
    NVDSAdapter adapter;
    {
        // The inner block destroys the lists and the stream that made the save before timing
        // starts, so the loop below can get its services only from the store.
        Lists lists;
        lists.fill();
        FlashStreamStorage stream(adapter);
        stream.initialise();
        IVRAServiceListSerialiser serialiser(lists.application, lists.list, stream);
        if (!serialiser.write()) state.SkipWithError("save failed");
    }
    for (auto _ : state) {
        // The new Lists holds no services, so a size of 1000 after read() shows that the services
        // came from the store. Building and destroying it is part of the measured time.
        Lists lists;
        FlashStreamStorage stream(adapter);
        stream.initialise();
        IVRAServiceListSerialiser serialiser(lists.application, lists.list, stream);
        if (!serialiser.read() || lists.list.size() != 1000) state.SkipWithError("restore failed");
    }
    state.SetItemsProcessed(state.iterations() * MULTIPLEXES * PER_MULTIPLEX);
}

// The floor of a save: the same bytes as bare values of 1024 bytes in one table, then deleted.
void BareValuesOfTheSameBytes(benchmark::State& state) {
    ZAZ_NonVolatileTestSetSync(static_cast<int>(state.range(0)));
    freshStore();
    uint32_t bytes = 0;
    {
        // One real save, made before timing, only to learn how many bytes the loop must write.
        Lists lists;
        lists.fill();
        NVDSAdapter adapter;
        FlashStreamStorage stream(adapter);
        stream.initialise();
        IVRAServiceListSerialiser(lists.application, lists.list, stream).write();
        bytes = storedBytes();
    }
    std::vector<unsigned char> chunk(1024, 0x5A);
    for (auto _ : state) {
        uint32_t key = 0;
        // Cuts the total into values under keys 0, 1, 2 and so on, the last one shorter: 2500
        // bytes become 1024, 1024 and 452. Table 300 is not among those storedBytes() reads.
        for (uint32_t left = bytes; left > 0; ++key) {
            uint32_t n = std::min<uint32_t>(left, 1024);
            NVDS_WriteCompleteValue(300, key, n, chunk.data());
            left -= n;
        }
        // Deleting is timed too, and lets the next iteration start again with an empty table.
        NVDS_DeleteKeys(300);
    }
    // Counts services rather than values written, so that the rate compares directly with that of
    // SaveThousandServices.
    state.SetItemsProcessed(state.iterations() * MULTIPLEXES * PER_MULTIPLEX);
}

void PurgeThousand(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Purging empties the list, so each iteration needs a full one. It is on the heap so that
        // it can be destroyed at a chosen moment, while the clock is stopped.
        std::unique_ptr<Lists> lists(new Lists);
        lists->fill();
        // Every service vanished from a rescan and left the view.
        for (int m = 0; m < MULTIPLEXES; ++m) lists->list.foundNoServices(0, TransportStreamAddress(21 + m));
        lists->list.markServiceUIDeletedState(0, true, true, false);
        state.ResumeTiming();
        lists->list.purgeList();
        state.PauseTiming();
        if (lists->list.size() != 0) state.SkipWithError("not purged");
        // Destroyed before timing resumes; left to the end of the scope, the destructor would run
        // on the clock.
        lists.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * MULTIPLEXES * PER_MULTIPLEX);
}

// The same removal from a std::vector of entries.
void VectorEraseOfThousand(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ServiceListEntry> entries;
        for (int i = 0; i < MULTIPLEXES * PER_MULTIPLEX; ++i) {
            entries.push_back(ServiceListEntry{Service(quolt::String("Service name 12"), quolt::String("Provider"),
                                                       static_cast<unsigned>(i), i, i, -1, 1, 1, 1, 1, 256, -1, 13, 1,
                                                       NETWORK_TERRESTRIAL, 7),
                                               true, true, false});
        }
        state.ResumeTiming();
        // remove_if moves the entries to keep to the front and erase drops the rest. Both marks
        // must be set for an entry to go. The elements are destroyed here, inside the timed part.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const ServiceListEntry& e) { return e.notFoundInLastScan && e.uiDeleted; }),
                      entries.end());
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * MULTIPLEXES * PER_MULTIPLEX);
}

}  // namespace

// Registered once with sync 1 and once with 0, as is the bare-value benchmark, so each save has
// its floor under the same setting.
BENCHMARK(SaveThousandServices)->Arg(1)->Arg(0)->ArgName("fsync")->Unit(benchmark::kMillisecond);
BENCHMARK(BareValuesOfTheSameBytes)->Arg(1)->Arg(0)->ArgName("fsync")->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreThousandServices)->Unit(benchmark::kMillisecond);
BENCHMARK(PurgeThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(VectorEraseOfThousand)->Unit(benchmark::kMicrosecond);
