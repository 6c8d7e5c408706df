// The recording profile's booking work on the UI side. The other broadcasts of a programme that
// 50 services carry (the CRID location tables fed with their schedule sections, as the CRID
// location benchmark feeds them), through the profile's event actions (each location's locator
// read, its service and event looked up, the conflict-free filter), beside the bare look-up of
// the same CRID's locations in the same run. And a reminder written through the menu
// application's UI glue: posted from this thread to the UI's command thread and waited for, beside
// the helper's own call on this thread.
#include "app/freeviewplayback/FreeviewPlaybackDvrEventActions.h"
#include "booking_system/BookingCollection.h"
#include "booking_system/BookingSystem.h"
#include "booking_system/AnyBookingSystemDvr.h"
#include "app/freeviewplayback/FreeviewPlaybackBookingSystemUIGlue.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/CridLocationProvider.h"
#include "booking_system/TxInstanceCollection.h"
#include "freeview_playback/LocationDataSourceEIT.h"
#include "slx/acquisition/CridAuthority.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/RawEITSection.h"
#include "slx/guide/ServiceIdentifier.h"
#include "slx/tables/Guidance.h"
#include "tests/support/ConflictCheckingDvrHelper.h"
#include "tests/support/EitCacheStub.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/IdleTunerManager.h"
#include "tests/support/ReminderOnlyGlueControl.h"
#include "tests/support/ReminderManagerDoubles.h"
#include "tests/support/TestServiceEvent.h"
#include "utilities/CommandThread.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using testsection::operator+;

const unsigned SERVICES = 50;
const unsigned ONID = 0x233A, TSID = 0x1004, FIRST_SID = 0x1000;
const unsigned DAY = 1798761600u;  // 2027-01-01 00:00 UTC
const char kProgramme[] = "crid://fp.bench.tv/film";

class BenchAuthorities : public AnyCridAuthoritySource {
public:
    bool getAuthority(UString& authority, unsigned, unsigned) override {
        authority = UString("fp.bench.tv");
        return true;
    }
};

testsection::Bytes filmDescriptors() {
    return eitwriter::shortEvent("eng", "Film", "Short text") + testsection::specifier(0x233A) + eitwriter::contentIdentifier(0x31, "/film");
}

// The programme on each of the 50 services, an hour apart, as event 100 + n of service n; the
// schedule of every service as the control API gives it.
class Schedules : public FreeviewPlayback::AnyEventActionsControl {
public:
    Schedules() {
        for (unsigned n = 0; n < SERVICES; ++n) {
            events[n] = testevent::withDescriptors(100 + n, DAY + 3600 * (n + 1), 3600, "Film", ServiceIdentifier(ONID, TSID, FIRST_SID + n, 0),
                                                   filmDescriptors());
        }
    }
    bool guidanceOf(const ServiceEvent&, Guidance&) override { return false; }
    bool dvbTriple(int, int&, int&, int&) override { return false; }
    bool serviceOf(unsigned onid, unsigned tsid, unsigned sid, int& handle) override {
        handle = int(sid) - int(FIRST_SID);
        return onid == ONID && tsid == TSID && sid >= FIRST_SID && sid < FIRST_SID + SERVICES;
    }
    bool scheduledEvent(int handle, int eventId, ServiceEvent& event) override {
        auto at = events.find(handle);
        if (at == events.end() || int(at->second.id()) != eventId) return false;
        event = at->second;
        return true;
    }
    std::map<int, ServiceEvent> events;
};

class BenchHost : public AnyEventActionsHost {
public:
    DateTime now() const override { return DateTime(DAY); }
    bool dvrReady() const override { return true; }
    int serviceHandleOf(const ServiceEvent& event) const override { return int(event.sid()) - int(FIRST_SID); }
};

class NoRecordings : public AnyBookingSystemDvr {
public:
    bool recordingQuery(int, DvrRecordingInfo&, DvrRecordingStats&) override { return false; }
    int getRecordingIdForUniqueName(const char*) override { return 0; }
};

// The location tables of the 50 services' schedule sections, and the event actions over them
// (the booking system made but not started: the alternatives never reach it).
struct Alternatives {
    Alternatives() : previous(CridAuthority::install(&authorities)), clock(true, DAY), source(nullptr, &cache, nullptr, &clock), provider(source) {
        for (unsigned n = 0; n < SERVICES; ++n) {
            eitwriter::Event e;
            e.id = 100 + n;
            e.start = DAY + 3600 * (n + 1);
            e.duration = 3600;
            e.descriptors = filmDescriptors();
            for (const eitwriter::Bytes& s : eitwriter::schedule(true, eitwriter::Service{ONID, TSID, FIRST_SID + n}, 1, DAY, {e}))
                source.update(RawEITSection(s.data(), static_cast<unsigned>(s.size())), EITEventTimeRange());
        }
        reminders.ready = reminders.manager.initialise();
        tuners.count = 2;
        bookings.reset(new BookingCollection(IVRAFilePath("/bench/bookings"), IVRAFilePath("/bench/backup"), BookingSystem::getNextBookingSystemId));
        contents.reset(
            new ContentCollection(IVRAFilePath("/bench/bookings"), IVRAFilePath("/bench/backup"), BookingSystem::getNextBookingSystemId));
        instances.reset(
            new TxInstanceCollection(IVRAFilePath("/bench/bookings"), IVRAFilePath("/bench/backup"), BookingSystem::getNextBookingSystemId));
        system.reset(
            new BookingSystem(dvr, *bookings, *contents, *instances, source, IVRAFilePath("/bench/bookings"), IVRAFilePath("/bench/backup")));
        actions.reset(new FreeviewPlayback::DvrEventActions(host, reminders.manager, tuners, schedules, *system, provider, helper));
    }
    ~Alternatives() {
        actions.reset();
        system.reset();
        CridAuthority::install(previous);
    }

