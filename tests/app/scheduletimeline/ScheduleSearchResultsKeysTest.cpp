// The search results' order and keys: the comparer's order (start, then service name), the
// selected match keeping its screen row while matches insert above it, the details layout that
// info toggles (with and without a match), and the keys that end the dialog with 1 (a new search)
// or 0. The screens of the running search's results and of the details are saved and read with
// PIL.
#include "app/AnyDvrHelper.h"
#include "app/UIDvrEventActions.h"
#include "app/scheduletimeline/ScheduleSearchResultsDialog.h"
#include "app/servicelistviews/AnyPresentationHelper.h"
#include "slx/guide/IVRAReminder.h"
#include "app/scheduletimeline/SearchedEventPtrComparer.h"
#include "tests/app/HelpBarLayoutCheck.h"
#include "tests/app/scheduletimeline/SearchResultsTestWorld.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/HeldTimerClock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using searchtest::Criteria;
using searchtest::SearchChannels;
using searchtest::SearchRun;
using searchtest::SearchSource;
using timelinetest::kHour;
using timelinetest::kSix;

SearchedEvent searchKeysMatch(const char* name, unsigned start, const char* service) {
    SearchedEvent e;
    e.name = name;
    e.start = DateTime(start);
    e.end = DateTime(start + 1800);
    e.serviceName = service;
    return e;
}

TEST(ScheduleSearchResultsOrder, ByStartThenServiceName) {
    SearchedEvent early = searchKeysMatch("x", 1000, "Zeta"), lateA = searchKeysMatch("y", 2000, "Alpha"), lateB = searchKeysMatch("z", 2000, "Beta");
    SearchedEventPtrComparer order;
    struct Case {
        SearchedEvent* a;
        SearchedEvent* b;
        bool less;
    } cases[] = {
        {&early, &lateA, true}, {&lateA, &early, false}, {&lateA, &lateB, true}, {&lateB, &lateA, false}, {&lateA, &lateA, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.less, order.less(c.a, c.b)) << c.a->name.charArray() << " " << c.b->name.charArray();

    // The heap sort over a larger array gives the same order as a stable sort with the comparer.
    std::vector<SearchedEvent> events;
    const char* services[] = {"Delta", "Alpha", "Charlie", "Bravo"};
    for (unsigned i = 0; i < 41; ++i) events.push_back(searchKeysMatch("m", 1000 + (i * 7919u % 13u) * 600, services[i % 4]));
    ArrayOfSearchedEventPtr sorted;
    for (SearchedEvent& e : events) sorted.push_back(&e);
    ArrayOfSearchedEventPtr reference = sorted;
    heapSortSearchedEvents(sorted, order);
    std::stable_sort(reference.begin(), reference.end(), [&](SearchedEvent* a, SearchedEvent* b) { return order.less(a, b); });
    for (size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(reference[i]->start, sorted[i]->start) << i;
        EXPECT_STREQ(reference[i]->serviceName.charArray(), sorted[i]->serviceName.charArray()) << i;
    }
}

TEST(ScheduleSearchResultsOrder, MatchesStartingTogetherAreOrderedByServiceName) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    SearchSource source;
    SearchChannels channels;
    channels.names = {"Beta", "Alpha", "Gamma"};
    for (int s = 0; s < 3; ++s) source.schedules[200 + s] = {timelinetest::event(unsigned(s + 1), kSix + kHour, 1800, "News on " + channels.names[size_t(s)])};
    source.schedules[202].push_back(timelinetest::event(9, kSix + 1800, 1800, "Early news"));
    Criteria criteria;
    criteria.untilDay = 0;
    SearchRun search(run, source, channels, criteria);
    ASSERT_TRUE(search.modal->opened);
    search.slice();
    EXPECT_EQ((std::vector<std::string>{"Early news", "News on Alpha", "News on Beta", "News on Gamma"}), search.names());
}

