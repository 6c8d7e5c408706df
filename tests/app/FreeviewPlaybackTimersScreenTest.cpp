// The recording profile's timers list and timer editor driven with keys on the application
// screen over the scanned test broadcast and a reminder manager of the test's (the screen's
// clock: 16/12/2026 18:05:30 UTC, local time UTC as in London in winter): the orders of the blue
// key keeping the selection on the same timer and the order kept for the preferences; the options
// of a timer of no booking; the editor's checks of the typed times (each with its message, the
// dialog staying open), a refused booking, and its saving of a changed daily occurrence; the
// trailer bookings list filled by trailer booking messages (duplicates in another letter case,
// other services and anything after the end dropped); the recommendations of ten events paged
// in the rows the layout holds, and record on one of no series booking it; the profile's
// navigator while the DVR is not running.
#include "app/DemoApp.h"
#include "app/DvrHelper.h"
#include "app/DvrHelperAppAdapter.h"
#include "app/DvrTunerAppAdapter.h"
#include "app/TunerManager.h"
#include "app/TunerStatus.h"
#include "app/UserPreferences.h"
#include "app/DialogNavigationMessage.h"
#include "app/freeviewplayback/FreeviewPlaybackDialogNavigator.h"
#include "app/freeviewplayback/FreeviewPlaybackRecommendationsDialog.h"
#include "app/freeviewplayback/FreeviewPlaybackRecordListEditDialog.h"
#include "app/freeviewplayback/FreeviewPlaybackTimersDialog.h"
#include "app/freeviewplayback/RelatedContentDialog.h"
#include "app/freeviewplayback/TrailerBookingOffer.h"
#include "app/servicelistviews/AppTuner.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/DvrScreenTest.h"
#include "tests/app/ScannedScreenRun.h"
#include "tests/app/servicelistviews/DvrTunerFakes.h"
#include "tests/app/servicelistviews/FakeDvrModule.h"
#include "slx/guide/ServiceEventList.h"
#include "tests/support/ReminderManagerDoubles.h"
#include "tests/support/TestServiceEvent.h"
#include "ui_framework_src/UITrailerBookingFinishedMessage.h"
#include "ui_framework_src/UITrailerBookingMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string text(const UString& s) { return s.charArray() != nullptr ? s.charArray() : ""; }

class FreeviewPlaybackTimersScreen : public appscreen::DvrScreenTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.ready);
        ASSERT_TRUE(stored.ready);
        s.run.screen.task->setReminderManager(stored.manager);
        ASSERT_TRUE(startDvr());
        s.run.run([this] { helper->installHandlesToExternalObjects(tuners.get(), nullptr, nullptr, nullptr, &stored.manager, nullptr); });
        service = s.box->services.handle(s.box->indexOf("BBC ONE"));
    }
    void TearDown() override { stopDvr(); }
    int add(const char* name, unsigned start, unsigned end, uint32_t flags = 0x5) {
        IVRAReminder r;
        r.m_serviceHandle = service;
        r.m_startTime = DateTime(start);
        r.m_endTime = DateTime(end);
        r.m_ignoreEventTracking = true;
        r.m_eventName = UString(name);
        r.m_bookingFlags = flags;
        return stored.manager.add(r) ? r.m_reminderId : 0;
    }
    // The timers list made and run modally (ended by the test where no video tuner lets exit
    // close it) while `keys` drives it, then destroyed; `list` holds it meanwhile.
    void runList(std::unique_ptr<FreeviewPlayback::TimersDialog>& list, const std::function<void(appscreen::AppModalRun&)>& keys) {
        s.run.run([&] { list.reset(new FreeviewPlayback::TimersDialog(s.run.ui(), *s.run.context, app, *helper, *tuners, *s.preferences)); });
        {
            appscreen::AppModalRun m(s.run, [&] { return list->doModal(); }, [&] { return list->isRunning(); });
            m.stop = [&] { list->endDialog(-100); };
            ASSERT_TRUE(m.opened);
            keys(m);
        }
    }
    std::vector<std::string> rows(FreeviewPlayback::TimersDialog& list) {
        std::vector<std::string> out;
        for (const auto& item : list.items()) out.push_back(text(item.name));
        return out;
    }

    int service = 0;
    const unsigned evening = DateTime(2026, 11, 15, 20, 0, 0).cTime32();
};

