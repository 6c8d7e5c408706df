// The recording profile's DVR controller over the recordings manager on a simulated fixed disk
// (a stand-in DVR module): the booking tick and present/following updates on its thread, the
// booking system told of recording starts and stops, carousel recordings refused, and a refused
// tick that is posted again.
#include "booking_system/AnyBookingSystem.h"
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrStreamTypes.h"
#include "freeview_playback/FreeviewPlaybackDvrController.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/dvr/DvrControllerDoubles.h"
#include "tests/dvr/DvrIndexTestSupport.h"
#include "tests/dvr/FakeDvrIF.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

class ControllerBookings : public AnyBookingSystem {
public:
    bool dvrNotifiesRecordingStarted(IVRAReminder&, int recordingId) override {
        started = recordingId;
        return true;
    }
    bool dvrNotifiesSuccessfulRecording(int recordingId) override {
        succeeded = recordingId;
        return true;
    }
    bool dvrNotifiesUnsuccessfulRecording(int recordingId) override {
        failed = recordingId;
        return true;
    }
    bool isCarousel(int recordingId) override { return recordingId == carousel; }
    void processEITMessage(BookingEitUpdate& update) override {
        std::lock_guard<std::mutex> lock(mutex);
        updates.push_back(update.eventId);
    }
    void onBookingSystemTimer() override { ++ticks; }
    AnyLocationDataSource* locationDataSourceIF() override { return nullptr; }
    void getVisibleBookingInfo(ArrayOfBookingInfo&, bool) override {}
    bool isLocationResolutionScheduled() override { return false; }
    bool scheduleLocationResolution() override { return true; }

    std::vector<int> eventIds() {
        std::lock_guard<std::mutex> lock(mutex);
        return updates;
    }

    std::atomic<int> ticks{0};
    std::atomic<int> started{0}, succeeded{0}, failed{0};
    int carousel = -100;
    std::mutex mutex;
    std::vector<int> updates;
};

class FreeviewPlaybackController : public dvrindextest::DriveTest {
protected:
    FreeviewPlaybackController() : services(0x9000) {}

    void SetUp() override {
        dvrindextest::DriveTest::SetUp();
        ASSERT_TRUE(av.initialise());
        ASSERT_TRUE(control.initialise(64));
        ASSERT_TRUE(services.initialise(10));
        admin.reset(new DvrInfFileAdmin());
        manager.reset(new DvrRecordingsManager(dvr, *admin));
        controller.reset(new FreeviewPlaybackDvrController(av.audio, av.clock, nullptr, services, control, av.video, *manager));
    }
    void TearDown() override {
        controller.reset();
        manager.reset();
        admin.reset();
        dvrindextest::DriveTest::TearDown();
    }

    static BookingEitUpdate* update(int eventId) {
        BookingEitUpdate* u = new BookingEitUpdate();
        u->eventId = eventId;
        u->running = true;
        return u;
    }

    dvrdoubles::AvPath av;
    CommonServiceList services;
    MessageQueue control;
    dvrfake::FakeDvrIF dvr;
    std::unique_ptr<DvrInfFileAdmin> admin;
    std::unique_ptr<DvrRecordingsManager> manager;
    std::unique_ptr<FreeviewPlaybackDvrController> controller;
    ControllerBookings bookings;
};

}  // namespace

TEST_F(FreeviewPlaybackController, TicksAndUpdatesReachTheBookingSystemOnItsThread) {
    ASSERT_TRUE(controller->initialise());
    controller->registerWithDvrModule(&bookings);
    controller->timeout(FreeviewPlaybackDvrController::BOOKING_TIMER_ID);
    ASSERT_TRUE(testsupport::waitFor([&] { return bookings.ticks.load() == 1; }));
    EXPECT_TRUE(controller->onEitUpdate(update(0x101)));
    EXPECT_TRUE(controller->onEitUpdate(update(0x102)));
    ASSERT_TRUE(testsupport::waitFor([&] { return bookings.eventIds().size() == 2; }));
    EXPECT_EQ((std::vector<int>{0x101, 0x102}), bookings.eventIds());
}

// Without a booking system a tick does nothing but arm the next, and an update is freed.
TEST_F(FreeviewPlaybackController, WithoutABookingSystemMessagesAreDropped) {
    DvrBookingSystemTimerMessage tick;
    EXPECT_TRUE(controller->processMessage(tick));
    DvrEitUpdateMessage message(update(0x101));
    EXPECT_TRUE(controller->processMessage(message));
    EXPECT_EQ(nullptr, message.update());
    EXPECT_EQ(0, bookings.ticks.load());
}