TEST(ScheduleSearchResultsOrder, TheSelectedMatchKeepsItsScreenRowWhileMatchesInsertAbove) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    SearchSource source;
    SearchChannels channels;
    channels.numbered(2);
    for (unsigned i = 0; i < 30; ++i) source.schedules[200].push_back(timelinetest::event(i + 1, kSix + kHour + i * 1800, 1800, "News " + std::to_string(i)));
    Criteria criteria;
    criteria.untilDay = 1;
    SearchRun search(run, source, channels, criteria);
    ASSERT_TRUE(search.modal->opened);
    search.slice();
    ASSERT_EQ(30u, search.names().size());
    int rowBefore = -1, rows = 0;
    run.run([&] {
        SearchResultsListBox* list = search.dialog->resultsList();
        ASSERT_NE(nullptr, list);
        rows = list->numberOfRows();
        list->setSelectedItem(12);
        rowBefore = list->getSelectedRow();
    });
    ASSERT_GT(rows, 3);
    ASSERT_GE(rowBefore, 0);
    // Five earlier matches appear on the other channel.
    for (unsigned i = 0; i < 5; ++i) source.schedules[201].push_back(timelinetest::event(100 + i, kSix + 600 + i * 600, 600, "Early news " + std::to_string(i)));
    search.slice();
    search.slice();
    int selected = -1, rowAfter = -1;
    std::string name;
    run.run([&] {
        SearchResultsListBox* list = search.dialog->resultsList();
        selected = list->getSelectedItem();
        rowAfter = list->getSelectedRow();
        if (selected >= 0) name = search.dialog->results()[size_t(selected)]->name.charArray();
    });
    EXPECT_EQ(35u, search.names().size());
    EXPECT_EQ(17, selected);
    EXPECT_EQ("News 12", name);
    EXPECT_EQ(rowBefore, rowAfter);
}

// A selected match that a later slice replaces (its times changed) leaves the selection on the
// same item and row instead of wrapping the list round to its first item.
TEST(ScheduleSearchResultsOrder, ASelectedMatchThatIsReplacedLeavesTheSelectionWhereItWas) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    SearchSource source;
    SearchChannels channels;
    channels.numbered(1);
    for (unsigned i = 0; i < 20; ++i) source.schedules[200].push_back(timelinetest::event(i + 1, kSix + kHour + i * 3600, 1800, "News " + std::to_string(i)));
    Criteria criteria;
    criteria.untilDay = 1;
    SearchRun search(run, source, channels, criteria);
    ASSERT_TRUE(search.modal->opened);
    search.slice();
    int rowBefore = -1;
    run.run([&] {
        search.dialog->resultsList()->setSelectedItem(4);
        search.dialog->resultsList()->onDownKey();
        search.dialog->resultsList()->onDownKey();
        rowBefore = search.dialog->resultsList()->getSelectedRow();
    });
    ASSERT_GT(rowBefore, 0);
    // News 6 moves a quarter of an hour later.
    source.schedules[200][6] = timelinetest::event(7, kSix + kHour + 6 * 3600 + 900, 1800, "News 6 (later)");
    search.slice();
    int selected = -1, rowAfter = -1;
    run.run([&] {
        selected = search.dialog->resultsList()->getSelectedItem();
        rowAfter = search.dialog->resultsList()->getSelectedRow();
    });
    EXPECT_EQ(20u, search.names().size());
    EXPECT_EQ("News 6 (later)", search.names()[6]);
    EXPECT_EQ(6, selected);
    EXPECT_EQ(rowBefore, rowAfter);
}

