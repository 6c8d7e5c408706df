// The rules of the timers list, the timer editor and the recording settings that need no screen:
// which reminders the list shows (a series once, by its first occurrence) and their playback
// marks; the editor's duration texts, its reading of typed dates and times, its checks of the
// entered times against now and its choice of the channel nearest a typed number; the settings'
// reading of a watershed time and the time-shift choices; the timer editor driven with keys over
// the scanned test broadcast (a case table of what its rows do). The screens in the running
// receiver: tests/receiver/endtoend/TimersAndSettingsOnAirTest.cpp.
#include "app/DemoApp.h"
#include "app/DvrConfigurationDialog.h"
#include "app/DvrHelper.h"
#include "app/DvrHelperAppAdapter.h"
#include "app/DvrTunerAppAdapter.h"
#include "app/RecordListDialog.h"
#include "app/RecordListEditDialog.h"
#include "app/TunerManager.h"
#include "app/freeviewplayback/FreeviewPlaybackConflictManagerTimelineDialog.h"
#include "app/servicelistviews/AppTuner.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/DvrScreenTest.h"
#include "tests/app/ScannedScreenRun.h"
#include "tests/app/servicelistviews/DvrTunerFakes.h"
#include "tests/app/servicelistviews/FakeDvrModule.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/ReminderManagerDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

IVRAReminder reminder(int frequency, uint32_t flags) {
    IVRAReminder r;
    r.m_repeatFrequency = IVRAReminder::RepeatFrequency(frequency);
    r.m_bookingFlags = flags;
    return r;
}

TEST(TimersListRows, OneRowPerSeriesByItsFirstOccurrence) {
    struct Case {
        int frequency;
        uint32_t flags;
        bool visible;
        bool listed;
    };
    const Case cases[] = {
        {0, 0x5, true, true},           // a single booking
        {0, 0x5, false, false},         // hidden by the presentation helper
        {1, 0x5, true, false},          // a daily template not marked first
        {1, 0x45, true, true},          // a template that is its first occurrence
        {2, 0x45, true, true},          // weekly, likewise
        {0, 0x15, true, false},         // a daily instance after the first
        {0, 0x55, true, true},          // the daily series' first instance
        {0, 0x25, true, false},         // a weekly instance after the first
        {0, 0x65, true, true},          // the weekly series' first instance
        {0, 0x65, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.listed, RecordListDialog::isListed(reminder(c.frequency, c.flags), c.visible))
            << "frequency " << c.frequency << " flags 0x" << std::hex << c.flags << (c.visible ? "" : " hidden");
    }
}

// The list's walks over the reminder manager's order: a daily series of three instances shows once
// (its first), an unreadable index and a hidden booking are skipped, and a page of three from the
// second listed row on holds the rows that follow, by index.
TEST(TimersListRows, CountAndPagesSkipInstancesAndTheUnreadable) {
    // Index: 0 recording now, 1 daily first, 2 and 3 its later instances, 4 unreadable, 5 hidden,
    // 6 and 7 single bookings.
    const std::vector<IVRAReminder> all = {reminder(0, 0x5), reminder(0, 0x55), reminder(0, 0x15), reminder(0, 0x15),
                                           reminder(0, 0x5),  reminder(0, 0x5),  reminder(0, 0x5),  reminder(0, 0x5)};
    auto at = [&](int i, IVRAReminder& r) {
        if (i == 4) return false;
        r = all[size_t(i)];
        r.m_reminderId = 100 + i;
        return true;
    };
    auto visible = [](const IVRAReminder& r) { return r.m_reminderId != 105; };
    EXPECT_EQ(4, RecordListDialog::countListed(int(all.size()), at, visible));
    std::vector<std::pair<int, IVRAReminder>> page;
    auto indexes = [&] {
        std::vector<int> out;
        for (const auto& row : page) out.push_back(row.first);
        return out;
    };
    RecordListDialog::listedPage(int(all.size()), at, visible, 0, 3, page);
    EXPECT_EQ((std::vector<int>{0, 1, 6}), indexes());
    RecordListDialog::listedPage(int(all.size()), at, visible, 1, 3, page);
    EXPECT_EQ((std::vector<int>{1, 6, 7}), indexes());
    RecordListDialog::listedPage(int(all.size()), at, visible, 3, 3, page);
    EXPECT_EQ((std::vector<int>{7}), indexes()) << "the last page holds what is left";
    RecordListDialog::listedPage(int(all.size()), at, visible, 4, 3, page);
    EXPECT_TRUE(page.empty());
}

TEST(TimersListRows, PlaybackMarkByAccessClass) {
    EXPECT_EQ(1, RecordListDialog::playbackMark(0x4));   // class 0: the exclamation mark
    EXPECT_EQ(0, RecordListDialog::playbackMark(0x5));   // class 1: nothing
    EXPECT_EQ(-1, RecordListDialog::playbackMark(0x6));  // class 2: no entry
    EXPECT_EQ(1, RecordListDialog::playbackMark(0x7));   // class 3 as class 0
}