TEST_F(FreeviewPlaybackController, OtherTimerIdsAreIgnored) {
    ASSERT_TRUE(controller->initialise());
    controller->registerWithDvrModule(&bookings);
    controller->timeout(7);
    // The guard posts nothing while no tick was lost.
    controller->timeout(FreeviewPlaybackDvrController::TICK_GUARD_TIMER_ID);
    controller->timeout(FreeviewPlaybackDvrController::BOOKING_TIMER_ID);
    ASSERT_TRUE(testsupport::waitFor([&] { return bookings.ticks.load() >= 1; }));
    // A round trip through the queue: an update queued behind the tick arrives after it.
    EXPECT_TRUE(controller->onEitUpdate(update(1)));
    ASSERT_TRUE(testsupport::waitFor([&] { return bookings.eventIds().size() == 1; }));
    EXPECT_EQ(1, bookings.ticks.load());
}

// A tick the queue refuses is posted again by the guard once the queue takes messages.
TEST_F(FreeviewPlaybackController, ARefusedTickIsPostedAgain) {
    controller->registerWithDvrModule(&bookings);
    EXPECT_FALSE(controller->onEitUpdate(update(3)));  // no queue yet: refused and freed
    controller->timeout(FreeviewPlaybackDvrController::BOOKING_TIMER_ID);
    ASSERT_TRUE(controller->initialise());
    controller->timeout(FreeviewPlaybackDvrController::TICK_GUARD_TIMER_ID);
    ASSERT_TRUE(testsupport::waitFor([&] { return bookings.ticks.load() == 1; }));
    controller->timeout(FreeviewPlaybackDvrController::TICK_GUARD_TIMER_ID);
    EXPECT_TRUE(controller->onEitUpdate(update(4)));
    ASSERT_TRUE(testsupport::waitFor([&] { return bookings.eventIds().size() == 1; }));
    EXPECT_EQ(1, bookings.ticks.load());
    EXPECT_EQ(std::vector<int>{4}, bookings.eventIds());
}

TEST_F(FreeviewPlaybackController, StopsAndStartsAreToldToTheBookingSystem) {
    ASSERT_TRUE(controller->initialise());
    controller->registerWithDvrModule(&bookings);
    EXPECT_FALSE(controller->stopRecording(77));
    EXPECT_EQ(77, bookings.failed.load());
    EXPECT_EQ(0, bookings.succeeded.load());
    IVRAReminder reminder;
    VectorOfDvrStream streams;
    controller->notifyRecordingStart(streams, reminder, 0, 12, true);
    EXPECT_EQ(12, bookings.started.load());
}

// The application stops a booked recording at the end of its reminder while the booking helper
// stops it at its end time: the booking system hears the one stop that succeeded, and the second
// stop, refused, does not tell it the recording failed (which would drop the broadcast's mark).
TEST_F(FreeviewPlaybackController, ARecordingStoppedTwiceIsToldToTheBookingSystemOnceAsSuccessful) {
    CountedPointerOfSolvaneServices found(new ArrayOfService);
    found->push_back(::Service(quolt::String("Quolt One"), quolt::String("Quolt"), 0x41, -1, -1, 0, -1, 1, 1, 0, 256, 0, 0, 1,
                               NETWORK_TERRESTRIAL, 7));
    services.foundServices(0, TransportStreamAddress(33), found, UString("N"));
    ASSERT_TRUE(controller->initialise());
    ASSERT_TRUE(testsupport::waitFor([&] { return controller->isAvailable(); }, 60000));
    controller->registerWithDvrModule(&bookings);
    VectorOfDvrStream streams;
    DvrStream video;
    video.type = DvrStreamTypes::MPEG2_VIDEO;
    video.pid = 0x101;
    streams.push_back(video);
    const DateTime now(1800000000u);
    IVRAReminder reminder((*found)[0].handle(), now, DateTime(now.cTime32() + 1800), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    reminder.m_reminderId = 100;
    ASSERT_EQ(DVR_RECORDING_STARTED, controller->startRecording(streams, reminder, now, now, 0, 0, DVR_RECORDING_ORDINARY, false));
    const int id = bookings.started.load();
    ASSERT_NE(0, id);
    dvr.lastCallback(nullptr, DOREVO_RECORD_STARTED, dvr.lastUserData, DOREVO_MODE_RECORDING);
    EXPECT_TRUE(controller->stopRecording(id));
    EXPECT_FALSE(controller->stopRecording(id));
    EXPECT_EQ(id, bookings.succeeded.load());
    EXPECT_EQ(0, bookings.failed.load());
    EXPECT_EQ(1, dvr.stops);
}

TEST_F(FreeviewPlaybackController, CarouselRecordingsAreRefused) {
    ASSERT_TRUE(controller->initialise());
    controller->registerWithDvrModule(&bookings);
    bookings.carousel = 5;
    unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(controller->setAssociatedData(5, data, sizeof data));
    EXPECT_EQ(0u, controller->getAssociatedData(5, data, sizeof data));
    EXPECT_FALSE(controller->recordingErase(5));
    DvrRecordingInfo info;
    DOREVO_RecordParams params;
    DvrRecordingStats stats;
    EXPECT_FALSE(controller->recordingQuery(5, info, params, stats));
    EXPECT_FALSE(controller->changeRecordingEndTime(5, DateTime(100), DateTime(50)));
}