TEST(ScheduleSearchResultsKeys, InfoTogglesTheDetailsLayout) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    SearchSource source;
    SearchChannels channels;
    channels.names = {"Quolt One", "Quolt Two"};
    source.schedules[200] = {timelinetest::event(1, kSix + kHour, 1800, "Evening News"), timelinetest::event(2, kSix + 3 * kHour, 3600, "Newsnight")};
    source.schedules[201] = {timelinetest::event(3, kSix + 2 * kHour, 1800, "World News")};
    Criteria criteria;
    criteria.untilDay = 3;
    // The animation stays on its first image for the screen of the running search.
    HeldTimerClock timers;
    SearchRun search(run, source, channels, criteria);
    ASSERT_TRUE(search.modal->opened);
    auto details = [&](int& layout, bool& shown, std::string& title, std::string& info, std::string& time) {
        run.run([&] {
            layout = search.dialog->getSVGName();
            shown = search.dialog->detailsShown();
            title = search.dialog->eventTitleText().getText().charArray();
            info = search.dialog->eventInfoText().getText().charArray();
            time = search.dialog->eventTimeText().getText().charArray();
        });
    };
    int layout = 0;
    bool shown = true;
    std::string title, info, time;
    // Before any slice the list is empty.
    search.modal->key(AppKeys::INFO);
    search.modal->settle();
    details(layout, shown, title, info, time);
    EXPECT_EQ(101, layout);
    EXPECT_TRUE(shown);
    EXPECT_EQ("No information available", info);
    EXPECT_EQ("", title);
    search.modal->key(AppKeys::INFO);
    search.modal->settle();
    details(layout, shown, title, info, time);
    EXPECT_EQ(100, layout);
    EXPECT_FALSE(shown);

    search.slice();
    search.modal->settle();
    std::string path = appscreen::AppScreenRun::shot("schedule_search_results");
    ASSERT_TRUE(osdplanes::savePng(path));
    // The search still runs: the animation's first image beside the criteria (its ring, the top
    // quarter bright); three rows with their texts, the first highlighted, nothing below them; the
    // total under the list.
    EXPECT_TRUE(appscreen::AppScreenRun::check(path, {"1196,88,1236,128~5a5a6e*120", "1196,88,1236,108~ffffff*40", "64,158,1166,190~f0a830*20000",
                                                      "64,158,1166,190~f2f2f2*50", "64,198,1166,230~f2f2f2*50", "64,238,1166,270~f2f2f2*50",
                                                      "60,280,1230,560!f2f2f2", "60,280,1230,560!6f8fc4", "40,596,740,628~f2f2f2*20"}))
        << path;
    search.modal->key(AppKeys::DOWN);
    search.modal->key(AppKeys::INFO);
    search.modal->settle();
    details(layout, shown, title, info, time);
    EXPECT_EQ(101, layout);
    EXPECT_EQ("World News", title);
    EXPECT_EQ("About World News.", info);
    EXPECT_EQ("20:00-20:30", time);
    path = appscreen::AppScreenRun::shot("schedule_search_results_details");
    ASSERT_TRUE(osdplanes::savePng(path));
    EXPECT_TRUE(appscreen::AppScreenRun::check(path, {"0,0,1280,720~f0a830"})) << path;
}

TEST(ScheduleSearchResultsKeys, RedPreviousAndBackAskForANewSearchMenuExitAndPowerLeave) {
    struct Case {
        int key;
        int result;
        bool passedOn;
    } cases[] = {
        {529, 1, false}, {int(AppKeys::PREVIOUS), 1, false}, {620, 1, false},
        {int(AppKeys::MENU), 0, false}, {int(AppKeys::EXIT), 0, false}, {int(AppKeys::POWER), 0, true},
    };
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SearchSource source;
        SearchChannels channels;
        channels.numbered(1);
        Criteria criteria;
        SearchRun search(run, source, channels, criteria);
        ASSERT_TRUE(search.modal->opened);
        search.modal->key(c.key);
        EXPECT_EQ(c.result, search.modal->end());
        EXPECT_EQ(c.passedOn, search.modal->appSawKey(c.key));
        // Without an action on a match the reminders are not saved.
        EXPECT_EQ(0, source.saves);
    }
}

