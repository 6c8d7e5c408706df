// The deletions the booking system hands to the UI application reach the DVR: the reminder
// stand-in erases through the recordings manager over a stand-in DVR module on the simulated
// fixed disk, and the recording is gone from the manager and the module afterwards.
#include "booking_system/DeletionHelper.h"
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrRecordingsManager.h"
#include "slx/guide/IVRAReminderManager.h"
#include "tests/dvr/DvrIndexTestSupport.h"
#include "tests/dvr/FakeDvrIF.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/ReminderBookingUIApp.h"
#include "tests/support/ReminderManagerDoubles.h"

#include <gtest/gtest.h>

#include <memory>

namespace bookingdvrdeletiontest {

class BookingDvrDeletion : public dvrindextest::DriveTest {
protected:
    void SetUp() override {
        dvrindextest::DriveTest::SetUp();
        admin.reset(new DvrInfFileAdmin());
        manager.reset(new DvrRecordingsManager(dvr, *admin));
        ASSERT_TRUE(manager->initialise());
        int status = manager->initialiseDiskDrives();
        for (int steps = 0; status == DvrRecordingsManager::STATUS_VALIDATING && steps < 1000; ++steps) status = manager->validateDisks(false);
        ASSERT_EQ(DvrRecordingsManager::STATUS_READY, status);
        ASSERT_TRUE(reminders.initialise());
    }
    void TearDown() override {
        manager.reset();
        admin.reset();
        dvrindextest::DriveTest::TearDown();
    }

    dvrfake::FakeDvrIF dvr;
    std::unique_ptr<DvrInfFileAdmin> admin;
    std::unique_ptr<DvrRecordingsManager> manager;
    reminderdoubles::QuietObserver observer;
    reminderdoubles::NoNowNext none;
    storagetest::MemoryStorage storage;
    IVRAReminderManager reminders{observer, none, storage};
};

TEST_F(BookingDvrDeletion, DoDeletionErasesTheRecordingsNamed) {
    DvrRecordingInfo first = dvrindextest::infoAt(1), second = dvrindextest::infoAt(2);
    int a = manager->recordStart(1, &first, nullptr, nullptr, 0, true);
    int b = manager->recordStart(1, &second, nullptr, nullptr, 0, true);
    ASSERT_NE(0, a);
    ASSERT_NE(0, b);
    manager->recordStop(a);
    manager->recordStop(b);
    char nameA[84] = {0};
    ASSERT_TRUE(manager->getUniqueNameForRecordingId(a, nameA));
    ReminderBookingUIApp ui(reminders, [this](int id) { return manager->recordingErase(id); }, DateTime(1394049600));
    DeletionHelper deletion;
    deletion.addDeletion(-1, a, false, UString(nameA), false);
    EXPECT_TRUE(deletion.doDeletion(&ui, false));
    EXPECT_EQ(0, manager->getRecordingIdForUniqueName(nameA));
    DvrRecordingInfo info;
    DOREVO_RecordParams params;
    DvrRecordingStats stats;
    EXPECT_FALSE(manager->recordingQuery(a, info, params, stats));
    EXPECT_TRUE(manager->recordingQuery(b, info, params, stats));
    EXPECT_EQ(1u, dvr.deleted.size());
    // A recording the DVR does not have: the deletion is reported as not done.
    DeletionHelper again;
    again.addDeletion(-1, a, false, UString(nameA), false);
    EXPECT_FALSE(again.doDeletion(&ui, true));
}

}  // namespace bookingdvrdeletiontest