TEST(TimerEditorDurations, MinutesUpToAnHourThenHoursAndMinutes) {
    EXPECT_EQ("0 mins", RecordListEditDialog::durationText(0));
    EXPECT_EQ("59 mins", RecordListEditDialog::durationText(59));
    EXPECT_EQ("60 mins", RecordListEditDialog::durationText(60));
    EXPECT_EQ("1h 01m", RecordListEditDialog::durationText(61));
    EXPECT_EQ("2h 30m", RecordListEditDialog::durationText(150));
    EXPECT_EQ("23h 59m", RecordListEditDialog::durationText(1439));
    // 23:30 to 00:30 ends on the next day: an hour.
    EXPECT_EQ(60u, RecordListEditDialog::durationMinutes(23 * 60 + 30, 30));
    EXPECT_EQ("60 mins", RecordListEditDialog::durationText(RecordListEditDialog::durationMinutes(23 * 60 + 30, 30)));
    EXPECT_EQ(61u, RecordListEditDialog::durationMinutes(20 * 60, 21 * 60 + 1));
    EXPECT_EQ(0u, RecordListEditDialog::durationMinutes(600, 600));
}

TEST(TimerEditorTimes, TypedDatesAndTimes) {
    struct Case {
        const char* date;
        const char* time;
        bool valid;
        unsigned year, month, day, hour, minute;  // month and day from 1
    };
    const Case cases[] = {
        {"05/03/2027", "09:07", true, 2027, 3, 5, 9, 7},
        {"31/12/2099", "23:59", true, 2099, 12, 31, 23, 59},
        {"01/01/2100", "00:00", true, 2100, 1, 1, 0, 0},
        {"05/03/2027", "24:00", false, 0, 0, 0, 0, 0},
        {"05/03/2027", "12:60", false, 0, 0, 0, 0, 0},
        {"32/03/2027", "10:00", false, 0, 0, 0, 0, 0},
        {"05/13/2027", "10:00", false, 0, 0, 0, 0, 0},
        {"05/03/2101", "10:00", false, 0, 0, 0, 0, 0},
        // Day and month 00 are refused as out of range.
        {"00/03/2027", "10:00", false, 0, 0, 0, 0, 0},
        {"05/00/2027", "10:00", false, 0, 0, 0, 0, 0},
        // A day past the month's end is refused, leap years counted (2100 is not one).
        {"31/04/2027", "10:00", false, 0, 0, 0, 0, 0},
        {"31/02/2027", "10:00", false, 0, 0, 0, 0, 0},
        {"29/02/2027", "10:00", false, 0, 0, 0, 0, 0},
        {"29/02/2028", "10:00", true, 2028, 2, 29, 10, 0},
        {"29/02/2100", "10:00", false, 0, 0, 0, 0, 0},
        {"29/02/2000", "10:00", true, 2000, 2, 29, 10, 0},
        {"30/04/2027", "10:00", true, 2027, 4, 30, 10, 0},
        {"31/01/2027", "10:00", true, 2027, 1, 31, 10, 0},
        // A character that is not a digit counts as 0.
        {"05/03/2027", "1a:3b", true, 2027, 3, 5, 10, 30},
        {"", "", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DateTime t;
        ASSERT_EQ(c.valid, RecordListEditDialog::readLocal(c.date, c.time, t)) << c.date << " " << c.time;
        if (!c.valid) continue;
        EXPECT_EQ(c.year, t.year()) << c.date;
        EXPECT_EQ(c.month, t.month() + 1) << c.date;
        EXPECT_EQ(c.day, t.day() + 1) << c.date;
        EXPECT_EQ(c.hour, t.hour()) << c.time;
        EXPECT_EQ(c.minute, t.minutes()) << c.time;
    }
}

TEST(TimerEditorTimes, TheChecksAgainstNow) {
    const DateTime now(2027, 2, 4, 20, 0, 0);
    auto at = [&](int seconds) { return DateTime(now.cTime32() + seconds); };
    struct Case {
        int start, end;
        bool recording;
        int message;
        int endAfter;  // the end as booked, seconds after now
    };
    const int day = 86400, ahead = RecordListEditDialog::MAXIMUM_AHEAD_SECONDS;
    const Case cases[] = {
        {600, 4200, false, 0, 4200},
        // An end before the start is on the next day.
        {3 * 3600 + 1800, 1800, false, 0, 1800 + day},
        {0, 3600, false, RecordListEditDialog::NOT_IN_FUTURE_STRING, 3600},
        {-60, 3600, false, RecordListEditDialog::NOT_IN_FUTURE_STRING, 3600},
        // A running recording may start in the past.
        {-600, 3600, true, 0, 3600},
        {600, ahead, false, 0, ahead},
        {600, ahead + 60, false, RecordListEditDialog::BEYOND_31_DAYS_STRING, ahead + 60},
        // The same start and end: not before the end.
        {600, 600, false, RecordListEditDialog::END_BEFORE_START_STRING, 600},
    };
    for (const Case& c : cases) {
        DateTime end = at(c.end);
        EXPECT_EQ(c.message, RecordListEditDialog::checkTimes(at(c.start), end, now, c.recording)) << c.start << " to " << c.end;
        EXPECT_EQ(at(c.endAfter), end) << c.start << " to " << c.end;
    }
}

// The editor takes the stored booking out before booking the changed one; should that fail it
// puts back the whole booking: a series with its template and every instance, the instances
// naming the template's new id; a single timer alone.
TEST(TimerEditorRestore, ASeriesComesBackWhole) {
    reminderdoubles::StoredReminders stored;
    ASSERT_TRUE(stored.ready);
    IVRAReminderManager& manager = stored.manager;
    const unsigned base = 1797228000u, hour = 3600;
    auto add = [&](unsigned from, IVRAReminder::RepeatFrequency frequency, uint32_t flags, int templateId) {
        const int id = stored.add(1, from, from + hour, frequency, flags, templateId);
        EXPECT_NE(0, id);
        return id;
    };
    const int single = add(base, IVRAReminder::ONCE, 0x5, 0);
    const int series = add(base + 2 * hour, IVRAReminder::DAILY, 0x5, 0);
    const int first = add(base + 2 * hour, IVRAReminder::ONCE, 0x5 | 0x10, series);
    add(base + 26 * hour, IVRAReminder::ONCE, 0x5 | 0x10, series);
    EXPECT_EQ(1u, RecordListEditDialog::storedBooking(manager, single).size());
    EXPECT_TRUE(RecordListEditDialog::storedBooking(manager, 999).empty());
    // Read through an instance, as the timers list shows a series by its first occurrence.
    const std::vector<IVRAReminder> booking = RecordListEditDialog::storedBooking(manager, first);
    ASSERT_EQ(3u, booking.size());
    for (int i = manager.queryTotal() - 1; i >= 0; --i) {
        IVRAReminder r;
        if (manager.getReminderByIndex(i, r) && r.m_reminderId != single) {
            ASSERT_TRUE(manager.remove(i));
        }
    }
    ASSERT_EQ(1, manager.queryTotal());
    ASSERT_TRUE(RecordListEditDialog::restoreBooking(booking, [&](IVRAReminder& r) { return manager.add(r); }));
    ASSERT_EQ(4, manager.queryTotal());
    int templates = 0, newTemplate = 0;
    std::vector<int> instancesOf;
    IVRAReminder r;
    for (int i = 0; manager.getReminderByIndex(i, r); ++i) {
        if (r.m_reminderId == single) continue;
        if (r.m_repeatFrequency == IVRAReminder::DAILY) {
            ++templates;
            newTemplate = r.m_reminderId;
        } else {
            instancesOf.push_back(r.m_bookingValue);
        }
    }
    EXPECT_EQ(1, templates);
    EXPECT_EQ((std::vector<int>{newTemplate, newTemplate}), instancesOf);
    // A refused add is reported, the rest still tried.
    int tried = 0;
    EXPECT_FALSE(RecordListEditDialog::restoreBooking(booking, [&](IVRAReminder&) { return ++tried > 1; }));
    EXPECT_EQ(3, tried);
}

TEST(TimerEditorChannels, TheTypedNumberOrTheNearest) {
    // Channel numbers in list order; -1 cannot be chosen by number.
    const std::vector<int> numbers = {101, 2, 8, 700, 1, 6, 4, -1};
    EXPECT_EQ(4, RecordListEditDialog::nearestChannel(numbers, 1));
    EXPECT_EQ(1, RecordListEditDialog::nearestChannel(numbers, 2));
    EXPECT_EQ(3, RecordListEditDialog::nearestChannel(numbers, 700));
    // 7: 6 and 8 are as near; 8 comes first in the list.
    EXPECT_EQ(2, RecordListEditDialog::nearestChannel(numbers, 7));
    EXPECT_EQ(1, RecordListEditDialog::nearestChannel({1, 6, 8}, 7)) << "6 before 8";
    EXPECT_EQ(0, RecordListEditDialog::nearestChannel(numbers, 100));
    EXPECT_EQ(3, RecordListEditDialog::nearestChannel(numbers, 999));
    EXPECT_EQ(-1, RecordListEditDialog::nearestChannel({-1, -1}, 5));
    EXPECT_EQ(-1, RecordListEditDialog::nearestChannel({}, 5));
}

TEST(DvrSettingsWatershed, TimesReadAndRefused) {
    struct Case {
        const char* text;
        bool valid;
        int minutes;
    };
    const Case cases[] = {
        {"23:59", true, 23 * 60 + 59}, {"00:00", true, 0},   {"24:00", false, 0}, {"12:60", false, 0},
        {"1a:3b", true, 10 * 60 + 30}, {"21", true, 21 * 60}, {"", true, 0},       {"09x30", true, 9 * 60 + 30},
    };
    for (const Case& c : cases) {
        int minutes = -1;
        ASSERT_EQ(c.valid, DvrConfigurationDialog::parseTime(c.text, minutes)) << c.text;
        if (c.valid) {
            EXPECT_EQ(c.minutes, minutes) << c.text;
        }
    }
    EXPECT_EQ("23:59", DvrConfigurationDialog::timeText(23 * 60 + 59));
    EXPECT_EQ("00:05", DvrConfigurationDialog::timeText(5));
}

TEST(DvrSettingsChoices, TheTimeshiftLengthsAndSettingsCompareWhole) {
    EXPECT_EQ((std::vector<int>{10, 30, 60, 90, 120}), DvrConfigurationDialog::timeshiftChoices());
    DvrConfigurationDialog::Settings a, b;
    EXPECT_TRUE(a == b);
    b.hdRecording = 1;
    EXPECT_TRUE(a != b) << "the HD setting alone is a change";
    b = a;
    b.discardUnplayed = true;
    EXPECT_TRUE(a != b);
    b = a;
    b.watershedTo = 1;
    EXPECT_TRUE(a != b);
}

// ---- The timer editor driven with keys ----

// A dialog with the PIN answered by the test.
template <class Dialog>
class PinAnswered : public Dialog {
public:
    using Dialog::Dialog;
    bool askPin() override {
        ++pinsAsked;
        return pinGiven;
    }
    int pinsAsked = 0;
    bool pinGiven = true;
};
using Editor = PinAnswered<RecordListEditDialog>;
using Settings = PinAnswered<DvrConfigurationDialog>;

// The scanned test broadcast, the recording build's tuner manager (its control API a fake) and the
// DVR helper (without a drive: the time-shift's space cannot be told, so a raised maximum is
// taken) on the application screen, with a timer of BBC ONE from 20:00 to 21:00 today (the
// screen's clock: 18:05:30 UTC, local time UTC).
class TimersScreenKeys : public appscreen::DvrScreenTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.ready);
        ASSERT_TRUE(startDvr());
        timer.m_serviceHandle = s.box->services.handle(s.box->indexOf("BBC ONE"));
        timer.m_startTime = DateTime(2026, 11, 15, 20, 0, 0);
        timer.m_endTime = DateTime(2026, 11, 15, 21, 0, 0);
        timer.m_ignoreEventTracking = true;
        timer.m_eventName = UString("Evening");
    }
    void TearDown() override {
        stopDvr([this] {
            editor.reset();
            settings.reset();
        });
    }
    // The helper over the test's reminder manager (the screen's control task given it too) and,
    // when asked, over the DVR module with its drive.
    void useStoredReminders(bool withModule) {
        s.run.screen.task->setReminderManager(stored.manager);
        s.run.run([&] { helper->installHandlesToExternalObjects(tuners.get(), nullptr, nullptr, withModule ? &module : nullptr, &stored.manager, nullptr); });
    }
    void make(bool isNew) {
        s.run.run([&] {
            editor.reset(new Editor(s.run.ui(), *s.run.context, app, s.box->services, *s.preferences, *helper, *tuners, timer, isNew ? -1 : 0, false,
                                    isNew, ZAZ_keypressId(RecordListDialog::NO_DISMISS_KEY)));
        });
    }

    servicelistviewstest::FakeDvrModule module;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<Settings> settings;
    IVRAReminder timer;
};