TEST(ScheduleSearchResultsKeys, RecordAndSelectDoNothingWithoutRecording) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    SearchSource source;
    SearchChannels channels;
    channels.numbered(1);
    source.schedules[200] = {timelinetest::event(1, kSix + kHour, 1800, "Evening News")};
    Criteria criteria;
    SearchRun search(run, source, channels, criteria);
    ASSERT_TRUE(search.modal->opened);
    search.slice();
    search.modal->key(579);
    search.modal->key(526);
    search.modal->settle();
    bool running = false;
    run.run([&] { running = search.dialog->isRunning(); });
    EXPECT_TRUE(running);
    EXPECT_EQ(1u, search.names().size());
    search.modal->key(AppKeys::EXIT);
    EXPECT_EQ(0, search.modal->end());
    EXPECT_EQ(0, source.saves);
}

// The recording build's stand-ins: bookings by (service handle, event id) with their reminder ids,
// the record key's presses, the event actions' "booked from another broadcast", and the reminders
// the presentation helper hides.
class SearchResultsEventActions : public UIDvrEventActions {
public:
    bool isScheduledElsewhere(int, const ServiceEvent&) const override { return elsewhere; }
    bool elsewhere = false;
};

class SearchResultsDvr : public AnyDvrHelper {
public:
    struct Press {
        int handle;
        int eventId;
        bool flag;
        bool operator==(const Press& o) const { return handle == o.handle && eventId == o.eventId && flag == o.flag; }
    };
    bool isRecordingScheduledForService(int) override { return false; }
    bool isRecordKeyEnabled() const override { return recordKey; }
    // A reminder record made for an event carries its service and times, not its event id.
    bool isEventAlreadyScheduled(const IVRAReminder& reminder, int& reminderId) override {
        for (const ServiceEvent& e : schedule->schedules[reminder.serviceHandle()]) {
            if (e.startTime() == reminder.startTime() && e.endTime() == reminder.endTime()) return booking(reminder.serviceHandle(), int(e.id()), reminderId);
        }
        return false;
    }
    bool isEventAlreadyScheduled(int handle, int eventId, int& reminderId) override { return booking(handle, eventId, reminderId); }
    bool recordPressedOnEvent(int handle, const ServiceEvent& event, bool flag) override {
        presses.push_back(Press{handle, int(event.id()), flag});
        if (books) bookings[{handle, int(event.id())}] = nextReminder++;
        return books;
    }
    UIDvrEventActions* getDvrEventActions() const override { return const_cast<SearchResultsEventActions*>(&actions); }

    bool booking(int handle, int eventId, int& reminderId) const {
        auto at = bookings.find({handle, eventId});
        if (at == bookings.end()) return false;
        reminderId = at->second;
        return true;
    }
    timelinetest::Schedule* schedule = nullptr;
    bool recordKey = true;
    bool books = true;
    int nextReminder = 10;
    std::map<std::pair<int, int>, int> bookings;
    std::vector<Press> presses;
    SearchResultsEventActions actions;
};

class SearchResultsPresentation : public AnyPresentationHelper {
public:
    bool shouldRecordingIndicatorBeDisplayed(int) const override { return false; }
    bool shouldRecordingIndicatorBeDisplayed(const IVRAReminder*, int) const override { return false; }
    bool isReminderVisible(int reminderId) const override { return hidden.count(reminderId) == 0; }
    bool isRecordingVisible(int) const override { return true; }
    std::set<int> hidden;
};

