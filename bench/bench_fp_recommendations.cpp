// The guide's recommendations of one event through the control API (`getRecommendations`): an
// event of 100 services' eight-day schedule (the guide path of the EIT benchmarks, taken in once)
// recommends four CRIDs, two programmes (one broadcast, and three through a "#" location) and two
// series (five episodes each, one of them a recommended programme again). Each CRID is tried as a
// programme and as a series, and a broadcast found twice is listed once: 13 events. Beside it, in
// the same run, the four bare CRID queries of the same CRIDs, each by the kind it is, into one
// list (13 events as well: a series query passes over a broadcast the list holds already): the
// floor of what the recommendations can cost.
#include "EitIntakeBench.h"
#include "ivra/AnyDvbLocatorReader.h"
#include "ivra/ControlTaskCollaborators.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "slx/guide/NowNextCache.h"
#include "slx/guide/ScheduleCache.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "tests/support/CridLocationTable.h"
#include "tests/support/EmptySdtCache.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsection::operator+;

const unsigned ONID = 0x233A, TSID = 0x1004, FIRST_SID = 0x1000;
const unsigned DAY = 1797206400u;  // 2026-12-14 00:00 UTC
const std::string AUTHORITY = "crid://demo.quolt.tv";

std::string programmeOf(unsigned service, unsigned event) { return AUTHORITY + "/p" + std::to_string(service) + "/" + std::to_string(event); }
std::string seriesOf(unsigned event) { return AUTHORITY + "/s" + std::to_string(event % 4); }

// What the recommending event (service 0, event 1) names.
const std::vector<std::string> kRecommended = {programmeOf(5, 10), programmeOf(6, 20), AUTHORITY + "/s1", AUTHORITY + "/s2"};

eitintake::Intake& intake() {
    static eitintake::Intake i(eitintake::Schedule{ONID, TSID, FIRST_SID, DAY, [](unsigned s, const eitwriter::Event& e) {
                                                       eitwriter::Bytes d = eitwriter::shortEvent("eng", "Programme " + std::to_string(e.id), "Its text") +
                                                                            eitwriter::contentIdentifier(0x31, programmeOf(s, e.id)) +
                                                                            eitwriter::contentIdentifier(0x32, seriesOf(e.id));
                                                       if (s == 0 && e.id == 1) {
                                                           for (const std::string& crid : kRecommended) d = d + eitwriter::contentIdentifier(0x33, crid);
                                                       }
                                                       return d;
                                                   }});
    return i;
}

std::string locator(unsigned service, unsigned event) {
    char text[64];
    std::snprintf(text, sizeof text, "dvb://%x.%x.%x;%x@x", ONID, TSID, FIRST_SID + service, event);
    return text;
}

// The recording profile's two readers as the control task asks them: the locations of each CRID
// (a programme's locators, a series' programme CRIDs) and the parts of a DVB locator.
// The locations of the recommended CRIDs.
CridLocationTable locationsOfTheRecommended() {
    CridLocationTable locations;
    locations.table[programmeOf(5, 10)] = {locator(5, 10)};
    locations.table[programmeOf(6, 20)] = {"#1," + locator(6, 20) + "," + locator(7, 20) + "," + locator(8, 20)};
    for (unsigned k : {1u, 2u}) {
        std::vector<std::string>& series = locations.table[AUTHORITY + "/s" + std::to_string(k)];
        for (unsigned s = 5; s < 10; ++s) {
            series.push_back(programmeOf(s, 8 + k));
            locations.table[programmeOf(s, 8 + k)] = {locator(s, 8 + k)};
        }
    }
    return locations;
}

class Locators : public AnyDvbLocatorReader {
public:
    bool read(const char* text, unsigned& onid, unsigned& tsid, unsigned& sid, unsigned& eventId) const override {
        return std::sscanf(text, "dvb://%x.%x.%x;%x", &onid, &tsid, &sid, &eventId) == 4;
    }
};

using eitintake::GuideSetTop;

// The guide taken in once, the control task over its caches with the profile's readers, and the
// recommending event.
struct Recommending {
    Recommending()
        : g(intake().guide()), nowNext(g.hub(), sdts, g.list()), schedule(g.hub(), sdts, g.list()), setTop(g.list(), g.tuner(), g.hub()) {
        nowNext.initialise();
        schedule.initialise();
        ControlTaskCollaborators c;
        c.eitCacheController = &g.cache().cacheController();
        c.nowNextCache = &nowNext;
        c.scheduleCache = &schedule;
        task.reset(new IVRAControlTask(setTop, c));
        task->initialise();
        task->setRecordingProfile(nullptr, &locations, &locators);
        api.reset(new IVRAControlInterface(*task));
        nowNext.enableCaching(true);
        schedule.enableCaching(true);
        g.ingest();
        found = api->querySchedule(1, 100, event) && event.numberOfRecommendCrids() == kRecommended.size();
    }
    ~Recommending() {
        nowNext.enableCaching(false);
        schedule.enableCaching(false);
        api.reset();
        task.reset();
    }
    eitintake::Guide& g;
    testsupport::EmptySdtCache sdts;
    NowNextCache nowNext;
    ScheduleCache schedule;
    GuideSetTop setTop;
    CridLocationTable locations = locationsOfTheRecommended();
    Locators locators;
    std::unique_ptr<IVRAControlTask> task;
    std::unique_ptr<IVRAControlInterface> api;
    ServiceEvent event;
    bool found = false;
};

Recommending& recommending() {
    static Recommending r;
    return r;
}

// Runs `events` (the events one round lists) for each iteration and counts them.
template <typename Round>
void measure(benchmark::State& state, const char* label, Round events) {
    Recommending& r = recommending();
    if (!r.found) {
        state.SkipWithError("the recommending event is not in the schedule");
        return;
    }
    uint64_t listed = 0;
    for (auto _ : state) listed += events(r);
    state.counters["events"] = double(listed) / double(state.iterations());
    state.SetLabel(label);
}

void BM_GetRecommendations(benchmark::State& state) {
    measure(state, "4 CRIDs, each as a programme and as a series, repeats dropped", [](Recommending& r) {
        std::unique_ptr<ServiceEventList> list(r.api->getRecommendations(&r.event));
        return list != nullptr ? list->numberOfEvents() : 0u;
    });
}

void BM_FourBareCridQueries(benchmark::State& state) {
    measure(state, "the same 4 CRIDs, each by its kind, into one list", [](Recommending& r) {
        ServiceEventList list;
        r.api->queryScheduleProgrammeCrid(UString(), UString(kRecommended[0].c_str()), list);
        r.api->queryScheduleProgrammeCrid(UString(), UString(kRecommended[1].c_str()), list);
        r.api->queryScheduleSeriesCrid(UString(), UString(kRecommended[2].c_str()), list);
        r.api->queryScheduleSeriesCrid(UString(), UString(kRecommended[3].c_str()), list);
        return list.numberOfEvents();
    });
}

}  // namespace

BENCHMARK(BM_GetRecommendations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourBareCridQueries)->Unit(benchmark::kMicrosecond);
