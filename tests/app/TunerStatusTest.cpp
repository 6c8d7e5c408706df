// A tuner's recording slots through their life (reserved, running, stopping, free), the review
// buffer slot beside recordings, the queries' treatment of -1 and -2, a full status refusing a
// third reservation, and the notified service following a removal from the list.
#include "app/TunerStatus.h"

#include <gtest/gtest.h>

namespace {

// The same count goes to the constructor and to initialise, so a test starts with every slot free.
TunerStatus made(int slots) {
    TunerStatus status(slots);
    status.initialise(slots);
    return status;
}

TEST(TunerStatus, OneSlotReservedByTheReviewBufferLeavesNoRoom) {
    TunerStatus status = made(1);
    // With a single slot, the -2 reservation alone turns this answer to false: the review buffer
    // draws on the same slots as timed recordings.
    EXPECT_TRUE(status.canMakeRecording());
    status.notifyTunerAwaitingRecord(-2);
    EXPECT_FALSE(status.canMakeRecording());
    EXPECT_TRUE(status.isAwaitingRecord(-2));
    EXPECT_FALSE(status.isTimeshiftRecording()) << "only reserved";
    EXPECT_FALSE(status.isAwaitingRecord()) << "the review buffer is no timed recording";
    // The recording id comes first, the reminder id second. Both are plain ints, so a swapped pair
    // would still compile.
    status.notifyTunerRecording(41, -2);
    EXPECT_TRUE(status.isTimeshiftRecording());
    EXPECT_EQ(41, status.getTimeshiftRecordingId());
    EXPECT_EQ(-2, status.getTimeshiftReminderId());
    EXPECT_FALSE(status.isRecording(-1)) << "the review buffer is not a recording";
    EXPECT_FALSE(status.isRecording(41));
}

TEST(TunerStatus, SlotLifeOfATimedRecording) {
    TunerStatus status = made(2);
    // No later call names a service, so the answer for index 7 below can only come from this
    // selection, made before the slot is reserved.
    status.notifyServiceSelectionInvoked(7, DECODER_SET_MAIN);
    status.notifyTunerAwaitingRecord(12);
    EXPECT_TRUE(status.isAwaitingRecord());
    EXPECT_TRUE(status.isAwaitingRecord(12));
    EXPECT_TRUE(status.isRecordingReminder(12));
    // A reservation answers to its reminder id only; the recording and service queries stay false
    // until the start is notified.
    EXPECT_FALSE(status.isRecording(-1));
    EXPECT_FALSE(status.isRecordingServiceIndex(7)) << "not started";

    status.notifyTunerRecording(5, 12);
    EXPECT_FALSE(status.isAwaitingRecord());
    EXPECT_TRUE(status.isRecording(5));
    EXPECT_TRUE(status.isRecording(-1));
    EXPECT_TRUE(status.isRecordingServiceIndex(7));
    EXPECT_EQ(5, status.getRecordingId(12));
    EXPECT_EQ(12, status.getReminderId(5));
    EXPECT_FALSE(status.isStoppingRecord(5));

    // Stopping does not free the slot: it is still found by id 5, and only notifyRecordingStopped
    // releases it.
    status.notifyTunerStoppingRecord(5);
    EXPECT_TRUE(status.isStoppingRecord(5));
    status.notifyRecordingStopped(5);
    EXPECT_FALSE(status.isRecordingReminder(12)) << "a freed slot forgets its reminder";
    EXPECT_FALSE(status.isRecording(-1));
    // The two empty values differ: a free slot reads -1 as its reminder but 0 as its recording.
    EXPECT_EQ(-1, status.getReminderIdByIndex(0));
    EXPECT_EQ(0, status.getRecordingIdByIndex(0));
}

TEST(TunerStatus, FullStatusRefusesAThirdReservation) {
    TunerStatus status = made(2);
    status.notifyTunerAwaitingRecord(3);
    status.notifyTunerAwaitingRecord(4);
    EXPECT_FALSE(status.canMakeRecording());
    // The refusal shows only in the queries: 5 stays unknown, and 3 and 4 keep slots 0 and 1.
    status.notifyTunerAwaitingRecord(5);
    EXPECT_FALSE(status.isRecordingReminder(5));
    EXPECT_EQ(3, status.getReminderIdByIndex(0));
    EXPECT_EQ(4, status.getReminderIdByIndex(1));
    // Indexes outside 0 to 1 answer like a free slot.
    EXPECT_EQ(-1, status.getReminderIdByIndex(2));
    EXPECT_EQ(0, status.getRecordingIdByIndex(-1));
}

TEST(TunerStatus, UnknownReminderChangesNothingAndATwiceReservedReminderStartsTheFirst) {
    TunerStatus status = made(2);
    // Nothing is reserved for 30 yet, so this start is dropped instead of taking a free slot.
    status.notifyTunerRecording(9, 30);
    EXPECT_FALSE(status.isRecording(9));
    status.notifyTunerAwaitingRecord(30);
    status.notifyTunerAwaitingRecord(30);
    status.notifyTunerRecording(9, 30);
    EXPECT_EQ(9, status.getRecordingIdByIndex(0));
    EXPECT_EQ(0, status.getRecordingIdByIndex(1));
    EXPECT_TRUE(status.isAwaitingRecord(30)) << "the second slot still waits";
}

TEST(TunerStatus, MinusOneQueriesAroundTheReviewBuffer) {
    TunerStatus status = made(2);
    // The review buffer must go first, into slot 0; after the timed recording, it would no longer
    // show how the two -1 queries differ.
    status.notifyTunerAwaitingRecord(-2);
    status.notifyTunerRecording(20, -2);
    status.notifyTunerAwaitingRecord(8);
    status.notifyTunerRecording(21, 8);
    EXPECT_EQ(21, status.getRecordingId(-1)) << "passes over the review buffer";
    EXPECT_EQ(-2, status.getReminderId(-1)) << "the first started slot is the review buffer";
    EXPECT_EQ(20, status.getRecordingId(-2));
}

TEST(TunerStatus, RemovalMovesOnlyTheNotifiedService) {
    TunerStatus status = made(1);
    status.notifyServiceSelectionInvoked(7, DECODER_SET_MAIN);
    status.notifyServiceIndex(7);
    status.notifyTunerAwaitingRecord(1);
    status.notifyTunerRecording(3, 1);
    // Index 5 lies below 7, so the notified service becomes 6, while the invoked index and the
    // slot's stay 7.
    status.notifyServiceRemoved(5);
    EXPECT_EQ(6, status.getNotifiedServiceIndex());
    EXPECT_EQ(7, status.getInvokedServiceIndex());
    EXPECT_TRUE(status.isRecordingServiceIndex(7));
    // Removing the notified service itself clears it to -1.
    status.notifyServiceIndex(5);
    status.notifyServiceRemoved(5);
    EXPECT_EQ(-1, status.getNotifiedServiceIndex());
    // Here -1 matches the cleared value, which must not step down to -2.
    status.notifyServiceRemoved(-1);
    EXPECT_EQ(-1, status.getNotifiedServiceIndex());
}

TEST(TunerManagementInfo, MakesItsStatusWithTheSlots) {
    TunerManagementInfo info;
    // There is no status before initialise, so callers must expect null until then.
    EXPECT_EQ(nullptr, info.status());
    ASSERT_TRUE(info.initialise(2));
    ASSERT_NE(nullptr, info.status());
    EXPECT_EQ(2, info.status()->slotCount());
    EXPECT_EQ(DECODER_SET_NONE, info.status()->getNotifiedDecoderSet());
    info.initialise(-1, 4, 0);
    EXPECT_EQ(4, info.getPreviousService());
}

}  // namespace
