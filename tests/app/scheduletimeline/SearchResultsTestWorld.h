// What the search results tests stand on: a schedule of the test's own per service handle that
// records every query (handle, UTC start, span), present and following events for services
// without a schedule, a broadcast clock with a chosen offset of local time from UTC, channels of
// handles 200, 201, ... (or the test's own) with names of the test's own, and a results dialog
// (over that schedule, or over the control task's guide) whose search timer is left to the test:
// the test runs each slice itself and reads which delay the slice asked for, or lets the
// dialog's own timer run them.
#ifndef TESTS_APP_SCHEDULETIMELINE_SEARCHRESULTSTESTWORLD_H
#define TESTS_APP_SCHEDULETIMELINE_SEARCHRESULTSTESTWORLD_H

#include "app/AppKeys.h"
#include "app/DemoApp.h"
#include "app/UserPreferences.h"
#include "app/scheduletimeline/AnyScheduleSearchSource.h"
#include "app/scheduletimeline/ScheduleSearchResultsDialog.h"
#include "slx/guide/ServiceEventList.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/scheduletimeline/TimelineTestWorld.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace searchtest {

struct Query {
    int handle;
    unsigned start;
    unsigned span;
};

// The guide tests' schedule (its events per handle, present and following events) recording
// each schedule query, with a broadcast clock of its own.
class SearchSource : public timelinetest::Schedule, public AnyScheduleSearchSource {
public:
    DateTime now() override { return DateTime(nowUtc); }
    DateTime localDateTime(const DateTime& utc) override { return DateTime(unsigned(int(utc.cTime32()) + offset)); }
    DateTime utcDateTime(const DateTime& local) override { return DateTime(unsigned(int(local.cTime32()) - offset)); }
    bool querySchedule(const DateTime& start, unsigned span, int handle, ServiceEventList& events) override {
        queries.push_back(Query{handle, start.cTime32(), span});
        return timelinetest::Schedule::querySchedule(start, span, handle, events);
    }
    bool queryNowNext(int handle, ServiceEvent& present, ServiceEvent& following) override {
        ++nowNextQueries;
        return timelinetest::Schedule::queryNowNext(handle, present, following);
    }
    bool queryEvent(int eventId, int handle, ServiceEvent& event) override {
        for (const ServiceEvent& e : schedules[handle]) {
            if (int(e.id()) == eventId) return event = e, true;
        }
        return false;
    }
    void saveReminders() override { ++saves; }
    void setTunerForEventAcquisition(int tuner) override { acquisitionTuners.push_back(tuner); }

    // The schedule queries since the last call.
    std::vector<Query> takeQueries() {
        std::vector<Query> taken;
        taken.swap(queries);
        return taken;
    }

    unsigned nowUtc = timelinetest::kSix + 330;  // 18:05:30 UTC on Wednesday 16 December 2026
    int offset = 0;                               // local time - UTC, seconds
    std::vector<Query> queries;
    int nowNextQueries = 0;
    int saves = 0;
    std::vector<int> acquisitionTuners;
};

// Channels of the test's names, whose handles are 200, 201, ... or those the test gives.
class SearchChannels : public AnyScheduleSearchChannels {
public:
    int size() const override { return int(names.size()); }
    int serviceHandle(int viewIndex) const override {
        if (viewIndex < 0 || viewIndex >= size()) return 0;
        return size_t(viewIndex) < handles.size() ? handles[size_t(viewIndex)] : 200 + viewIndex;
    }
    UString serviceName(int viewIndex) const override { return viewIndex >= 0 && viewIndex < size() ? UString(names[size_t(viewIndex)].c_str()) : UString(); }
    int uiServiceIndex(int viewIndex) const override { return viewIndex >= 0 && viewIndex < size() ? viewIndex : -1; }
    // Channels "Channel 1" ... "Channel n".
    void numbered(int n) {
        for (int i = 1; i <= n; ++i) names.push_back("Channel " + std::to_string(i));
    }
    std::vector<std::string> names;
    std::vector<int> handles;
};

