// The CRID location tables fed from the guide's schedule: 100 services with 8 days of schedule
// (about 100,000 events, each with a programme CRID, a series CRID and the UK private data
// specifier, written as segmented EIT schedule sections) dispatched through the EIT hub to an
// accepting cache and to the location data source, beside the same dispatch with no location
// data source (the hub and cache's part alone); and one resolution phase over 200 series CRIDs,
// each resolved into its programmes and their locations as the booking system's pass does.
#include "freeview_playback/LocationDataSourceEIT.h"
#include "platform/chip/Demux.h"
#include "slx/acquisition/CridAuthority.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/RawEITSection.h"
#include "tests/support/EitCacheStub.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/FixedTimeKeeper.h"
#include "utilities/QuoltTimer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsection::operator+;

const unsigned SERVICES = 100, DAYS = 8, EVENT_SECONDS = 690, SERIES = 200;
const unsigned ONID = 0x233A, TSID = 0x1004, FIRST_SID = 0x1000;
const unsigned DAY = 1798761600u;  // 2027-01-01 00:00 UTC

// The schedule sections of every service; programme n of a service belongs to series n mod 200.
const std::vector<eitwriter::Bytes>& schedule() {
    static std::vector<eitwriter::Bytes> sections = [] {
        std::vector<eitwriter::Bytes> out;
        for (unsigned s = 0; s < SERVICES; ++s) {
            std::vector<eitwriter::Event> events;
            for (unsigned t = DAY + s * 37; t + EVENT_SECONDS <= DAY + DAYS * 86400; t += EVENT_SECONDS) {
                eitwriter::Event e;
                e.id = static_cast<unsigned>(events.size() + 1);
                e.start = t;
                e.duration = EVENT_SECONDS;
                e.descriptors = eitwriter::shortEvent("eng", "Programme " + std::to_string(e.id), "Short text") + testsection::specifier(0x233A) +
                                eitwriter::contentIdentifier(0x31, "/s" + std::to_string(s) + "/p" + std::to_string(e.id)) +
                                eitwriter::contentIdentifier(0x32, "/series" + std::to_string(e.id % SERIES));
                events.push_back(e);
            }
            std::vector<eitwriter::Bytes> service = eitwriter::schedule(true, eitwriter::Service{ONID, TSID, FIRST_SID + s}, 1, DAY, events);
            out.insert(out.end(), service.begin(), service.end());
        }
        return out;
    }();
    return sections;
}

// A cache that takes every section (the hub then hands it to its clients).
class AcceptingCache : public testsupport::EitCacheStub {
public:
    bool update(const RawEITSection&, EITEventTimeRange& changed, int) override {
        changed = EITEventTimeRange(DAY, DAY + 1);
        return true;
    }
};

// Every service has the default authority "fp.bench.tv".
class BenchAuthorities : public AnyCridAuthoritySource {
public:
    bool getAuthority(UString& authority, unsigned, unsigned) override {
        authority = UString("fp.bench.tv");
        return true;
    }
};

class CountingClient : public EITHub::Client {
public:
    void update(const RawEITSection&, const EITEventTimeRange&) override { ++sections; }
    unsigned sections = 0;
};

struct Hub {
    Hub() {
        QuoltTimerInitialise();
        Demux::instance().reset();
        bank.initialise();
        hub.reset(new EITHub(bank, nullptr, cache, nullptr));
        hub->initialise();
        hub->registerForEventUpdates(counter, EITHub::SCHEDULE_ACTUAL);
    }
    ~Hub() {
        hub.reset();
        QuoltTimerTerminate();
    }
    void deliverAll() {
        for (const eitwriter::Bytes& s : schedule()) hub->deliver(RawEITSection(s.data(), static_cast<unsigned>(s.size())), false);
    }
    FilterBank bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    AcceptingCache cache;
    CountingClient counter;
    std::unique_ptr<EITHub> hub;
};

void BM_ScheduleThroughHubAlone(benchmark::State& state) {
    Hub h;
    for (auto _ : state) h.deliverAll();
    state.counters["sections"] = static_cast<double>(schedule().size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * schedule().size()));
}
BENCHMARK(BM_ScheduleThroughHubAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScheduleThroughHubIntoLocationTables(benchmark::State& state) {
    BenchAuthorities authorities;
    AnyCridAuthoritySource* previous = CridAuthority::install(&authorities);
    Hub h;
    testsupport::FixedTimeKeeper clock(true, DAY);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<LocationDataSourceEIT> source(new LocationDataSourceEIT(h.hub.get(), &h.cache, nullptr, &clock));
        source->initialise();
        state.ResumeTiming();
        h.deliverAll();
        state.PauseTiming();
        source.reset();
        state.ResumeTiming();
    }
    CridAuthority::install(previous);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * schedule().size()));
}
BENCHMARK(BM_ScheduleThroughHubIntoLocationTables)->Unit(benchmark::kMillisecond)->Iterations(3);

// One phase resolving 200 series CRIDs and each programme they list, as a resolution pass does.
void BM_ResolutionPassOverSeries(benchmark::State& state) {
    BenchAuthorities authorities;
    AnyCridAuthoritySource* previous = CridAuthority::install(&authorities);
    AcceptingCache cache;
    testsupport::FixedTimeKeeper clock(true, DAY);
    LocationDataSourceEIT source(nullptr, &cache, nullptr, &clock);
    for (const eitwriter::Bytes& s : schedule()) source.update(RawEITSection(s.data(), static_cast<unsigned>(s.size())), EITEventTimeRange());
    unsigned locations = 0;
    for (auto _ : state) {
        source.startResolutionPhase();
        for (unsigned n = 0; n < SERIES; ++n) {
            std::string crid = "crid://fp.bench.tv/series" + std::to_string(n);
            AnyLocationDataSource::ResolutionType type;
            LocationStatus status;
            bool located;
            LocationAcquire acquire;
            ArrayOfUString* programmes = nullptr;
            if (!source.resolveCrid(crid.c_str(), type, status, located, acquire, &programmes) || programmes == nullptr) continue;
            for (const UString& programme : *programmes) {
                ArrayOfUString* found = nullptr;
                if (source.resolveCrid(programme.charArray(), type, status, located, acquire, &found) && found != nullptr) locations += found->size();
            }
        }
        source.endResolutionPhase();
    }
    CridAuthority::install(previous);
    state.counters["locations"] = static_cast<double>(locations / state.iterations());
}
BENCHMARK(BM_ResolutionPassOverSeries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