// "Cee" at 20:00, "Bee" at 21:00, "Ay" at 22:00: by name Ay, Bee, Cee; "Ay" selected; blue,
// "Start time": Cee, Bee, Ay with "Ay" still selected; blue, "Name, reversed": Cee, Bee, Ay
// again. The order stays for the next list and goes to the preferences when the list closes.
TEST_F(FreeviewPlaybackTimersScreen, BlueSortsAndTheSelectionStaysOnTheSameTimer) {
    const int ay = add("Ay", evening + 7200, evening + 9000);
    ASSERT_NE(0, add("Cee", evening, evening + 1800));
    ASSERT_NE(0, add("Bee", evening + 3600, evening + 5400));
    s.run.run([&] { s.preferences->setTimersListSortType(TIMERS_SORT_NAME); });
    std::unique_ptr<FreeviewPlayback::TimersDialog> list;
    runList(list, [&](appscreen::AppModalRun& m) {
        m.settle();
        s.run.run([&] {
            EXPECT_EQ((std::vector<std::string>{"Ay", "Bee", "Cee"}), rows(*list));
            EXPECT_EQ(0, list->getSelectedIndex());
        });
        m.key(532);
        m.key(ZAZ_KEY_DOWN);
        m.key(ZAZ_KEY_DOWN);
        m.key(ZAZ_KEY_SELECT);
        m.settle();
        s.run.run([&] {
            EXPECT_EQ((std::vector<std::string>{"Cee", "Bee", "Ay"}), rows(*list));
            EXPECT_EQ(2, list->getSelectedIndex());
            EXPECT_EQ(ay, list->items()[size_t(list->getSelectedIndex())].reminderId);
            EXPECT_TRUE(list->sortChanged());
        });
        EXPECT_TRUE(osdplanes::savePng(appscreen::AppScreenRun::shot("fp_timers_by_start")));
        // Blue and exit: no choice, nothing changes.
        m.key(532);
        m.key(528);
        m.key(532);
        m.key(ZAZ_KEY_DOWN);
        m.key(ZAZ_KEY_SELECT);
        m.settle();
        s.run.run([&] {
            EXPECT_EQ((std::vector<std::string>{"Cee", "Bee", "Ay"}), rows(*list));
            EXPECT_EQ(2, list->getSelectedIndex());
            EXPECT_EQ(TIMERS_SORT_NAME_REVERSED, FreeviewPlayback::TimersDialog::primarySort());
        });
    });
    s.run.run([&] {
        EXPECT_EQ(TIMERS_SORT_NAME, s.preferences->timersListSortType()) << "written when the list goes";
        list.reset();
        EXPECT_EQ(TIMERS_SORT_NAME_REVERSED, s.preferences->timersListSortType());
    });
}

// Four timers at the same time, more than the tuners record: the list marks those past the tuner
// count as recorded in part and stores the marks. Opened again with nothing changed, it writes
// nothing (it used to write every timer back at each opening).
TEST_F(FreeviewPlaybackTimersScreen, OpeningTheListAgainWritesNoTimers) {
    for (const char* name : {"One", "Two", "Three", "Four"}) ASSERT_NE(0, add(name, evening, evening + 3600));
    ASSERT_TRUE(stored.manager.save());
    auto open = [&] {
        std::unique_ptr<FreeviewPlayback::TimersDialog> list;
        runList(list, [](appscreen::AppModalRun& m) { m.settle(); });
        s.run.run([&] { list.reset(); });
    };
    const int before = stored.storage.writes;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_GT(stored.storage.writes, before) << "the marks stored";
    int marked = 0;
    IVRAReminder r;
    for (int i = 0; stored.manager.getReminderByIndex(i, r); ++i) marked += r.m_bookingByte3 ? 1 : 0;
    EXPECT_GE(marked, 4 - app.getNumberOfTuners());
    EXPECT_LT(marked, 4);
    const int afterFirst = stored.storage.writes;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(afterFirst, stored.storage.writes) << "no timer written again";
}