// The results dialog with the slices run by the test, or by its own search timer when
// ownTimer is set before it opens: armedMs is the delay the last slice asked for (0 when it asked
// for none, that is when the search stopped).
class ManualSearchResultsDialog : public ScheduleSearchResultsDialog {
public:
    using ScheduleSearchResultsDialog::ScheduleSearchResultsDialog;
    unsigned armedMs = 0;
    bool ownTimer = false;
    std::vector<int> prompts;

protected:
    void startSearchTimer(unsigned ms) override {
        armedMs = ms;
        if (ownTimer) ScheduleSearchResultsDialog::startSearchTimer(ms);
    }
    void runPrompt(int stringId) override { prompts.push_back(stringId); }
};

struct Criteria {
    int channelSet = ScheduleSearchResultsDialog::CHANNELS_ALL;
    int startChannel = -1;
    int fromDay = 0;
    int untilDay = 7;
    int kind = ScheduleSearchResultsDialog::SEARCH_NAME;
    GenreCode genre = GENRE_UNCLASSIFIED;
    std::string text = "news";
    // The dialog's search timer runs the slices (on the UI timers' clock) instead of the test.
    bool ownTimer = false;
};

// A results dialog running modally on the application screen over the world's schedule.
struct SearchRun {
    // With a DVR helper (and the presentation helper that shows its reminders) the application
    // has recording.
    SearchRun(appscreen::AppScreenRun& run, SearchSource& source, SearchChannels& channels, const Criteria& criteria, AnyDvrHelper* dvr = nullptr,
              AnyPresentationHelper* presentation = nullptr)
        : SearchRun(run, &source, channels, criteria, dvr, presentation) {}
    // Over the control task's own guide (the dialog's ControlScheduleSearchSource), at the
    // broadcast time of the control task's clock.
    SearchRun(appscreen::AppScreenRun& run, SearchChannels& channels, const Criteria& criteria)
        : SearchRun(run, nullptr, channels, criteria, nullptr, nullptr) {}
    ~SearchRun() {
        modal.reset();
        run.run([&] { dialog.reset(); });
    }
    // Runs one slice as the search timer would; the delay it asked for (0: the search stopped).
    unsigned slice() {
        unsigned armed = 0;
        run.run([&] { armed = sliceHere(); });
        return armed;
    }
    // Slices until the search stops (at most `most`); the number of slices run.
    // They run in one command of the UI thread, as the timer would run them one after the other,
    // but with one render after the last rather than one after each: a render of the whole screen
    // costs more than a slice (much more under ThreadSanitizer on a loaded machine).
    int sliceToEnd(int most) {
        int n = 0;
        run.run([&] {
            while (n < most) {
                ++n;
                if (sliceHere() == 0) break;
            }
        });
        return n;
    }
    // Names of the results in order.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        run.run([&] {
            for (const SearchedEvent* e : dialog->results()) out.push_back(e->name.charArray());
        });
        return out;
    }

    appscreen::AppScreenRun& run;
    UserPreferences preferences;
    DemoApp app;
    UString match;
    std::unique_ptr<ManualSearchResultsDialog> dialog;
    std::unique_ptr<appscreen::AppModalRun> modal;

private:
    // One slice, on the UI thread; the delay it asked for.
    unsigned sliceHere() {
        dialog->armedMs = 0;
        dialog->performSearch();
        return dialog->armedMs;
    }
    SearchRun(appscreen::AppScreenRun& run, SearchSource* source, SearchChannels& channels, const Criteria& criteria, AnyDvrHelper* dvr,
              AnyPresentationHelper* presentation)
        : run(run), preferences(*run.screen.facade), match(criteria.text.c_str()) {
        app.setRecordingObjects(dvr, presentation);
        run.run([&] {
            if (source != nullptr) {
                run.clock.offset = source->offset;
                run.clock.now = source->nowUtc;
            }
            dialog.reset(new ManualSearchResultsDialog(run.ui(), *run.context, app, preferences, criteria.channelSet, nullptr, criteria.startChannel,
                                                       criteria.fromDay, criteria.untilDay, criteria.kind, criteria.genre,
                                                       criteria.kind == ScheduleSearchResultsDialog::SEARCH_NAME ? &match : nullptr));
            if (source != nullptr) dialog->setSource(source);
            dialog->setChannels(&channels);
            dialog->ownTimer = criteria.ownTimer;
        });
        modal.reset(new appscreen::AppModalRun(run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }));
    }
};

}  // namespace searchtest

#endif
