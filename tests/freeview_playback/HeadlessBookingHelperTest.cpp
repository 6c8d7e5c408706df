// The profile's headless booking helper over the factory on a simulated fixed disk and a real reminder
// manager: the booking system refuses bookings until the DVR module is ready, then the helper
// starts it with its UI glue, whose time is the receiver's and whose reminders land in the
// reminder manager; a module ready at once starts it in the call. A starting reminder of a
// booking's broadcast is recorded, any other reminder is left alone; when the DVR tells that the
// stop time of that recording has come, the helper stops it, and no other recording. A booked
// recording deleted while it runs is stopped, then erased when it has ended.
#include "booking_system/BookingSystem.h"
#include "dvr/DvrStatus.h"
#include "freeview_playback/HeadlessBookingHelper.h"
#include "freeview_playback/FreeviewPlaybackFactory.h"
#include "ivra/ApplicationRecording.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "tests/booking_system/BookingTestSupport.h"
#include "tests/dvr/DvrIndexTestSupport.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/ReminderManagerDoubles.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

const unsigned HELPER_NOW = 1798761600;  // 2027-01-01 00:00 UTC

class HeadlessBookingHelperTest : public dvrindextest::DriveTest {
protected:
    void SetUp() override {
        dvrindextest::DriveTest::SetUp();
        ASSERT_TRUE(reminders.initialise());
        factory.reset(new FreeviewPlaybackFactory(nullptr, nullptr, nullptr, &clock, &reminders, nullptr));
        bookings.reset(factory->createBookingSystem());
        helper.reset(new FreeviewPlayback::HeadlessBookingHelper(
            *factory, *bookings, reminders, [this] { return ready.load(); },
            [this](const IVRAReminder& r) {
                recorded.store(r.m_reminderId);
                return true;
            },
            [this](int id) {
                std::lock_guard<std::mutex> lock(stoppedMutex);
                stopped.push_back(id);
                return true;
            },
            [this](int id) { return erased.exchange(id) == 0; },
            [] { return DateTime(HELPER_NOW); }, BookingSystemUIGlue::ServiceIsHD()));
    }
    void TearDown() override {
        if (helper) helper->stop();
        if (factory) factory->releaseBookingSystem();
        bookings.reset();
        helper.reset();
        factory.reset();
        dvrindextest::DriveTest::TearDown();
    }

    bool book(const char* crid) {
        BookingResult result = BOOKING_NOT_BOOKED;
        return bookings->makeBooking(crid, "Drama", "", Guidance(), 2, false, 1, true, 120, "", result, 0, nullptr);
    }
    // A programme of priority 1 with its location given, ten minutes on, is resolved in the call:
    // one reminder.
    bool bookFilm() {
        DateTime start(HELPER_NOW + 600);
        char locator[128];
        std::snprintf(locator, sizeof locator, "dvb://233a.1004.1044;7@%04u-%02u-%02uT%02u:%02u:%02uZ--PT00H30M00S", start.year(),
                      start.month() + 1, start.day() + 1, start.hour(), start.minutes(), start.seconds());
        BookingResult result = BOOKING_NOT_BOOKED;
        return bookings->makeBooking("crid://demo.quolt.tv/film", "Film", "", Guidance(), 1, false, 1, true, 120, locator, result, 0, nullptr);
    }

    // The booking system started at once, the film booked: its reminder.
    void startAndBookFilm(IVRAReminder& booked) {
        ready.store(true);
        helper->start(10);
        ASSERT_TRUE(helper->bookingSystemStarted());
        ASSERT_TRUE(bookFilm());
        ASSERT_EQ(1, reminders.queryTotal());
        ASSERT_TRUE(reminders.getReminderByIndex(0, booked));
    }

    bookingtest::ServiceHostScope services;
    testsupport::FixedTimeKeeper clock{true, HELPER_NOW};
    reminderdoubles::QuietObserver observer;
    reminderdoubles::NoNowNext none;
    storagetest::MemoryStorage storage;
    IVRAReminderManager reminders{observer, none, storage};
    std::atomic<bool> ready{false};
    std::atomic<int> erased{0};
    std::atomic<int> recorded{0};
    std::mutex stoppedMutex;
    std::vector<int> stopped;  // guarded by stoppedMutex
    std::unique_ptr<FreeviewPlaybackFactory> factory;
    std::unique_ptr<BookingSystem> bookings;
    std::unique_ptr<FreeviewPlayback::HeadlessBookingHelper> helper;
};


}  // namespace

TEST_F(HeadlessBookingHelperTest, TheBookingSystemStartsOnceTheDvrModuleIsReady) {
    helper->start(10);
    EXPECT_FALSE(book("crid://demo.quolt.tv/early"));
    EXPECT_FALSE(bookings->isInitialised());
    EXPECT_EQ(nullptr, helper->uiApp());

    ready.store(true);
    ASSERT_TRUE(testsupport::waitFor([&] { return helper->bookingSystemStarted(); }));
    EXPECT_TRUE(bookings->isInitialised());
    EXPECT_TRUE(exists("0,a:/DVR/STORAGE/BOOKINGS"));
    EXPECT_TRUE(book("crid://demo.quolt.tv/film"));
    BookingInfo info;
    EXPECT_TRUE(bookings->getBookingInfo("crid://demo.quolt.tv/film", info));

    // The glue: the receiver's time, reminders through the post form into the manager, and
    // recordings erased through the DVR side.
    AnyBookingSystemUIApp* ui = helper->uiApp();
    ASSERT_NE(nullptr, ui);
    EXPECT_EQ(HELPER_NOW, ui->getCurrentDateTime().cTime32());
    IVRAReminder reminder(0x1044, DateTime(HELPER_NOW + 3600), DateTime(HELPER_NOW + 7200), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW,
                          Guidance());
    int id = -1;
    ASSERT_TRUE(ui->postScheduleReminder(2, -1, reminder, id, true));
    EXPECT_GE(ui->queryIndexFromId(id), 0);
    EXPECT_TRUE(ui->postDeleteRecording(id, 17, false));
    EXPECT_EQ(-1, ui->queryIndexFromId(id));
    EXPECT_EQ(17, erased.load());
    EXPECT_FALSE(ui->isServiceHD(0x233A, 0x1004, 0x1044));
}

