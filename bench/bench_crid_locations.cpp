// The CRID location tables fed from the guide's schedule on the guide benchmark's intake path:
// 100 services with 8 days of schedule (about 100,000 events, each with a programme CRID, two
// series CRIDs (one of 200 series, and one series of every event) and the UK private data
// specifier, written as segmented EIT schedule sections)
// pushed as transport packets through the simulated demux, the filter bank, the EIT hub's section
// pool, the hub and the EIT cache, once with the location data source registered with the hub
// and once without it (the intake alone), in the same run, with the CPU of the process and of the
// EIT hub's thread (which takes the sections into the tables); and one resolution phase over 200
// series CRIDs, each resolved into its programmes and their locations as the booking system's
// pass does.
#include "EitIntakeBench.h"
#include "freeview_playback/LocationDataSourceEIT.h"
#include "slx/acquisition/CridAuthority.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/guide/RawEITSection.h"
#include "tests/support/EitCacheStub.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsection::operator+;

const unsigned SERIES = 200;
const unsigned ONID = 0x233A, TSID = 0x1004, FIRST_SID = 0x1000;
const unsigned DAY = 1798761600u;  // 2027-01-01 00:00 UTC

// Programme n of a service belongs to series n mod 200, and every programme to one series of all
// (as the guide load's radio services put every event in one).
eitintake::Intake& intake() {
    static eitintake::Intake i(eitintake::Schedule{ONID, TSID, FIRST_SID, DAY, [](unsigned service, const eitwriter::Event& e) {
                                                       return eitwriter::shortEvent("eng", "Programme " + std::to_string(e.id), "Short text") +
                                                              testsection::specifier(0x233A) +
                                                              eitwriter::contentIdentifier(0x31, "/s" + std::to_string(service) + "/p" +
                                                                                                     std::to_string(e.id)) +
                                                              eitwriter::contentIdentifier(0x32, "/series" + std::to_string(e.id % SERIES)) +
                                                              eitwriter::contentIdentifier(0x32, "/all");
                                                   }});
    return i;
}

const eitintake::Broadcast& broadcast() { return intake().broadcast(); }
eitintake::Guide& guide() { return intake().guide(); }

// Every service has the default authority "fp.bench.tv".
class BenchAuthorities : public AnyCridAuthoritySource {
public:
    bool getAuthority(UString& authority, unsigned, unsigned) override {
        authority = UString("fp.bench.tv");
        return true;
    }
};

// The results of a CRID within a resolution phase (null when the tables do not hold it).
ArrayOfUString* resolved(LocationDataSourceEIT& source, const char* crid) {
    AnyLocationDataSource::ResolutionType type;
    LocationStatus status;
    bool located;
    LocationAcquire acquire;
    ArrayOfUString* results = nullptr;
    return source.resolveCrid(crid, type, status, located, acquire, &results) ? results : nullptr;
}

std::string seriesCrid(unsigned series) { return "crid://fp.bench.tv/series" + std::to_string(series); }
const char kAllSeries[] = "crid://fp.bench.tv/all";

// The programmes a series CRID lists in the tables (0 when it is not there).
unsigned programmesOfSeries(LocationDataSourceEIT& source, const std::string& crid) {
    source.startResolutionPhase();
    ArrayOfUString* programmes = resolved(source, crid.c_str());
    unsigned count = programmes != nullptr ? static_cast<unsigned>(programmes->size()) : 0;
    source.endResolutionPhase();
    return count;
}

// The CPU of one intake: the process's, and the EIT hub thread's (where the location data source
// takes the sections).
struct IntakeCpu {
    double process = 0;
    double hub = 0;
    void measure(eitintake::Guide& g) {
        std::map<std::string, double> before = eitintake::threadCpuSeconds();
        double start = eitintake::processCpuSeconds();
        g.ingest();
        process += eitintake::processCpuSeconds() - start;
        hub += eitintake::threadCpuSeconds()["EITHub"] - before["EITHub"];
    }
    void report(benchmark::State& state) const {
        state.counters["process_cpu_s"] = process / double(state.iterations());
        state.counters["cpu_s_EITHub"] = hub / double(state.iterations());
    }
};

void intakeCounters(benchmark::State& state, eitintake::Guide& g, uint64_t offered) {
    state.counters["sections_lost"] = double(g.sectionsLost());
    state.counters["sections_to_cache"] = double(g.sectionsOffered() - offered) / double(state.iterations());
    state.counters["sections_per_s"] = benchmark::Counter(double(broadcast().sections.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["events"] = double(broadcast().events);
}

void BM_IntakeAlone(benchmark::State& state) {
    eitintake::Guide& g = guide();
    uint64_t offered = g.sectionsOffered();
    IntakeCpu cpu;
    for (auto _ : state) {
        state.PauseTiming();
        g.clear();
        state.ResumeTiming();
        cpu.measure(g);
    }
    intakeCounters(state, g, offered);
    cpu.report(state);
    state.SetLabel("demux + filter bank + pool + EIT hub + EIT cache");
}
BENCHMARK(BM_IntakeAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_IntakeIntoLocationTables(benchmark::State& state) {
    BenchAuthorities authorities;
    AnyCridAuthoritySource* previous = CridAuthority::install(&authorities);
    eitintake::Guide& g = guide();
    uint64_t offered = g.sectionsOffered();
    unsigned pending = 0, programmes = 0, programmesOfAll = 0;
    IntakeCpu cpu;
    for (auto _ : state) {
        state.PauseTiming();
        g.clear();
        std::unique_ptr<LocationDataSourceEIT> source(new LocationDataSourceEIT(&g.hub(), &g.cache(), nullptr, &g.clock()));
        source->initialise();
        state.ResumeTiming();
        cpu.measure(g);
        state.PauseTiming();
        pending = source->pendingLocatorCount();
        programmes = programmesOfSeries(*source, seriesCrid(1));
        programmesOfAll = programmesOfSeries(*source, kAllSeries);
        source.reset();
        state.ResumeTiming();
    }
    CridAuthority::install(previous);
    intakeCounters(state, g, offered);
    cpu.report(state);
    state.counters["pending_locators"] = double(pending);
    state.counters["programmes_of_series1"] = double(programmes);
    state.counters["programmes_of_all"] = double(programmesOfAll);
    state.SetLabel("the same intake with the location data source on the hub");
}
BENCHMARK(BM_IntakeIntoLocationTables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A cache that holds nothing (the resolution pass reads only the tables).
class EmptyCache : public testsupport::EitCacheStub {};

// One phase resolving 200 series CRIDs and each programme they list, as a resolution pass does.
void BM_ResolutionPassOverSeries(benchmark::State& state) {
    BenchAuthorities authorities;
    AnyCridAuthoritySource* previous = CridAuthority::install(&authorities);
    EmptyCache cache;
    testsupport::FixedTimeKeeper clock(true, DAY);
    LocationDataSourceEIT source(nullptr, &cache, nullptr, &clock);
    for (const eitwriter::Bytes& s : broadcast().sections) source.update(RawEITSection(s.data(), static_cast<unsigned>(s.size())), EITEventTimeRange());
    unsigned locations = 0;
    for (auto _ : state) {
        source.startResolutionPhase();
        for (unsigned n = 0; n < SERIES; ++n) {
            ArrayOfUString* programmes = resolved(source, seriesCrid(n).c_str());
            if (programmes == nullptr) continue;
            for (const UString& programme : *programmes) {
                ArrayOfUString* found = resolved(source, programme.charArray());
                if (found != nullptr) locations += found->size();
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