    BenchAuthorities authorities;
    AnyCridAuthoritySource* previous;
    testsupport::EitCacheStub cache;
    testsupport::FixedTimeKeeper clock;
    LocationDataSourceEIT source;
    FreeviewPlayback::CridLocationProvider provider;
    reminderdoubles::StoredReminders reminders;
    IdleTunerManager tuners;
    Schedules schedules;
    BenchHost host;
    ConflictCheckingDvrHelper helper;
    NoRecordings dvr;
    std::unique_ptr<BookingCollection> bookings;
    std::unique_ptr<ContentCollection> contents;
    std::unique_ptr<TxInstanceCollection> instances;
    std::unique_ptr<BookingSystem> system;
    std::unique_ptr<FreeviewPlayback::DvrEventActions> actions;
};

void BM_LocationsOfAProgrammeOn50Services(benchmark::State& state) {
    Alternatives a;
    size_t found = 0;
    for (auto _ : state) {
        ArrayOfUString locations;
        a.provider.getLocations(kProgramme, locations);
        found = locations.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["locations"] = double(found);
    state.SetLabel("the location look-up alone");
}
BENCHMARK(BM_LocationsOfAProgrammeOn50Services)->Unit(benchmark::kMicrosecond);

// The alternatives of the programme's broadcast on the first service: all, or through the
// conflict filter (nothing booked, so it lets all through too).
void alternatives(benchmark::State& state, bool throughConflictFilter) {
    Alternatives a;
    const ServiceEvent& own = a.schedules.events[0];
    UIDvrEventActions::AlternativesFilter all;
    size_t found = 0;
    for (auto _ : state) {
        UIDvrEventActions::ArrayOfAlternative list;
        if (throughConflictFilter) {
            a.actions->getAlternatives(own, list);
        } else {
            a.actions->getFilteredAlternatives(own, all, list);
        }
        found = list.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["alternatives"] = double(found);
}

void BM_FilteredAlternativesOfAProgrammeOn50Services(benchmark::State& state) {
    alternatives(state, false);
    state.SetLabel("look-up + locators + services + schedule, all let through");
}
BENCHMARK(BM_FilteredAlternativesOfAProgrammeOn50Services)->Unit(benchmark::kMicrosecond);

void BM_ConflictFreeAlternativesOfAProgrammeOn50Services(benchmark::State& state) {
    alternatives(state, true);
    state.SetLabel("as above through the conflict filter (no bookings)");
}
BENCHMARK(BM_ConflictFreeAlternativesOfAProgrammeOn50Services)->Unit(benchmark::kMicrosecond);

// The menu application's glue over a command thread standing for the UI's: its helper rewrites
// one reminder at each call.
class RewritingHelper : public FreeviewPlayback::AnyBookingUIHelper {
public:
    explicit RewritingHelper(IVRAReminderManager& manager) : m_manager(manager) {}
    int scheduleBookingReminder(int, int reminderId, IVRAReminder& reminder, int& id, bool) override {
        if (!m_manager.edit(reminderId, reminder)) return -1;
        id = reminderId;
        return 1;
    }
    bool deleteRecording(int, int, bool) override { return true; }

private:
    IVRAReminderManager& m_manager;
};

struct GlueBench {
    GlueBench() {
        IVRAReminder r(1, DateTime(DAY + 3600), DateTime(DAY + 7200), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
        if (reminders.manager.add(r)) id = r.m_reminderId;
        reminder = r;
        ui.initialise("UIFrameworkTask", 4, 65536, 16);
    }
    ~GlueBench() { ui.terminateAndWaitForExit(); }
    reminderdoubles::StoredReminders reminders;
    RewritingHelper helper{reminders.manager};
    ReminderOnlyGlueControl control{reminders.manager, DateTime(DAY)};
    CommandThread ui;
    FreeviewPlayback::BookingSystemUIGlue glue{[this]() -> AnyCommandThread* { return &ui; }, [] { return false; }, helper, control};
    IVRAReminder reminder;
    int id = -1;
};

// The reminder rewritten at each call: by the helper on this thread, or posted through the glue
// to the UI's command thread and waited for.
void glueSchedule(benchmark::State& state, bool posted) {
    // A posted call includes the glue's trace line (the threads it came from and ran on).
    GlueBench g;
    int out = -1;
    bool done = false;
    for (auto _ : state) {
        done = posted ? g.glue.postScheduleReminder(1, g.id, g.reminder, out, false) : g.helper.scheduleBookingReminder(1, g.id, g.reminder, out, false) == 1;
        benchmark::DoNotOptimize(done);
    }
    state.counters["rewritten"] = done && out == g.id ? 1 : 0;
}

void BM_GlueScheduleReminderDirect(benchmark::State& state) {
    glueSchedule(state, false);
    state.SetLabel("the helper's call on this thread");
}
BENCHMARK(BM_GlueScheduleReminderDirect)->Unit(benchmark::kMicrosecond);

void BM_GlueScheduleReminderPosted(benchmark::State& state) {
    glueSchedule(state, true);
    state.SetLabel("posted to the UI's command thread and waited for");
}
BENCHMARK(BM_GlueScheduleReminderPosted)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