// Red on the second timer; while the question is up a timer booked before it takes its place in
// the list. "Yes" removes the timer red was pressed on, not the one now at its place.
TEST_F(TimersScreenKeys, RedRemovesTheChosenTimerWhenTheListMovesMeanwhile) {
    ASSERT_TRUE(stored.ready);
    const unsigned at = timer.m_startTime.cTime32(), hour = 3600;
    const int first = stored.add(timer.m_serviceHandle, at, at + hour, IVRAReminder::ONCE, 0x5, 0);
    const int chosen = stored.add(timer.m_serviceHandle, at + 2 * hour, at + 3 * hour, IVRAReminder::ONCE, 0x5, 0);
    ASSERT_NE(0, first);
    ASSERT_NE(0, chosen);
    s.run.screen.task->setReminderManager(stored.manager);
    std::unique_ptr<RecordListDialog> list;
    s.run.run([&] {
        helper->installHandlesToExternalObjects(tuners.get(), nullptr, nullptr, nullptr, &stored.manager, nullptr);
        list.reset(new RecordListDialog(s.run.ui(), *s.run.context, app, *helper, *tuners, *s.preferences));
    });
    {
        appscreen::AppModalRun m(s.run, [&] { return list->doModal(); }, [&] { return list->isRunning(); });
        // Without a video tuner exit keeps the list up: the test ends it.
        m.stop = [&] { list->endDialog(-100); };
        ASSERT_TRUE(m.opened);
        m.key(ZAZ_KEY_DOWN);
        m.settle();
        s.run.run([&] { EXPECT_EQ(1, list->getSelectedId()); });
        m.key(529);
        m.settle();
        const int between = stored.add(timer.m_serviceHandle, at + hour, at + 2 * hour, IVRAReminder::ONCE, 0x5, 0);
        ASSERT_NE(0, between);
        m.key(ZAZ_KEY_RIGHT);
        m.key(ZAZ_KEY_SELECT);
        m.settle();
        IVRAReminder r;
        EXPECT_FALSE(stored.manager.getReminderByUniqueId(chosen, r)) << "the timer red was pressed on is gone";
        EXPECT_TRUE(stored.manager.getReminderByUniqueId(between, r)) << "the one booked meanwhile stays";
        EXPECT_TRUE(stored.manager.getReminderByUniqueId(first, r));
    }
    s.run.run([&] { list.reset(); });
}

