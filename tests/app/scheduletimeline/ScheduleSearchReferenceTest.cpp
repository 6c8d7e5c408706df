// The search results against a reference. The demo tool's search schedule (eight days of four
// television and two radio services, names in several cases, a genre per event, ties and revised
// events that overlap the one before them) is searched, the dialog runs its slices until the
// search stops, and its final list equals the list tools/schedule-search-reference.py works out
// from the tool's description, for a name search (reaching 100), a genre search, one channel, and
// the view of each channel set. The schedule comes to the dialog two ways:
// - from the tool's broadcast (tools/make-demo-broadcast.sh --search-schedule), taken in as the
//   receiver takes it: the multiplex's SDT gives the service list its services, and the EIT
//   sections of the transport stream go through the EIT hub into the EIT cache in the order the
//   stream carries them; the dialog asks the control task, whose schedule cache reads the EIT
//   cache. The reference reads the tool's description with --as-received: of two events of a
//   service that overlap, the receiver's schedule holds the one that came first.
// - from the description's events put straight into a schedule of the test's own, which hands the
//   dialog both events of each overlapping pair, so that a match replaces the one it overlaps.
#include "app/scheduletimeline/ScheduleSearchResultsDialog.h"
#include "slx/descriptors/ServiceDescriptor.h"
#include "slx/guide/EITCache.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/EventCacheSettings.h"
#include "slx/guide/NowNextCache.h"
#include "slx/guide/NullHomeMultiplexSeeker.h"
#include "slx/guide/RawEITSection.h"
#include "slx/guide/ScheduleCache.h"
#include "slx/selection/TunerCollection.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "slx/tables/RawSection.h"
#include "slx/tables/SDT.h"
#include "tests/app/scheduletimeline/SearchResultsTestWorld.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/EmptyNitAccessor.h"
#include "tests/support/EmptySdtCache.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/IdleFilterBank.h"
#include "tests/support/SectionReassembler.h"
#include "tests/support/WaitFor.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoSearchSchedule.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace searchreferencetest {

using demobroadcast::SearchSchedule;
using demobroadcast::SearchScheduleEvent;
using demobroadcast::SearchScheduleService;
using searchtest::Criteria;
using searchtest::SearchChannels;
using searchtest::SearchRun;
using searchtest::SearchSource;

// The news genre's content nibbles.
const unsigned kNews = 0x20;

struct Case {
    const char* what;
    std::vector<int> view;  // indexes into the schedule's services, in view order
    int one;                // view index searched alone, -1 for the view
    int from, until;
    const char* name;       // null: the news genre
};

// The searches, over the schedule's services in its order: four television services (0 to 3),
// then two radio services (4 and 5).
const std::vector<Case>& searchCases() {
    static const std::vector<Case> cases = {
        {"name, all channels, a week: stops at 100", {0, 1, 2, 3, 4, 5}, -1, 0, 7, "news"},
        {"name in another case, all channels, two days", {0, 1, 2, 3, 4, 5}, -1, 1, 2, "NEWS"},
        {"genre, all channels, three days", {0, 1, 2, 3, 4, 5}, -1, 0, 2, nullptr},
        {"name, one channel with overlapping events", {0, 1, 2, 3, 4, 5}, 3, 0, 7, "news"},
        {"genre, one channel", {0, 1, 2, 3, 4, 5}, 1, 2, 4, nullptr},
        {"current channels: a favourite list", {2, 5, 0}, -1, 0, 3, "new"},
        {"all TV channels", {0, 1, 2, 3}, -1, 3, 5, "quiz"},
        {"all radio channels", {4, 5}, -1, 0, 7, "bulletin"},
    };
    return cases;
}

// Half past six in the evening of the schedule's second day (UTC, local time alike): part of
// today has ended.
unsigned searchNow(const SearchSchedule& schedule) { return unsigned(schedule.clockUtc) + 86400 + 12 * 3600 + 1800; }

// What tools/schedule-search-reference.py prints for the arguments.
std::string referenceRun(const std::string& arguments) {
    std::string command = std::string("/usr/bin/python3 ") + QUOLT_SEARCH_REFERENCE + " " + arguments;
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    EXPECT_EQ(0, pclose(pipe)) << command;
    return out;
}