TEST_F(HeadlessBookingHelperTest, AReadyModuleStartsTheBookingSystemInTheCall) {
    ready.store(true);
    helper->start(10);
    EXPECT_TRUE(helper->bookingSystemStarted());
    EXPECT_TRUE(bookings->isInitialised());
    EXPECT_TRUE(book("crid://demo.quolt.tv/film"));
}

TEST_F(HeadlessBookingHelperTest, ABookingsReminderIsRecordedWhenItStarts) {
    IVRAReminder booked;
    ASSERT_NO_FATAL_FAILURE(startAndBookFilm(booked));

    IVRAReminder other(0x1044, DateTime(HELPER_NOW), DateTime(HELPER_NOW + 60), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    ASSERT_TRUE(reminders.add(other));
    helper->reminderStarted(other);
    helper->reminderStarted(booked);
    ASSERT_TRUE(testsupport::waitFor([&] { return recorded.load() != 0; }));
    EXPECT_EQ(booked.m_reminderId, recorded.load());
    EXPECT_EQ(1u, helper->recordingsRequested());
    EXPECT_EQ(1u, helper->recordingsStarted());

    // The recording runs as recording 9 of the booking's reminder. The DVR tells of stop times
    // (an unbooked recording's first) and of other news: only the booked one at its stop time is
    // stopped, in the order told.
    helper->dvrStatus(&other, 8, 0, DOREVO_MODE_NONE, DVR_STOP_TIME);
    helper->dvrStatus(&booked, 9, 0, DOREVO_MODE_NONE, DVR_RECORDING_FAILED);
    helper->dvrStatus(&booked, 9, 0, DOREVO_MODE_NONE, DVR_STOP_TIME);
    ASSERT_TRUE(testsupport::waitFor([&] {
        std::lock_guard<std::mutex> lock(stoppedMutex);
        return !stopped.empty();
    }));
    std::lock_guard<std::mutex> lock(stoppedMutex);
    EXPECT_EQ(std::vector<int>{9}, stopped);
}

// The booking system deletes a booked recording: one that has ended is erased at once; one that
// is recording is stopped and its files erased once the DVR tells that it ended (the recorder
// erases no open recording), and only that one.
TEST_F(HeadlessBookingHelperTest, ADeletedRecordingInProgressIsStoppedThenErased) {
    IVRAReminder booked;
    ASSERT_NO_FATAL_FAILURE(startAndBookFilm(booked));
    AnyBookingSystemUIApp* glue = helper->uiApp();
    ASSERT_NE(nullptr, glue);

    EXPECT_TRUE(glue->postDeleteRecording(booked.m_reminderId, 9, true));
    EXPECT_EQ(0, reminders.queryTotal()) << "its reminder goes at once";
    {
        std::lock_guard<std::mutex> lock(stoppedMutex);
        EXPECT_EQ(std::vector<int>{9}, stopped);
    }
    EXPECT_EQ(0, erased.load()) << "not while it records";
    // Another recording's end erases nothing; this one's erases it.
    helper->dvrStatus(nullptr, 8, 0, DOREVO_MODE_NONE, DVR_RECORDING_ENDED);
    helper->dvrStatus(&booked, 9, 0, DOREVO_MODE_NONE, DVR_RECORDING_ENDED);
    ASSERT_TRUE(testsupport::waitFor([&] { return erased.load() != 0; }));
    EXPECT_EQ(9, erased.load());
    // Told again, nothing more is erased (the erase function refuses a second call).
    helper->dvrStatus(&booked, 9, 0, DOREVO_MODE_NONE, DVR_RECORDING_ENDED);

    erased.store(0);
    EXPECT_TRUE(glue->deleteRecording(-1, 5, false)) << "an ended recording is erased in the call";
    EXPECT_EQ(5, erased.load());
}

// While the application's own DVR helper records reminders, a booked reminder is left to it: no
// second recording of the same reminder.
TEST_F(HeadlessBookingHelperTest, ABookedReminderIsLeftToTheApplicationsHelper) {
    IVRAReminder booked;
    ASSERT_NO_FATAL_FAILURE(startAndBookFilm(booked));
    ApplicationRecording::setRecordsReminders(true);
    helper->reminderStarted(booked);
    const bool left = testsupport::waitFor([&] { return helper->recordingsLeftToApplication() == 1; });
    ApplicationRecording::setRecordsReminders(false);
    ASSERT_TRUE(left);
    EXPECT_EQ(0u, helper->recordingsRequested());
    EXPECT_EQ(0, recorded.load());
}
