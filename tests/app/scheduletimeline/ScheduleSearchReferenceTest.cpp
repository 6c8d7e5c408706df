// The search results against a reference: the demo tool's search schedule (eight days of six
// services, names in several cases, a genre per event, ties and overlapping revised events) fills
// the schedule, the dialog runs its slices until the search stops, and its final list equals the
// list tools/schedule-search-reference.py works out from the tool's description, for a name
// search (reaching 100), a genre search, one channel, and the view of each channel set.
#include "app/scheduletimeline/ScheduleSearchResultsDialog.h"
#include "tests/app/scheduletimeline/SearchResultsTestWorld.h"
#include "tests/support/EitSectionWriter.h"
#include "tools/demobroadcast/DemoSearchSchedule.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using demobroadcast::SearchSchedule;
using demobroadcast::SearchScheduleEvent;
using demobroadcast::SearchScheduleService;
using searchtest::Criteria;
using searchtest::SearchChannels;
using searchtest::SearchRun;
using searchtest::SearchSource;

ServiceEvent referenceEvent(const SearchScheduleEvent& e) {
    EITEventKey key(static_cast<unsigned short>(e.id), EITEventTimeRange(DateTime(unsigned(e.start)), e.duration), 1, true);
    key.setState(EVENT_FULL);
    EITEventRecord record(key);
    using testsection::operator+;
    eitwriter::Bytes descriptors = eitwriter::shortEvent("eng", e.name, "About " + e.name + ".") + eitwriter::content(e.content);
    eitwriter::Bytes loop = testsection::loop(descriptors);
    EXPECT_TRUE(record.copyDescriptorList(loop.data()));
    return ServiceEvent(ServiceIdentifier(0x233A, 0x1001, 0x3000 + e.id % 256, 0), record, 13, nullptr, ArrayOfLanguageCode());
}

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

TEST(ScheduleSearchReference, FinalResultsEqualTheReference) {
    const SearchSchedule& schedule = demobroadcast::searchSchedule();
    char path[] = "/tmp/search_schedule_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        std::ofstream out(path);
        out << demobroadcast::searchScheduleDescription(schedule);
    }
    // Half past six in the evening of the schedule's second day: part of today has ended.
    const unsigned now = unsigned(schedule.clockUtc) + 86400 + 12 * 3600 + 1800;
    const unsigned news = [&] {
        for (const SearchScheduleEvent& e : schedule.services[0].events) {
            if (e.content == 0x20) return e.content;
        }
        return 0u;
    }();
    ASSERT_EQ(0x20u, news);
    GenreCode newsGenre = GENRE_UNCLASSIFIED;
    for (const SearchScheduleEvent& e : schedule.services[0].events) {
        if (e.content == news) {
            newsGenre = referenceEvent(e).genre(0);
            break;
        }
    }
    ASSERT_NE(GENRE_UNCLASSIFIED, newsGenre);

    struct Case {
        const char* what;
        std::vector<int> view;  // indexes into the schedule's services, in view order
        int one;                // view index searched alone, -1 for the view
        int from, until;
        const char* name;       // null: the news genre
    } cases[] = {
        {"name, all channels, a week: stops at 100", {0, 1, 2, 3, 4, 5}, -1, 0, 7, "news"},
        {"name in another case, all channels, two days", {0, 1, 2, 3, 4, 5}, -1, 1, 2, "NEWS"},
        {"genre, all channels, three days", {0, 1, 2, 3, 4, 5}, -1, 0, 2, nullptr},
        {"name, one channel with overlapping events", {0, 1, 2, 3, 4, 5}, 3, 0, 7, "news"},
        {"genre, one channel", {0, 1, 2, 3, 4, 5}, 1, 2, 4, nullptr},
        {"current channels: a favourite list", {2, 5, 0}, -1, 0, 3, "new"},
        {"all TV channels", {0, 1, 2, 3}, -1, 3, 5, "quiz"},
        {"all radio channels", {4, 5}, -1, 0, 7, "bulletin"},
    };
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchSource source;
        source.nowUtc = now;
        SearchChannels channels;
        std::string ids;
        for (size_t i = 0; i < c.view.size(); ++i) {
            const SearchScheduleService& s = schedule.services[size_t(c.view[i])];
            channels.names.push_back(s.name);
            for (const SearchScheduleEvent& e : s.events) source.schedules[200 + int(i)].push_back(referenceEvent(e));
            ids += (i ? "," : "") + std::to_string(s.id);
        }
        Criteria criteria;
        criteria.channelSet = c.one >= 0 ? ScheduleSearchResultsDialog::CHANNELS_ONE : ScheduleSearchResultsDialog::CHANNELS_ALL;
        criteria.startChannel = c.one;
        criteria.fromDay = c.from;
        criteria.untilDay = c.until;
        criteria.kind = c.name != nullptr ? ScheduleSearchResultsDialog::SEARCH_NAME : ScheduleSearchResultsDialog::SEARCH_GENRE;
        criteria.genre = newsGenre;
        criteria.text = c.name != nullptr ? c.name : "";
        std::string arguments = std::string(path) + " --now " + std::to_string(now) + " --channels " + ids + " --from " + std::to_string(c.from) +
                                " --until " + std::to_string(c.until) + (c.one >= 0 ? " --one " + std::to_string(c.one) : std::string());
        arguments += c.name != nullptr ? std::string(" --name '") + c.name + "'" : " --content " + std::to_string(news);
        const std::string expected = referenceRun(arguments);

        SearchRun search(run, source, channels, criteria);
        ASSERT_TRUE(search.modal->opened);
        search.sliceToEnd(1000);
        std::string actual;
        run.run([&] {
            for (const SearchedEvent* e : search.dialog->results()) {
                actual += std::to_string(e->start.cTime32()) + "\t" + e->serviceName.charArray() + "\t" + e->name.charArray() + "\n";
            }
        });
        EXPECT_EQ(expected, actual);
        EXPECT_FALSE(actual.empty());
    }
    unlink(path);
}

}  // namespace