// The reference's list for a case over the description, with the view's service ids.
std::string referenceList(const std::string& description, const std::string& options, unsigned now, const SearchSchedule& schedule, const Case& c) {
    std::string ids;
    for (size_t i = 0; i < c.view.size(); ++i) ids += (i ? "," : "") + std::to_string(schedule.services[size_t(c.view[i])].id);
    std::string arguments = description + options + " --now " + std::to_string(now) + " --channels " + ids + " --from " + std::to_string(c.from) +
                            " --until " + std::to_string(c.until) + (c.one >= 0 ? " --one " + std::to_string(c.one) : std::string());
    arguments += c.name != nullptr ? std::string(" --name '") + c.name + "'" : " --content " + std::to_string(kNews);
    return referenceRun(arguments);
}

Criteria criteriaOf(const Case& c, GenreCode news) {
    Criteria criteria;
    criteria.channelSet = c.one >= 0 ? ScheduleSearchResultsDialog::CHANNELS_ONE : ScheduleSearchResultsDialog::CHANNELS_ALL;
    criteria.startChannel = c.one;
    criteria.fromDay = c.from;
    criteria.untilDay = c.until;
    criteria.kind = c.name != nullptr ? ScheduleSearchResultsDialog::SEARCH_NAME : ScheduleSearchResultsDialog::SEARCH_GENRE;
    criteria.genre = news;
    criteria.text = c.name != nullptr ? c.name : "";
    return criteria;
}

// Runs the search's slices until it stops; its final list as the reference prints one.
std::string finalList(appscreen::AppScreenRun& run, SearchRun& search) {
    search.sliceToEnd(1000);
    std::string list;
    run.run([&] {
        for (const SearchedEvent* e : search.dialog->results()) {
            list += std::to_string(e->start.cTime32()) + "\t" + e->serviceName.charArray() + "\t" + e->name.charArray() + "\n";
        }
    });
    return list;
}

// ---- the schedule from the broadcast ----

// The receiver's guide over one multiplex: the service list of the multiplex's SDT services (on
// channel 50, in the SDT's order), the EIT cache (United Kingdom) and the EIT hub with the
// now/next and schedule caches, and a broadcast clock at a fixed time. The application screen's
// control task takes the clock and the caches (prepare), and reads the schedule through them.
class ReceivedGuide {
public:
    struct Channel {
        unsigned id, type;
        std::string name;
        int handle;
    };

    explicit ReceivedGuide(unsigned now) : m_clock(true, now) {}
    ~ReceivedGuide() {
        m_nowNext.reset();
        m_schedule.reset();
        m_hub.reset();
        m_cache.reset();
        if (m_timers) QuoltTimerTerminate();
    }

    // The services of the multiplex's SDT actual into the service list, and the guide path up.
    bool start(const std::vector<testsupport::TsSection>& sections, unsigned onid, unsigned tsid) {
        SDT sdt(SDT::PID, tsid, onid, true);
        for (const testsupport::TsSection& s : sections) {
            if (s.pid == SDT::PID) sdt.insert(RawSection(s.pid, s.bytes.data(), unsigned(s.bytes.size())));
        }
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        for (SDTSubtableConstIterator it = sdt.begin(); it != sdt.end(); ++it) {
            ServiceDescriptor d(it.findDescriptor(ServiceDescriptor::TAG));
            if (d.length() == 0) continue;
            found->push_back(Service(d.name(), d.provider(), it.id(), -1, -1, -1, -1, int(onid), int(tsid), 0x3001, 256, -1, 13, d.type(),
                                     NETWORK_TERRESTRIAL, Service::NUMERIC_SELECTION | Service::VISIBLE | Service::AVAILABLE));
            channels.push_back(Channel{it.id(), d.type(), std::string(d.name().charArray(), d.name().size()), -1});
        }
        // A service of the test's own beside them, whose schedule shows when the cache stores.
        found->push_back(Service(quolt::String("Probe"), quolt::String("P"), kProbe, -1, -1, -1, -1, int(onid), int(tsid), 0x3001, 256, -1, 13, 1,
                                 NETWORK_TERRESTRIAL, Service::VISIBLE));
        if (!m_list.initialise(100) || channels.empty()) return false;
        m_list.foundServices(0, TransportStreamAddress(50), found, UString("Quolt Demo"));
        for (size_t i = 0; i < channels.size(); ++i) channels[i].handle = (*found)[unsigned(i)].handle();
        // Scanned services stay hidden from the viewer until listed.
        m_list.markServiceUIDeletedState(channels[0].handle, false, true, false);
        m_onid = onid;
        m_tsid = tsid;

        m_timers = QuoltTimerInitialise() != 0;
        m_cache.reset(new EITCache(m_tuners, m_filter, m_list, m_clock, m_nits, 5242880, 1, m_seeker));
        if (!m_timers || !m_cache->initialise(nullptr, nullptr)) return false;
        m_cache->setCountry(13);
        m_cache->serviceListChanged();
        m_hub.reset(new EITHub(m_filters, nullptr, *m_cache, nullptr));
        if (!m_hub->initialise()) return false;
        m_nowNext.reset(new NowNextCache(*m_hub, m_sdts, m_list));
        m_schedule.reset(new ScheduleCache(*m_hub, m_sdts, m_list));
        return m_nowNext->initialise() && m_schedule->initialise();
    }