// With recording: a match whose event is booked with a shown reminder is marked when found; record
// on the selected match books it through the DVR helper (service handle, event, no booking flag),
// marks every booked match again and saves the reminders on leaving; a programme booked from
// another broadcast only gets string 230; a press that books nothing and the event options
// (select, left with exit) change no mark.
TEST(ScheduleSearchResultsKeys, TheRecordingBuildBooksTheSelectedMatchAndMarksBookedMatches) {
    struct Case {
        const char* what;
        int key;
        bool elsewhere;
        bool books;
        std::vector<SearchResultsDvr::Press> presses;
        std::vector<bool> marks;  // Evening News, World News, Newsnight
        std::vector<int> prompts;
        int saves;
    } cases[] = {
        {"record books", 579, false, true, {{200, 1, false}}, {true, false, false}, {}, 1},
        {"booked elsewhere", 579, true, true, {}, {false, false, false}, {230}, 0},
        {"record books nothing", 579, false, false, {{200, 1, false}}, {false, false, false}, {}, 0},
        {"options", 526, false, true, {}, {false, false, false}, {}, 1},
    };
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchSource source;
        SearchChannels channels;
        channels.names = {"Quolt One", "Quolt Two"};
        source.schedules[200] = {timelinetest::event(1, kSix + kHour, 1800, "Evening News"), timelinetest::event(2, kSix + 3 * kHour, 3600, "Newsnight")};
        source.schedules[201] = {timelinetest::event(3, kSix + 2 * kHour, 1800, "World News")};
        SearchResultsDvr dvr;
        dvr.schedule = &source;
        dvr.actions.elsewhere = c.elsewhere;
        dvr.books = c.books;
        // Newsnight is booked already, with a reminder the presentation shows; World News's is hidden.
        dvr.bookings[{200, 2}] = 5;
        dvr.bookings[{201, 3}] = 6;
        SearchResultsPresentation presentation;
        presentation.hidden.insert(6);
        Criteria criteria;
        criteria.untilDay = 1;
        SearchRun search(run, source, channels, criteria, &dvr, &presentation);
        ASSERT_TRUE(search.modal->opened);
        search.slice();
        ASSERT_EQ((std::vector<std::string>{"Evening News", "World News", "Newsnight"}), search.names());
        auto marks = [&] {
            std::vector<bool> out;
            run.run([&] {
                for (const SearchedEvent* e : search.dialog->results()) out.push_back(e->scheduled);
            });
            return out;
        };
        EXPECT_EQ((std::vector<bool>{false, false, true}), marks()) << "marked when found";
        search.modal->key(c.key);
        search.modal->settle();
        if (c.key == 526) {
            // The event options list (empty: these event actions offer nothing) closes on exit.
            search.modal->key(AppKeys::EXIT);
            search.modal->settle();
        }
        std::vector<bool> expected = c.marks;
        expected[2] = true;
        EXPECT_EQ(expected, marks());
        EXPECT_EQ(c.presses, dvr.presses);
        std::vector<int> prompts;
        run.run([&] { prompts = search.dialog->prompts; });
        EXPECT_EQ(c.prompts, prompts);
        search.modal->key(AppKeys::EXIT);
        EXPECT_EQ(0, search.modal->end());
        EXPECT_EQ(c.saves, source.saves);
    }
}

// The help bar offers "Record" (fourth pane, beside the others) only when the DVR helper enables
// the record key.
TEST(ScheduleSearchResultsKeys, TheRecordPaneFollowsTheRecordKey) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    for (bool recordKey : {true, false}) {
        SCOPED_TRACE(recordKey);
        SearchSource source;
        SearchChannels channels;
        channels.numbered(1);
        SearchResultsDvr dvr;
        dvr.schedule = &source;
        dvr.recordKey = recordKey;
        SearchResultsPresentation presentation;
        Criteria criteria;
        SearchRun search(run, source, channels, criteria, &dvr, &presentation);
        ASSERT_TRUE(search.modal->opened);
        search.modal->settle();
        std::string record, layout;
        run.run([&] {
            SVGHelpBar* bar = search.dialog->getHelpBar();
            ASSERT_NE(nullptr, bar);
            SVGTextBox* text = bar->paneText(3);
            if (text != nullptr && text->isCreated() && text->isVisible()) record = text->getText().charArray();
            layout = helpbarcheck::panesSideBySide(*bar, recordKey ? 4 : 3);
        });
        EXPECT_EQ(recordKey ? "Record" : "", record);
        EXPECT_EQ("", layout);
        search.modal->key(AppKeys::EXIT);
        EXPECT_EQ(0, search.modal->end());
    }
}

}  // namespace