// OK on a timer of no booking: the options hold " Delete Timer " alone, and it removes the timer.
TEST_F(FreeviewPlaybackTimersScreen, DeleteTimerOfATimerOfNoBooking) {
    const int first = add("First", evening, evening + 1800);
    const int second = add("Second", evening + 3600, evening + 5400);
    std::unique_ptr<FreeviewPlayback::TimersDialog> list;
    s.run.run([&] { s.preferences->setTimersListSortType(TIMERS_SORT_NAME); });
    runList(list, [&](appscreen::AppModalRun& m) {
        m.key(ZAZ_KEY_DOWN);
        m.key(ZAZ_KEY_SELECT);
        m.key(ZAZ_KEY_SELECT);
        m.settle();
        IVRAReminder r;
        EXPECT_FALSE(stored.manager.getReminderByUniqueId(second, r)) << "the selected timer is gone";
        EXPECT_TRUE(stored.manager.getReminderByUniqueId(first, r));
        s.run.run([&] { EXPECT_EQ((std::vector<std::string>{"First"}), rows(*list)); });
    });
    s.run.run([&] { list.reset(); });
}

// The editor of a new timer (rows: channel, record type, date, start, end, ...): typed times,
// then green. A refusal of the checks shows its message and keeps the dialog. Times the checks
// accept go to the event actions, which this receiver has none of (no drive): the booking is
// refused with 154 and the dialog ends with 0, nothing stored.
TEST_F(FreeviewPlaybackTimersScreen, TheEditorsChecksAndARefusedBooking) {
    const int down = ZAZ_KEY_DOWN, green = 530;
    using E = FreeviewPlayback::RecordListEditDialog;
    struct Case {
        const char* what;
        std::vector<int> keys;  // from the channel row; 0 to 9 the digit keys
        int message;
        bool stays;
    } cases[] = {
        {"23:30 to 00:30 ends the next day: accepted, the booking refused", {down, down, down, 2, 3, 3, 0, down, 0, 0, 3, 0}, E::SCHEDULE_ERROR_STRING,
         false},
        {"equal times", {down, down, down, 2, 0, 0, 0, down, 2, 0, 0, 0}, E::END_BEFORE_START_STRING, true},
        {"a start that has passed", {down, down, down, 1, 8, 0, 0, down, 1, 9, 0, 0}, E::NOT_IN_FUTURE_STRING, true},
        {"an end beyond 31 days", {down, down, 1, 6, 0, 1, 2, 0, 2, 7, down, 2, 0, 0, 0, down, 2, 1, 0, 0}, E::BEYOND_31_DAYS_STRING, true},
        {"day 00", {down, down, 0, 0, 1, 2, 2, 0, 2, 6}, E::INVALID_TIME_STRING, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IVRAReminder timer;
        timer.m_serviceHandle = service;
        timer.m_startTime = DateTime(DateTime(2026, 11, 15, 18, 5, 30).cTime32() + 300);
        timer.m_endTime = DateTime(timer.m_startTime.cTime32() + 3600);
        timer.m_ignoreEventTracking = true;
        timer.m_bookingFlags = 13;
        std::unique_ptr<E> editor;
        s.run.run([&] { editor.reset(new E(s.run.ui(), *s.run.context, app, s.box->services, *s.preferences, *helper, *tuners, timer, -1, false, true)); });
        appscreen::AppModalRun m(s.run, [&] { return editor->doModal(); }, [&] { return editor->isRunning(); });
        ASSERT_TRUE(m.opened);
        for (int k : c.keys) m.key(k >= 0 && k <= 9 ? ZAZ_KEY_ZERO + k : k);
        m.key(green);
        m.settle();
        s.run.run([&] { EXPECT_EQ(c.message, editor->lastPrompt()); });
        m.key(ZAZ_KEY_SELECT);
        m.settle();
        EXPECT_EQ(c.stays, !m.ended());
        if (c.stays) m.key(529);
        EXPECT_EQ(0, m.end());
        EXPECT_EQ(0, stored.manager.queryTotal());
        s.run.run([&] { editor.reset(); });
    }
}

// A daily occurrence (bit 4, its series' template 7) with a new end: changed in place, its own
// daily booking now, without the occurrence bits or the template.
TEST_F(FreeviewPlaybackTimersScreen, AChangedDailyOccurrenceBecomesABookingOfItsOwn) {
    const int id = add("Daily", evening, evening + 1800, 0x15);
    ASSERT_NE(0, id);
    IVRAReminder timer;
    ASSERT_TRUE(stored.manager.getReminderByUniqueId(id, timer));
    timer.m_bookingValue = 7;
    ASSERT_TRUE(stored.manager.edit(id, timer));
    std::unique_ptr<FreeviewPlayback::RecordListEditDialog> editor;
    s.run.run([&] { editor.reset(new FreeviewPlayback::RecordListEditDialog(s.run.ui(), *s.run.context, app, s.box->services, *s.preferences, *helper, *tuners,
                                                                      timer, id, false, false)); });
    appscreen::AppModalRun m(s.run, [&] { return editor->doModal(); }, [&] { return editor->isRunning(); });
    ASSERT_TRUE(m.opened);
    for (int k : std::vector<int>{ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_ZERO + 2, ZAZ_KEY_ZERO + 1, ZAZ_KEY_ZERO + 0, ZAZ_KEY_ZERO + 0}) m.key(k);
    m.key(530);
    EXPECT_EQ(1, m.end());
    IVRAReminder saved;
    ASSERT_TRUE(stored.manager.getReminderByUniqueId(id, saved)) << "the timer keeps its id";
    EXPECT_EQ(evening + 3600, saved.m_endTime.cTime32());
    EXPECT_EQ(IVRAReminder::DAILY, saved.m_repeatFrequency);
    EXPECT_EQ(0u, saved.m_bookingFlags & 0x30);
    EXPECT_EQ(0, saved.m_bookingValue);
    s.run.run([&] { editor.reset(); });
}

// Service 0x1100's trailers: a programme and a series (promoted in English), the programme again
// in capitals (dropped), the series' URI as a programme (a row of its own), another service's
// (dropped); after the end a further one is dropped. The rows show "(Series)" for the series and
// the programme without broadcasts no time.
TEST_F(FreeviewPlaybackTimersScreen, TrailerBookingsListedOnceEachUntilTheEnd) {
    std::unique_ptr<RelatedContentDialog> list;
    s.run.run([&] { list.reset(new RelatedContentDialog(s.run.ui(), *s.run.context, 0x1100, app, *helper, *tuners, *s.preferences)); });
    appscreen::AppModalRun m(s.run, [&] { return list->doModal(); }, [&] { return list->isRunning(); });
    m.stop = [&] { list->endDialog(-100); };
    ASSERT_TRUE(m.opened);
    auto offer = [&](const char* name, const char* uri, bool series, unsigned serviceId) {
        ArrayOfRCTPromoText texts;
        texts.push_back(RCTPromoText(UString((std::string("About ") + name).c_str()), LanguageCode("eng")));
        RelatedContent content(UString(name), texts, series, UString(uri), 0x233A, serviceId);
        s.run.ui().postMessage(new UITrailerBookingMessage(list->targetHandle(), content), true);
    };
    offer("Nature Hour", "crid://demo.quolt.tv/Nature", false, 0x1100);
    offer("Drama Nights", "crid://demo.quolt.tv/drama", true, 0x1100);
    offer("Nature Hour", "CRID://DEMO.QUOLT.TV/NATURE", false, 0x1100);
    offer("Drama Nights", "crid://demo.quolt.tv/DRAMA", false, 0x1100);
    offer("Elsewhere", "crid://demo.quolt.tv/other", false, 0x1200);
    s.run.ui().postMessage(new UITrailerBookingFinishedMessage(list->targetHandle()), true);
    offer("Too late", "crid://demo.quolt.tv/late", false, 0x1100);
    m.settle();
    s.run.run([&] {
        ASSERT_EQ(3u, list->items().size());
        EXPECT_TRUE(list->finished());
        EXPECT_EQ("crid://demo.quolt.tv/nature", text(list->items()[0].crid)) << "kept lower-cased";
        EXPECT_EQ("Drama Nights", text(list->items()[1].name));
        EXPECT_TRUE(list->items()[1].series);
        EXPECT_FALSE(list->items()[2].series);
        EXPECT_TRUE(list->items()[0].timeText.isEmpty()) << "no broadcast known";
        UString title, body;
        ASSERT_TRUE(list->getSynopsis(1, title, body));
        EXPECT_EQ("About Drama Nights", text(body));
        EXPECT_FALSE(list->rowBooked(0));
    });
    // Read with PIL: the series mark's tile on the series row only, "(Series)" written in its time
    // column, the programme row's time column empty.
    const std::string shot = appscreen::AppScreenRun::shot("fp_trailer_bookings");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(appscreen::AppScreenRun::check(shot, {"1100,166,1126,192~5a5a6e*200", "1100,130,1126,156!5a5a6e", "1100,202,1126,228!5a5a6e",
                                                      "770,170,840,192~f2f2f2*20", "770,206,840,228!f2f2f2"}));
    EXPECT_TRUE(RelatedContentDialog::listed(list->items(), UString("Crid://Demo.Quolt.TV/Drama"), true));
    EXPECT_FALSE(RelatedContentDialog::listed(list->items(), UString("crid://demo.quolt.tv/other"), false));
}

// Broadcasts of Garden Hour at these starts, ids from 1.
void fillShowings(ServiceEventList& events, const std::vector<unsigned>& starts) {
    if (starts.empty()) return;
    ServiceEvent* array = new ServiceEvent[starts.size()];
    for (size_t i = 0; i < starts.size(); ++i) array[i] = testevent::make(unsigned(i + 1), starts[i], 3600, "Garden Hour");
    events.setEventList(array, unsigned(starts.size()));
}

// A programme's broadcasts as the schedule answers them, in the order of their locations: the
// row's time is its earliest broadcast's, not the first answered.
TEST(RelatedContentDialogShowings, TheEarliestBroadcastIsTheFirstShowing) {
    const unsigned day = DateTime(2026, 11, 14, 14, 30, 0).cTime32();
    struct Case {
        std::vector<unsigned> starts;
        int first;  // index of the first showing, -1 for none
    };
    const Case cases[] = {{{}, -1}, {{day}, 0}, {{day + 81000, day, day + 2 * 86400}, 1}, {{day, day}, 0}, {{day + 60, day + 30, day}, 2}};
    for (const Case& c : cases) {
        ServiceEventList events;
        fillShowings(events, c.starts);
        const ServiceEvent* first = RelatedContentDialog::firstShowing(events);
        if (c.first < 0) {
            EXPECT_EQ(nullptr, first);
        } else {
            ASSERT_NE(nullptr, first);
            EXPECT_EQ(unsigned(c.first + 1), first->id()) << c.starts.size() << " broadcasts";
        }
    }
}

// The row's booking mark: any broadcast with a timer marks the programme, also a later one than
// the earliest (the guide books the preferred service's, or the HD one); the mark used to follow
// the earliest alone, and "record" on the unmarked row then said "Booking made" without booking.
TEST(RelatedContentDialogShowings, ATimerOnAnyBroadcastMarksTheProgramme) {
    const unsigned day = DateTime(2026, 11, 14, 14, 30, 0).cTime32();
    struct Case {
        std::vector<unsigned> starts;
        std::vector<unsigned> timed;  // ids (from 1) of the broadcasts with a timer
        bool booked;
    };
    const Case cases[] = {{{}, {}, false}, {{day}, {}, false}, {{day}, {1}, true}, {{day, day + 86400}, {2}, true},
                          {{day + 86400, day}, {1}, true}, {{day, day + 3600, day + 7200}, {}, false}};
    for (const Case& c : cases) {
        ServiceEventList events;
        fillShowings(events, c.starts);
        const bool booked = RelatedContentDialog::anyShowingScheduled(
            events, [&](const ServiceEvent& e) { return std::find(c.timed.begin(), c.timed.end(), e.id()) != c.timed.end(); });
        EXPECT_EQ(c.booked, booked) << c.starts.size() << " broadcasts, " << c.timed.size() << " with a timer";
    }
}

// The trailer bookings offered at live viewing: a service is offered from its first trailer on,
// until the broadcast says trailer booking is finished (its related content gone), which takes
// back every service; a trailer heard after that offers its service again.
TEST_F(FreeviewPlaybackTimersScreen, TheTrailerOfferEndsWhenTrailerBookingFinishes) {
    std::unique_ptr<FreeviewPlayback::TrailerBookingOffer> offer;
    auto trailer = [&](unsigned serviceId) {
        RelatedContent content(UString("Nature Hour"), ArrayOfRCTPromoText(), false, UString("crid://demo.quolt.tv/nature"), 0x233A, serviceId);
        UITrailerBookingMessage message(offer->targetHandle(), content);
        return offer->handleMessage(message);
    };
    s.run.run([&] {
        offer.reset(new FreeviewPlayback::TrailerBookingOffer(s.run.ui()));
        EXPECT_FALSE(offer->offers(0x1100));
        EXPECT_TRUE(trailer(0x1100));
        EXPECT_TRUE(trailer(0x1200));
        EXPECT_TRUE(offer->offers(0x1100));
        EXPECT_TRUE(offer->offers(0x1200));
        UITrailerBookingFinishedMessage finished(offer->targetHandle());
        EXPECT_TRUE(offer->handleMessage(finished));
        EXPECT_FALSE(offer->offers(0x1100)) << "nothing is offered once trailer booking has finished";
        EXPECT_FALSE(offer->offers(0x1200));
        EXPECT_TRUE(trailer(0x1200));
        EXPECT_TRUE(offer->offers(0x1200));
        EXPECT_FALSE(offer->offers(0x1100));
        offer.reset();
    });
}

// Ten recommended events, eight rows: down eight times from the first shows events 2 to 9 with
// event 8 selected (the last page kept full); the synopsis follows the selection. Without a DVR
// helper OK books nothing.
TEST_F(FreeviewPlaybackTimersScreen, TenRecommendationsPagedInTheLayoutsRows) {
    ServiceEventList events;
    ServiceEvent* array = new ServiceEvent[10];
    for (unsigned i = 0; i < 10; ++i) array[i] = testevent::make(i + 1, evening + i * 1800, 1800, "Event " + std::to_string(i));
    events.setEventList(array, 10);
    std::unique_ptr<FreeviewPlayback::RecommendationsDialog> dialog;
    s.run.run([&] { dialog.reset(new FreeviewPlayback::RecommendationsDialog(s.run.ui(), *s.run.context, app, *s.preferences, &events)); });
    appscreen::AppModalRun m(s.run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
    ASSERT_TRUE(m.opened);
    m.settle();
    s.run.run([&] {
        EXPECT_EQ(8, dialog->rowCount());
        EXPECT_TRUE(dialog->rowHighlighted(0));
        EXPECT_EQ("Event 0", text(dialog->rowName(0)));
        EXPECT_EQ("16/12 20:00", text(dialog->rowTime(0)));
    });
    for (int i = 0; i < 8; ++i) m.key(ZAZ_KEY_DOWN);
    m.key(ZAZ_KEY_SELECT);
    m.settle();
    s.run.run([&] {
        EXPECT_EQ(8, dialog->selectedIndex());
        EXPECT_EQ(2, dialog->topIndex());
        EXPECT_EQ("Event 2", text(dialog->rowName(0)));
        EXPECT_EQ("Event 9", text(dialog->rowName(7)));
        EXPECT_TRUE(dialog->rowHighlighted(6));
        EXPECT_FALSE(dialog->rowHighlighted(0));
        EXPECT_EQ("Event 8", text(dialog->synopsisTitle()));
        EXPECT_NE(std::string::npos, text(dialog->synopsisText()).find("About Event 8.")) << text(dialog->synopsisText());
    });
    EXPECT_TRUE(osdplanes::savePng(appscreen::AppScreenRun::shot("fp_recommendations")));
    m.key(532);
    EXPECT_EQ(0, m.end());
    s.run.run([&] { dialog.reset(); });
}

// A recommended event of no series: record books it at once (no event options: the application
// has no helper of its own here, so opening them would book nothing), a timer of the event at its
// own times; record again on it takes the timer away.
TEST_F(FreeviewPlaybackTimersScreen, RecordOnARecommendedEventOfNoSeriesBooksIt) {
    // The helper over a drive, without the tuner manager: the conflict dialog it would ask needs
    // the application's preferences, which this application has not (one booking needs no tuner
    // more anyway).
    servicelistviewstest::FakeDvrModule module;
    s.run.run([&] { helper->installHandlesToExternalObjects(nullptr, nullptr, nullptr, &module, &stored.manager, nullptr); });
    ServiceEventList events;
    ServiceEvent* array = new ServiceEvent[2];
    const ServiceIdentifier bbcOne(servicelistviewstest::UK_ONID, 0x1001, 0x1001, 0);
    array[0] = testevent::withDescriptors(31, evening, 1800, "Quiz Night", bbcOne, eitwriter::Bytes());
    array[1] = testevent::withDescriptors(32, evening + 1800, 3600, "Late Film", bbcOne, eitwriter::Bytes());
    events.setEventList(array, 2);
    ASSERT_FALSE(events.getEvent(1)->isPartOfSeries());
    std::unique_ptr<FreeviewPlayback::RecommendationsDialog> dialog;
    s.run.run([&] {
        dialog.reset(new FreeviewPlayback::RecommendationsDialog(s.run.ui(), *s.run.context, app, *s.preferences, &events));
        dialog->setDvrHelper(helper.get());
    });
    auto timerOf = [&](unsigned eventId, IVRAReminder& found) {
        IVRAReminder r;
        for (int i = 0; stored.manager.getReminderByIndex(i, r); ++i) {
            if (r.m_eventId == int(eventId)) {
                found = r;
                return true;
            }
        }
        return false;
    };
    {
        appscreen::AppModalRun m(s.run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
        m.stop = [&] { dialog->endDialog(-100); };
        ASSERT_TRUE(m.opened);
        m.key(ZAZ_KEY_DOWN);
        m.key(579);
        m.settle();
        IVRAReminder timer, other;
        ASSERT_TRUE(timerOf(32, timer)) << "the selected event booked";
        EXPECT_FALSE(timerOf(31, other)) << "only the selected one";
        EXPECT_EQ("Late Film", text(timer.m_eventName));
        EXPECT_EQ(evening + 1800, timer.m_scheduledStart.cTime32());
        EXPECT_EQ(evening + 5400, timer.m_scheduledEnd.cTime32());
        s.run.run([&] { EXPECT_TRUE(dialog->isRunning()) << "the list stays"; });
        m.key(579);
        m.settle();
        EXPECT_FALSE(timerOf(32, timer)) << "record again takes the timer away";
        m.key(532);
        EXPECT_EQ(0, m.end());
    }
    s.run.run([&] { dialog.reset(); });
}

// A change the reminder manager refuses to store (an event timer whose broadcast times end where
// they start) gives 154; the timer, still in the list as it was, is not put back a second time.
TEST_F(FreeviewPlaybackTimersScreen, AChangeThatCannotBeStoredKeepsTheTimerOnce) {
    IVRAReminder r;
    r.m_serviceHandle = service;
    r.m_startTime = DateTime(evening);
    r.m_endTime = DateTime(evening + 1800);
    r.m_scheduledStart = r.m_scheduledEnd = DateTime(evening);
    r.m_ignoreEventTracking = false;
    r.m_eventName = UString("Event");
    r.m_bookingFlags = 0x5;
    ASSERT_TRUE(stored.manager.add(r));
    const int id = r.m_reminderId;
    IVRAReminder timer;
    ASSERT_TRUE(stored.manager.getReminderByUniqueId(id, timer));
    using E = FreeviewPlayback::RecordListEditDialog;
    std::unique_ptr<E> editor;
    s.run.run([&] { editor.reset(new E(s.run.ui(), *s.run.context, app, s.box->services, *s.preferences, *helper, *tuners, timer, id, false, false)); });
    appscreen::AppModalRun m(s.run, [&] { return editor->doModal(); }, [&] { return editor->isRunning(); });
    ASSERT_TRUE(m.opened);
    m.settle();
    std::vector<int> rows;
    s.run.run([&] { rows = editor->focusableRows(); });
    const auto playback = std::find(rows.begin(), rows.end(), int(E::PLAYBACK));
    ASSERT_NE(rows.end(), playback);
    for (auto at = rows.begin(); at != playback; ++at) m.key(ZAZ_KEY_DOWN);
    m.key(ZAZ_KEY_RIGHT);
    m.key(530);
    m.settle();
    s.run.run([&] { EXPECT_EQ(E::SCHEDULE_ERROR_STRING, editor->lastPrompt()); });
    m.key(ZAZ_KEY_SELECT);
    m.end();
    EXPECT_EQ(1, stored.manager.queryTotal()) << "the timer once, not a copy beside it";
    IVRAReminder kept;
    EXPECT_TRUE(stored.manager.getReminderByUniqueId(id, kept));
    s.run.run([&] { editor.reset(); });
}

// A time-based timer recording when the editor opened (only its end offered): the recording ends
// before green; the new end is then saved as a plain change of the timer, not refused.
TEST_F(FreeviewPlaybackTimersScreen, ARecordingThatEndedMeanwhileIsSavedAsAPlainChange) {
    const unsigned started = DateTime(2026, 11, 15, 18, 0, 0).cTime32();
    const int id = add("Running", started, started + 3600);
    ASSERT_NE(0, id);
    IVRAReminder timer;
    ASSERT_TRUE(stored.manager.getReminderByUniqueId(id, timer));
    s.run.run([&] {
        TunerStatus& status = *tuners->tunerStatus(0);
        status.notifyTunerAwaitingRecord(id);
        status.notifyTunerRecording(77, id);
    });
    std::unique_ptr<FreeviewPlayback::RecordListEditDialog> editor;
    s.run.run([&] {
        editor.reset(new FreeviewPlayback::RecordListEditDialog(s.run.ui(), *s.run.context, app, s.box->services, *s.preferences, *helper, *tuners,
                                                                timer, id, false, false));
    });
    appscreen::AppModalRun m(s.run, [&] { return editor->doModal(); }, [&] { return editor->isRunning(); });
    ASSERT_TRUE(m.opened);
    m.settle();
    s.run.run([&] { EXPECT_EQ(std::vector<int>{FreeviewPlayback::RecordListEditDialog::END}, editor->focusableRows()); });
    for (int d : {1, 9, 3, 0}) m.key(ZAZ_KEY_ZERO + d);
    m.settle();
    s.run.run([&] { tuners->tunerStatus(0)->notifyRecordingStopped(77); });
    m.key(530);
    EXPECT_EQ(1, m.end());
    s.run.run([&] { EXPECT_EQ(-1, editor->lastPrompt()) << "no message"; });
    IVRAReminder saved;
    ASSERT_TRUE(stored.manager.getReminderByUniqueId(id, saved));
    EXPECT_EQ(started + 5400, saved.m_endTime.cTime32());
    s.run.run([&] { editor.reset(); });
}

// The application here has no DVR running: every code is taken and nothing opens, the timers'
// codes and those the recording build's navigator would open alike.
TEST_F(FreeviewPlaybackTimersScreen, TheNavigatorTakesEveryCodeWhileTheDvrIsNotRunning) {
    s.run.run([&] {
        FreeviewPlaybackDialogNavigator navigator(*s.preferences, [] { return true; }, app, *helper, *tuners);
        EXPECT_TRUE(navigator.hasHandler(FreeviewPlaybackDialogNavigator::NAVIGATE_TIMERS_FROM_MENU));
        EXPECT_TRUE(navigator.hasHandler(NAVIGATE_RECOMMENDATIONS));
        for (int code : {int(NAVIGATE_TIMERS_LIST), int(FreeviewPlaybackDialogNavigator::NAVIGATE_TIMERS_FROM_MENU), int(NAVIGATE_PLAY_LIST),
                         int(NAVIGATE_RECOMMENDATIONS), int(NAVIGATE_MAIN_MENU)}) {
            EXPECT_TRUE(navigator.handleNavigationMessage(DialogNavigationMessage(code))) << code;
            EXPECT_STREQ("consumed", navigator.lastOutcome()) << code;
        }
        EXPECT_FALSE(app.isInGuide());
    });
}

}  // namespace