    // The clock and guide of the control task, before the screen starts.
    void prepare(uionosd::UIOnOsdPlane& screen) {
        screen.timeKeeper = &m_clock;
        screen.eitCacheController = &m_cache->cacheController();
        screen.nowNextCache = m_nowNext.get();
        screen.scheduleCache = m_schedule.get();
    }

    // Once the cache stores schedule events (the probe's, delivered until it does), every EIT
    // section of the multiplex in the order the stream carries them, as the hub's filters would.
    // The number of sections the cache stored something of.
    unsigned takeIn(const std::vector<testsupport::TsSection>& sections) {
        eitwriter::Event probe;
        probe.id = 1;
        probe.start = m_clock.now + 3600;
        probe.duration = 1800;
        probe.descriptors = eitwriter::shortEvent("eng", "Probe", "");
        const eitwriter::Bytes first = eitwriter::schedule(true, {m_onid, m_tsid, kProbe}, 0, m_clock.now, {probe})[0];
        if (!testsupport::waitFor([&] { return deliver(first); })) return 0;
        unsigned stored = 0;
        for (const testsupport::TsSection& s : sections) {
            if (s.pid == EITHub::EIT_PID && deliver(s.bytes)) ++stored;
        }
        return stored;
    }

    std::vector<Channel> channels;

private:
    static constexpr unsigned kProbe = 0x30FF;

    bool deliver(const std::vector<unsigned char>& section) {
        RawEITSection raw(section.data(), unsigned(section.size()));
        return m_hub->deliver(raw, false);
    }

    testsupport::FixedTimeKeeper m_clock;
    CommonServiceList m_list{0x9000};
    TunerCollection m_tuners;
    NullChannelAccessFilter m_filter;
    NullHomeMultiplexSeeker m_seeker;
    testsupport::EmptyNitAccessor m_nits;
    testsupport::EmptySdtCache m_sdts;
    IdleFilterBank m_filters;  // the test hands the hub the multiplex's sections itself
    bool m_timers = false;
    unsigned m_onid = 0, m_tsid = 0;
    std::unique_ptr<EITCache> m_cache;
    std::unique_ptr<EITHub> m_hub;
    std::unique_ptr<NowNextCache> m_nowNext;
    std::unique_ptr<ScheduleCache> m_schedule;
};