TEST_F(TimersScreenKeys, TheRowsCaseTable) {
    const int up = ZAZ_KEY_UP, down = ZAZ_KEY_DOWN, left = ZAZ_KEY_LEFT, red = 529, previous = 561;
    using R = RecordListEditDialog;
    struct Case {
        const char* what;
        bool isNew;
        uint32_t flags;  // the stored timer's access class, bit 2 (may be changed) and the rest
        bool pinGiven;
        std::vector<int> keys;  // before the look (0 to 9 the digit keys); red ends the run (nothing saved)
        int focusedRow;
        const char* duration;
        int playbackClass;
        bool changeAllowed;
        bool modified;
        int pins;
    } cases[] = {
        {"a new timer opens on its channel, an hour long", true, 0xd, true, {}, R::CHANNEL, "60 mins", 1, true, true, 0},
        // Rows of a new timer: channel, record type, date, start, end, repeat, playback, change.
        {"23:30 to 00:30 ends the next day: an hour", true, 0xd, true, {down, down, down, 2, 3, 3, 0, down, 0, 0, 3, 0}, R::END, "60 mins", 1, true,
         true, 0},
        {"an hour and a minute", true, 0xd, true, {down, down, down, down, 2, 1, 0, 1}, R::END, "1h 01m", 1, true, true, 0},
        {"up from the first row wraps to the last", true, 0xd, true, {up}, R::EDIT, "60 mins", 1, true, true, 0},
        // An existing timer, playback "Disallowed": lowering it asks the PIN once in the dialog;
        // "Allowed" locks "Change/Delete" at "Disallowed".
        {"lowering the protection twice asks the PIN once", false, 0x6, true, {up, up, left, left}, R::PLAYBACK, "60 mins", 0, false, true, 1},
        {"a refused PIN keeps the protection and asks again", false, 0x6, false, {up, up, left, left}, R::PLAYBACK, "60 mins", 2, true, false, 2},
        {"raising the protection asks nothing", false, 0x5, true, {up, up, ZAZ_KEY_RIGHT}, R::PLAYBACK, "60 mins", 2, true, true, 0},
        // Previous undoes every change and keeps the dialog open.
        {"previous puts the stored times back", false, 0x5, true, {down, down, down, 2, 1, 0, 1, previous}, R::CHANNEL, "60 mins", 1, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timer.m_bookingFlags = c.flags;
        make(c.isNew);
        editor->pinGiven = c.pinGiven;
        appscreen::AppModalRun m(s.run, [&] { return editor->doModal(); }, [&] { return editor->isRunning(); });
        ASSERT_TRUE(m.opened);
        for (int k : c.keys) m.key(k >= 0 && k <= 9 ? ZAZ_KEY_ZERO + k : k);
        m.settle();
        s.run.run([&] {
            EXPECT_EQ(c.focusedRow, editor->focusedRow());
            EXPECT_STREQ(c.duration, editor->durationShown().charArray());
            EXPECT_EQ(c.playbackClass, editor->playbackClass());
            EXPECT_EQ(c.changeAllowed, editor->changeAllowed());
            EXPECT_EQ(c.modified, editor->isModified());
            EXPECT_EQ(c.pins, editor->pinsAsked);
        });
        // Red discards, changed or not.
        m.key(red);
        EXPECT_EQ(0, m.end());
        s.run.run([&] { editor.reset(); });
    }
}

// A timer whose recording runs (tuner 0 records its reminder): a time-based one offers its end
// alone, and digits there still change the end; an event-based one offers no row and takes no
// digit; the same timer not recording offers every row.
TEST_F(TimersScreenKeys, ARunningRecordingOffersOnlyItsEnd) {
    ASSERT_TRUE(stored.ready);
    using R = RecordListEditDialog;
    const int down = ZAZ_KEY_DOWN, red = 529;
    struct Case {
        const char* what;
        bool timeBased;
        bool recording;
        std::vector<int> rows;
        std::vector<int> keys;  // 0 to 9 the digit keys
        const char* duration;
    } cases[] = {
        {"time-based, recording: the end alone", true, true, {R::END}, {down, 1, 9, 3, 0, ZAZ_KEY_LEFT}, "1h 30m"},
        {"event-based, recording: nothing", false, true, {}, {1, 9, 3, 0}, "60 mins"},
        {"time-based, not recording: every row", true, false,
         {R::CHANNEL, R::RECORD_TYPE, R::DATE, R::START, R::END, R::REPEAT, R::PLAYBACK, R::EDIT}, {}, "60 mins"},
    };
    useStoredReminders(false);
    // The recording began at 18:00 (the clock is at 18:05:30) and is booked to 19:00.
    const unsigned at = DateTime(2026, 11, 15, 18, 0, 0).cTime32();
    timer.m_startTime = DateTime(at);
    timer.m_endTime = DateTime(at + 3600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timer.m_ignoreEventTracking = c.timeBased;
        timer.m_bookingFlags = 0x5;
        IVRAReminder booked = timer;
        ASSERT_TRUE(stored.manager.add(booked));
        timer.m_reminderId = booked.m_reminderId;
        s.run.run([&] {
            if (!c.recording) return;
            TunerStatus& status = *tuners->tunerStatus(0);
            status.notifyTunerAwaitingRecord(booked.m_reminderId);
            status.notifyTunerRecording(77, booked.m_reminderId);
        });
        make(false);
        appscreen::AppModalRun m(s.run, [&] { return editor->doModal(); }, [&] { return editor->isRunning(); });
        ASSERT_TRUE(m.opened);
        for (int k : c.keys) m.key(k >= 0 && k <= 9 ? ZAZ_KEY_ZERO + k : k);
        m.settle();
        s.run.run([&] {
            EXPECT_EQ(c.rows, editor->focusableRows());
            EXPECT_STREQ(c.duration, editor->durationShown().charArray());
        });
        m.key(red);
        EXPECT_EQ(0, m.end());
        s.run.run([&] {
            editor.reset();
            if (c.recording) tuners->tunerStatus(0)->notifyRecordingStopped(77);
        });
        ASSERT_TRUE(stored.manager.remove(0));
    }
}

// Each of the nine rows changes its own setting and no other; the ways out and their results; the
// unplayed row hidden and skipped while nothing is discarded; the watershed's digits only after OK
// and the PIN.
TEST_F(TimersScreenKeys, TheRecordingSettingsCaseTable) {
    const int up = ZAZ_KEY_UP, down = ZAZ_KEY_DOWN, right = ZAZ_KEY_RIGHT, ok = ZAZ_KEY_SELECT, exitKey = 528, menu = 557, previous = 561;
    using D = DvrConfigurationDialog;
    // At opening: early 2, late 2, time-shift 30, record type 0, discard 0 (unplayed excluded),
    // no watershed, HD 2 ("ask").
    auto opening = [] {
        D::Settings o;
        o.startEarly = 2;
        o.endLate = 2;
        o.maxTimeshift = 30;
        o.hdRecording = 2;
        return o;
    };
    struct Case {
        const char* what;
        bool pinGiven;
        std::vector<int> keys;  // 0 to 9 the digit keys; the last key closes the dialog
        int result;
        std::function<void(D::Settings&)> change;  // the settings after, from those at opening
        int pins;
    } cases[] = {
        {"exit with nothing changed", true, {exitKey}, 1, [](D::Settings&) {}, 0},
        {"start early", true, {right, exitKey}, 1, [](D::Settings& x) { x.startEarly = 3; }, 0},
        {"end late", true, {down, right, exitKey}, 1, [](D::Settings& x) { x.endLate = 3; }, 0},
        {"the maximum time-shift raised", true, {down, down, right, exitKey}, 1, [](D::Settings& x) { x.maxTimeshift = 60; }, 0},
        {"record type", true, {down, down, down, right, exitKey}, 1, [](D::Settings& x) { x.recordType = 1; }, 0},
        {"discard type", true, {down, down, down, down, right, exitKey}, 1, [](D::Settings& x) { x.discardType = 1; }, 0},
        {"discard unplayed, its row shown once something is discarded", true, {down, down, down, down, right, down, right, exitKey}, 1,
         [](D::Settings& x) {
             x.discardType = 1;
             x.discardUnplayed = true;
         },
         0},
        {"watershed from, after OK and the PIN", true, {down, down, down, down, down, ok, 2, 2, 3, 0, exitKey}, 1,
         [](D::Settings& x) { x.watershedFrom = 22 * 60 + 30; }, 1},
        {"watershed to", true, {up, up, ok, 0, 6, 1, 5, exitKey}, 1, [](D::Settings& x) { x.watershedTo = 6 * 60 + 15; }, 1},
        {"HD alternatives: right wraps from the last choice", true, {up, right, exitKey}, 1, [](D::Settings& x) { x.hdRecording = 0; }, 0},
        {"digits do nothing while the watershed is locked", true, {up, up, 1, 2, exitKey}, 1, [](D::Settings&) {}, 0},
        {"a refused PIN keeps it locked", false, {up, up, ok, 1, 2, exitKey}, 1, [](D::Settings&) {}, 1},
        {"menu leaves with -2", true, {right, menu}, D::RESULT_MAIN_MENU, [](D::Settings& x) { x.startEarly = 3; }, 0},
        {"previous leaves with -3", true, {up, right, previous}, D::RESULT_SETTINGS_MENU, [](D::Settings& x) { x.hdRecording = 0; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserPreferences& p = *s.preferences;
        const D::Settings o = opening();
        p.setStartEarly(o.startEarly);
        p.setEndLate(o.endLate);
        p.setMaxTimeshift(o.maxTimeshift);
        p.setRecordType(o.recordType);
        p.setDiscardType(o.discardType);
        p.setDiscardUnplayed(o.discardUnplayed);
        p.setWatershed(o.watershedFrom, o.watershedTo);
        p.setHdRecording(o.hdRecording);
        s.run.run([&] { settings.reset(new Settings(s.run.ui(), *s.run.context, app, s.box->services, p, *helper)); });
        settings->pinGiven = c.pinGiven;
        appscreen::AppModalRun m(s.run, [&] { return settings->doModal(); }, [&] { return settings->isRunning(); });
        ASSERT_TRUE(m.opened);
        for (int k : c.keys) m.key(k >= 0 && k <= 9 ? ZAZ_KEY_ZERO + k : k);
        EXPECT_EQ(c.result, m.end());
        D::Settings want = o;
        c.change(want);
        s.run.run([&] {
            EXPECT_TRUE(want == settings->current()) << "early " << settings->current().startEarly << ", late " << settings->current().endLate
                                                     << ", time-shift " << settings->current().maxTimeshift << ", watershed "
                                                     << settings->current().watershedFrom << "-" << settings->current().watershedTo << ", HD "
                                                     << settings->current().hdRecording;
            EXPECT_EQ(c.pins, settings->pinsAsked);
            settings.reset();
        });
    }
}

// With nothing discarded the unplayed row is skipped both ways.
TEST_F(TimersScreenKeys, TheHiddenUnplayedRowIsSkippedBothWays) {
    s.preferences->setDiscardType(0);
    s.run.run([&] { settings.reset(new Settings(s.run.ui(), *s.run.context, app, s.box->services, *s.preferences, *helper)); });
    appscreen::AppModalRun m(s.run, [&] { return settings->doModal(); }, [&] { return settings->isRunning(); });
    ASSERT_TRUE(m.opened);
    std::vector<int> rows;
    for (int k : {ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_UP}) {
        m.key(k);
        m.settle();
        s.run.run([&] { rows.push_back(settings->focusedRow()); });
    }
    using D = DvrConfigurationDialog;
    EXPECT_EQ((std::vector<int>{D::END_LATE, D::MAX_TIMESHIFT, D::RECORD_TYPE, D::DISCARD_TYPE, D::WATERSHED_FROM, D::DISCARD_TYPE}), rows);
    m.key(528);
    EXPECT_EQ(1, m.end());
}

// Both guard times changed in one visit: the booking is padded by both (the early-start notice
// recomputes the guard periods from the two settings).
TEST_F(TimersScreenKeys, BothGuardTimesChangedPadTheBookingByBoth) {
    ASSERT_TRUE(stored.ready);
    useStoredReminders(false);
    s.preferences->setStartEarly(0);
    s.preferences->setEndLate(0);
    IVRAReminder booked = timer;
    booked.m_scheduledStart = timer.m_startTime;
    booked.m_scheduledEnd = timer.m_endTime;
    booked.m_bookingFlags = 0x5;
    ASSERT_TRUE(stored.manager.add(booked));
    s.run.run([&] { settings.reset(new Settings(s.run.ui(), *s.run.context, app, s.box->services, *s.preferences, *helper)); });
    {
        appscreen::AppModalRun m(s.run, [&] { return settings->doModal(); }, [&] { return settings->isRunning(); });
        ASSERT_TRUE(m.opened);
        for (int k : {int(ZAZ_KEY_RIGHT), int(ZAZ_KEY_DOWN), int(ZAZ_KEY_RIGHT), 528}) m.key(k);
        EXPECT_EQ(1, m.end());
    }
    int early = 0, late = 0;
    s.run.run([&] {
        early = helper->startEarlyMinutes();
        late = helper->endLateMinutes();
        settings.reset();
    });
    ASSERT_GT(early, 0);
    ASSERT_GT(late, 0);
    IVRAReminder r;
    ASSERT_TRUE(stored.manager.getReminderByUniqueId(booked.m_reminderId, r));
    EXPECT_EQ(timer.m_startTime.cTime32() - unsigned(early) * 60, r.m_startTime.cTime32());
    EXPECT_EQ(timer.m_endTime.cTime32() + unsigned(late) * 60, r.m_endTime.cTime32());
}

// A drive with no room even for the smallest time-shift and nothing that may be discarded: a
// lowered maximum is taken at once (the space test is not run, so no refusal comes); a raised one
// is refused with the prompt, put back and nothing erased, and the dialog then leaves as it opened.
TEST_F(TimersScreenKeys, OnlyARaisedTimeshiftMaximumMeetsTheSpaceTest) {
    module.freeKb = 0;
    module.add(1, 1000, 600, 700000);
    useStoredReminders(true);
    UserPreferences& p = *s.preferences;
    p.setDiscardType(0);
    const int exitKey = 528;
    struct Case {
        const char* what;
        int from;
        int key;
        std::vector<int> keys;  // after the change, the last leaving the dialog
        int after;
    } cases[] = {
        {"lowered 60 to 30: taken with one exit", 60, ZAZ_KEY_LEFT, {exitKey}, 30},
        {"raised 30 to 60: refused, the prompt closed, exit again", 30, ZAZ_KEY_RIGHT, {exitKey, exitKey, exitKey}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.setMaxTimeshift(c.from);
        s.run.run([&] { settings.reset(new Settings(s.run.ui(), *s.run.context, app, s.box->services, p, *helper)); });
        appscreen::AppModalRun m(s.run, [&] { return settings->doModal(); }, [&] { return settings->isRunning(); });
        ASSERT_TRUE(m.opened);
        m.key(ZAZ_KEY_DOWN);
        m.key(ZAZ_KEY_DOWN);
        m.key(c.key);
        m.key(c.keys.front());
        m.settle();
        bool running = false;
        s.run.run([&] { running = settings->isRunning(); });
        EXPECT_EQ(c.keys.size() > 1, running) << "a refusal keeps the dialog open (its prompt up)";
        for (size_t i = 1; i < c.keys.size(); ++i) m.key(c.keys[i]);
        EXPECT_EQ(1, m.end());
        EXPECT_EQ(c.after, p.getMaxTimeshift());
        EXPECT_TRUE(module.erased.empty());
        s.run.run([&] { settings.reset(); });
    }
}

}  // namespace

// The recording profile's conflict dialog opened for a booking with no other broadcast to offer
// (the helper's event actions know of none): red tells "There aren't any alternative events."
// over the dialog (PIL reads the message's band, empty before red) for two seconds, and the
// dialog stays. The timer clock is held from red on, so the message is read however late the
// screen is taken, and goes only when the test moves the time past its two seconds.
TEST_F(TimersScreenKeys, TheConflictDialogsRedWithoutAlternativesTellsThereAreNone) {
    ASSERT_TRUE(stored.ready);
    useStoredReminders(false);
    app.setServiceList(&s.box->services);
    std::unique_ptr<FreeviewPlaybackConflictManagerTimelineDialog> dialog;
    s.run.run([&] {
        dialog.reset(new FreeviewPlaybackConflictManagerTimelineDialog(s.run.ui(), *s.run.context, app, *helper, *tuners, *s.preferences, timer));
    });
    {
        appscreen::AppModalRun m(s.run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
        m.stop = [&] { dialog->endDialog(-100); };
        ASSERT_TRUE(m.opened);
        s.run.run([&] { EXPECT_TRUE(dialog->getAlternativesList().empty()); });
        const std::string before = appscreen::AppScreenRun::shot("fp_conflict_before_red");
        ASSERT_TRUE(osdplanes::savePng(before));
        // The message's light text in its band, where the dialog's timeline has none.
        const std::vector<std::string> message = {"130,520,1170,550~f2f2f2*40"};
        EXPECT_FALSE(appscreen::AppScreenRun::check(before, message)) << before;
        const std::string shot = appscreen::AppScreenRun::shot("fp_conflict_no_alternatives");
        HeldTimerClock timers;
        m.key(529);
        m.settle();
        ASSERT_TRUE(osdplanes::savePng(shot));
        EXPECT_TRUE(appscreen::AppScreenRun::check(shot, message)) << shot;
        // Just short of its two seconds the message is still up; at them it goes, the dialog stays.
        timers.advance(1900);
        m.settle();
        const std::string still = appscreen::AppScreenRun::shot("fp_conflict_no_alternatives_still");
        ASSERT_TRUE(osdplanes::savePng(still));
        EXPECT_TRUE(appscreen::AppScreenRun::check(still, message)) << still;
        timers.advance(100);
        m.settle();
        const std::string after = appscreen::AppScreenRun::shot("fp_conflict_no_alternatives_gone");
        ASSERT_TRUE(osdplanes::savePng(after));
        EXPECT_FALSE(appscreen::AppScreenRun::check(after, message)) << after;
        EXPECT_FALSE(m.ended()) << "the dialog stays";
    }
    s.run.run([&] { dialog.reset(); });
    app.setServiceList(nullptr);
}