TEST(ScheduleSearchReference, FinalResultsFromTheBroadcastEqualTheReference) {
    const std::string folder = std::string(QUOLT_BINARY_DIR) + "/search-schedule-broadcast";
    ASSERT_TRUE(testsupport::makeSearchScheduleBroadcast(folder));
    const SearchSchedule& schedule = demobroadcast::searchSchedule();
    const demobroadcast::Plan& plan = demobroadcast::searchSchedulePlan();
    const std::vector<testsupport::TsSection> sections =
        testsupport::reassembleSections(testsupport::readFile(folder + "/" + plan.multiplexes[0].fileName()));
    const unsigned now = searchNow(schedule);

    // The guide takes the whole multiplex in before the cache's first trim pass, which lays out
    // its window from the clock: the reference models what a cache holds when it trims events
    // taken before its window stood. The pass is a timer's, held until then.
    std::unique_ptr<HeldTimerClock> held(new HeldTimerClock);
    ReceivedGuide guide(now);
    ASSERT_TRUE(guide.start(sections, plan.originalNetworkId, plan.multiplexes[0].tsid));
    ASSERT_EQ(schedule.services.size(), guide.channels.size());
    for (size_t i = 0; i < schedule.services.size(); ++i) {
        EXPECT_EQ(schedule.services[i].id, guide.channels[i].id);
        EXPECT_EQ(schedule.services[i].name, guide.channels[i].name);
        // The cases' TV and radio views: the first four are television services, the last two radio.
        EXPECT_EQ(i < 4 ? 0x01u : 0x02u, guide.channels[i].type);
    }
    appscreen::AppScreenRun run([&](uionosd::UIOnOsdPlane& screen) { guide.prepare(screen); });
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.screen.facade->enableEventCache(EventCacheSettings()));
    EXPECT_GT(guide.takeIn(sections), 8u * 6);
    held.reset();

    // The news genre as the receiver reads it from the first service's next news event.
    GenreCode news = GENRE_UNCLASSIFIED;
    for (const SearchScheduleEvent& e : schedule.services[0].events) {
        ServiceEvent event;
        if (e.content != kNews || e.start < now) continue;
        ASSERT_TRUE(run.screen.facade->querySchedule(int(e.id), guide.channels[0].handle, event)) << e.id;
        news = event.genre(0);
        break;
    }
    ASSERT_NE(GENRE_UNCLASSIFIED, news);

    for (const Case& c : searchCases()) {
        SCOPED_TRACE(c.what);
        SearchChannels channels;
        for (int index : c.view) {
            channels.names.push_back(guide.channels[size_t(index)].name);
            channels.handles.push_back(guide.channels[size_t(index)].handle);
        }
        const std::string expected = referenceList(folder + "/search-schedule.json", " --as-received", now, schedule, c);
        SearchRun search(run, channels, criteriaOf(c, news));
        ASSERT_TRUE(search.modal->opened);
        const std::string actual = finalList(run, search);
        EXPECT_EQ(expected, actual);
        EXPECT_FALSE(actual.empty());
    }
}

// ---- the schedule from the description's own events ----

ServiceEvent describedEvent(const SearchScheduleEvent& e) {
    EITEventKey key(static_cast<unsigned short>(e.id), EITEventTimeRange(DateTime(unsigned(e.start)), e.duration), 1, true);
    key.setState(EVENT_FULL);
    EITEventRecord record(key);
    using testsection::operator+;
    eitwriter::Bytes descriptors = eitwriter::shortEvent("eng", e.name, "About " + e.name + ".") + eitwriter::content(e.content);
    eitwriter::Bytes loop = testsection::loop(descriptors);
    EXPECT_TRUE(record.copyDescriptorList(loop.data()));
    return ServiceEvent(ServiceIdentifier(0x233A, 0x1001, 0x3000 + e.id % 256, 0), record, 13, nullptr, ArrayOfLanguageCode());
}

TEST(ScheduleSearchReference, FinalResultsOverTheDescribedEventsEqualTheReference) {
    const SearchSchedule& schedule = demobroadcast::searchSchedule();
    char path[] = "/tmp/search_schedule_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        std::ofstream out(path);
        out << demobroadcast::searchScheduleDescription(schedule);
    }
    const unsigned now = searchNow(schedule);
    GenreCode news = GENRE_UNCLASSIFIED;
    for (const SearchScheduleEvent& e : schedule.services[0].events) {
        if (e.content == kNews) {
            news = describedEvent(e).genre(0);
            break;
        }
    }
    ASSERT_NE(GENRE_UNCLASSIFIED, news);

    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    for (const Case& c : searchCases()) {
        SCOPED_TRACE(c.what);
        SearchSource source;
        source.nowUtc = now;
        SearchChannels channels;
        for (size_t i = 0; i < c.view.size(); ++i) {
            const SearchScheduleService& s = schedule.services[size_t(c.view[i])];
            channels.names.push_back(s.name);
            for (const SearchScheduleEvent& e : s.events) source.schedules[200 + int(i)].push_back(describedEvent(e));
        }
        const std::string expected = referenceList(path, "", now, schedule, c);
        SearchRun search(run, source, channels, criteriaOf(c, news));
        ASSERT_TRUE(search.modal->opened);
        const std::string actual = finalList(run, search);
        EXPECT_EQ(expected, actual);
        EXPECT_FALSE(actual.empty());
    }
    unlink(path);
}

}  // namespace searchreferencetest
