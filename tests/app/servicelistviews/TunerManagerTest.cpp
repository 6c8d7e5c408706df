// The recording build's tuner manager over the real service list: the tuner choice for a
// selection with one and two tuners as a table, the lock tolerance of a tuner that presents
// nothing, the request queue (a selection waits for its status; a second quick selection replaces
// the waiting one; a time-out aborts the head), the tuners-locked prompt chosen by tuner count,
// the recording queries over the tuner statuses (a slot awaiting a record keeps its tuner in use),
// deselection and swap refusals, and no authorisation assumed without a main picture's tuner.
// The application and the control API's tuner calls are fakes of the test's own.
#include "tests/app/servicelistviews/TunerManagerFixture.h"

#include "app/TunerManager.h"
#include "app/servicelistviews/AppTuner.h"
#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIServiceStatusMessage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace servicelistviewstest {

TEST_F(TunerManagerFixture, SlotsFollowTheTunerCount) {
    EXPECT_EQ(1, manager->getMaxRecordingsPerTuner());
    EXPECT_EQ(1, manager->tunerStatus(0)->slotCount());
    EXPECT_EQ(nullptr, manager->tunerStatus(1));
    EXPECT_EQ(0, manager->getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner()) << "no primary tuner yet";
    makeManager(2);
    EXPECT_EQ(2, manager->getMaxRecordingsPerTuner());
    EXPECT_EQ(2, manager->tunerStatus(1)->slotCount());
}

struct ChoiceCase {
    const char* what;
    int tuners;
    const char* recording0;  // the service tuner 0 records, null: none
    const char* recording1;
    const char* wanted;
    DecoderSet set;
    int tuner;
};

TEST_F(TunerManagerFixture, TunerChoiceForASelection) {
    const ChoiceCase cases[] = {
        {"one tuner, free", 1, nullptr, nullptr, "Radio X", DECODER_SET_MAIN, 0},
        {"one tuner recording, same mux", 1, "BBC ONE", nullptr, "HD One", DECODER_SET_MAIN, 0},
        {"one tuner recording, other mux", 1, "BBC ONE", nullptr, "Radio X", DECODER_SET_MAIN, -1},
        {"two, tuner 0 recording, its mux", 2, "BBC ONE", nullptr, "Radio 4", DECODER_SET_MAIN, 0},
        {"two, tuner 0 recording, other mux: the free tuner", 2, "BBC ONE", nullptr, "Radio X", DECODER_SET_MAIN, 1},
        {"two recording, tuner 1's mux", 2, "BBC ONE", "Radio X", "Text Data", DECODER_SET_MAIN, 1},
        {"two recording, neither mux", 2, "BBC ONE", "HD One", "Radio X", DECODER_SET_MAIN, -1},
        {"two, tuner 1 recording, main picture elsewhere", 2, nullptr, "Radio X", "BBC ONE", DECODER_SET_MAIN, 0},
        {"two, tuner 1 recording, on its mux", 2, nullptr, "Radio X", "Pay TV", DECODER_SET_MAIN, 1},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeManager(c.tuners);
        if (c.recording0 != nullptr) recordOn(0, c.recording0, 10, 100);
        if (c.recording1 != nullptr) recordOn(1, c.recording1, 11, 101);
        EXPECT_EQ(c.tuner, manager->chooseTunerForServiceSelect(index(c.wanted), c.set));
    }
}

TEST_F(TunerManagerFixture, LockToleranceOfATunerPresentingNothing) {
    const int radio = index("Radio X");
    struct Case {
        int bandwidth, frequency;
        bool on;
    } cases[] = {{3, 605999, true}, {3, 606000, false}, {3, 598000, true}, {3, 597999, false}, {2, 605499, true},
                 {2, 605500, false}, {1, 604999, true}, {4, 605999, true}, {0, 602000, false}};
    for (const Case& c : cases) {
        tunerControl.locks[0] = {602000, c.bandwidth};
        tunerControl.frequencies[handle("Radio X")] = c.frequency;
        EXPECT_EQ(c.on, manager->isServiceIndexOnCurrentTransportStream(0, radio)) << c.bandwidth << " " << c.frequency;
    }
    tunerControl.locks[0] = {0, 3};
    EXPECT_FALSE(manager->isServiceIndexOnCurrentTransportStream(0, radio)) << "unlocked";
}

TEST_F(TunerManagerFixture, SelectionWaitsForItsStatusThenTheQueueIdles) {
    ASSERT_TRUE(select("Radio 4"));
    ASSERT_EQ(1u, selection.selected.size());
    EXPECT_EQ(handle("Radio 4"), selection.selected[0]);
    EXPECT_EQ(1, manager->queuedRequests());
    EXPECT_EQ(15000, app.timer);
    EXPECT_EQ(index("Radio 4"), manager->serviceNavigator(0)->getRequestedService()) << "the record follows at once";
    EXPECT_EQ(0, manager->getPrimaryVideoTunerId());
    report("Radio 4", 1);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_EQ(0, app.timer);
    EXPECT_EQ(index("Radio 4"), manager->getNotifiedServiceIndex(0));
    EXPECT_EQ(index("Radio 4"), preferences.current);
    EXPECT_EQ(0, tunerControl.selectedTuner) << "the idle actions select the main tuner";
    // The service shown is not selected again.
    ASSERT_TRUE(select("Radio 4"));
    EXPECT_EQ(1u, selection.selected.size());
    EXPECT_EQ(0, manager->queuedRequests());
}

TEST_F(TunerManagerFixture, QuickSecondSelectionReplacesTheWaitingOne) {
    ASSERT_TRUE(select("Radio 4"));
    ASSERT_TRUE(select("Radio X"));
    EXPECT_EQ(1, manager->queuedRequests()) << "one select waits";
    ASSERT_EQ(2u, selection.selected.size());
    EXPECT_EQ(handle("Radio X"), selection.selected[1]);
    EXPECT_EQ(index("Radio X"), manager->headRequest()->serviceIndex);
    report("Radio X", 1);
    EXPECT_EQ(0, manager->queuedRequests());
}

// The console selects another service while the application's selection waits: the report of
// that service ends the waiting selection instead of selecting its service again.
TEST_F(TunerManagerFixture, SelectionOvertakenByAnotherIsNotAskedAgain) {
    ASSERT_TRUE(select("Radio 4"));
    ASSERT_EQ(1u, selection.selected.size());
    report("Radio X", 1);
    EXPECT_EQ(1u, selection.selected.size()) << "not selected again";
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_EQ(index("Radio X"), manager->getNotifiedServiceIndex(0));
    EXPECT_EQ(index("Radio X"), manager->serviceNavigator(0)->getRequestedService());
}

TEST_F(TunerManagerFixture, SilenceAbortsTheHead) {
    ASSERT_TRUE(select("Radio 4"));
    ASSERT_EQ(1, manager->queuedRequests());
    ASSERT_EQ(15000, app.timer);
    app.timer = 0;  // expired
    manager->onRequestTimeout();
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(app.has("lights off"));
    EXPECT_EQ(0, app.timer) << "no timer without a request";
    EXPECT_EQ(index("Radio 4"), manager->serviceNavigator(0)->getRequestedService()) << "the record names the service asked of the middleware";
}

TEST_F(TunerManagerFixture, TunersLockedPromptByTunerCount) {
    recordOn(0, "BBC ONE", 10, 100);
    EXPECT_FALSE(manager->isServiceSelectionAllowed(index("Radio X"))) << "the one tuner records";
    EXPECT_TRUE(manager->isServiceSelectionAllowed(index("BBC ONE"))) << "the service recorded";
    ASSERT_TRUE(select("Radio X"));
    EXPECT_TRUE(app.has("prompt 29 mode 0 0")) << "one tuner";
    EXPECT_FALSE(app.has("prompt 882 mode 0 0"));
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(app.has("lights off"));
    EXPECT_TRUE(selection.selected.empty());
    EXPECT_EQ(index("BBC ONE"), manager->serviceNavigator(0)->getRequestedService()) << "back on the previous service";
    EXPECT_TRUE(app.has("panel " + std::to_string(index("BBC ONE"))));

    log.events.clear();
    makeManager(2);
    recordOn(0, "BBC ONE", 10, 100);
    recordOn(1, "HD One", 11, 101);
    ASSERT_TRUE(select("Radio X"));
    EXPECT_TRUE(app.has("prompt 882 mode 0 0")) << "two tuners";
}

TEST_F(TunerManagerFixture, TwoTunersMoveTheMainPictureToTheFreeTuner) {
    makeManager(2);
    ASSERT_TRUE(select("BBC ONE"));
    report("BBC ONE", 1);
    ASSERT_EQ(0, manager->queuedRequests());
    recordOn(0, "BBC ONE", 10, 100);
    manager->tunerStatus(0)->notifyServiceSelectionInvoked(index("BBC ONE"), DECODER_SET_MAIN);
    ASSERT_TRUE(select("Radio X"));
    // The main decoders leave tuner 0 first, then the service goes to tuner 1.
    ASSERT_FALSE(tunerControl.changes.empty());
    EXPECT_EQ(0, tunerControl.changes.back().first);
    EXPECT_EQ(DECODER_SET_NONE, tunerControl.changes.back().second);
    report("BBC ONE", 1, 0, DECODER_SET_NONE);
    ASSERT_EQ(2u, selection.selected.size());
    EXPECT_EQ(handle("Radio X"), selection.selected.back());
    EXPECT_EQ(1, manager->getTunerForMainDisplayNavigation());
    report("Radio X", 1, 1, DECODER_SET_MAIN);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_EQ(1, manager->getPrimaryVideoTunerId());
    EXPECT_TRUE(manager->isTunerRecording(0));
}

TEST_F(TunerManagerFixture, RecordingQueriesAndTheAwaitingSlot) {
    makeManager(2);
    EXPECT_TRUE(manager->isATunerFree());
    EXPECT_EQ(0, manager->getFirstUnusedTuner());
    manager->tunerStatus(0)->notifyTunerAwaitingRecord(7);
    EXPECT_TRUE(manager->isATunerAwaitingRecord());
    EXPECT_TRUE(manager->isTunerAwaitingRecord(0));
    EXPECT_EQ(1, manager->getFirstUnusedTuner()) << "a reserved tuner is in use";
    EXPECT_TRUE(manager->isReminderIdBeingRecorded(7));
    EXPECT_EQ(-1, manager->getTunerFromRecordingId(0)) << "id 0 has not started";
    manager->tunerStatus(0)->notifyTunerRecording(55, 7);
    EXPECT_FALSE(manager->isATunerAwaitingRecord());
    EXPECT_EQ(0, manager->getTunerFromRecordingId(55));
    EXPECT_EQ(0, manager->getTunerFromReminderId(7));
    int tuner = -2;
    EXPECT_TRUE(manager->isServiceBeingRecorded(-1, tuner));
    EXPECT_TRUE(manager->isATunerRecordingFromTimer());
    // The review buffer on tuner 1 counts for the review buffer queries only.
    manager->tunerStatus(1)->notifyTunerAwaitingRecord(-2);
    EXPECT_EQ(-1, manager->getTimeshiftTunerId()) << "reserved, not started";
    dvr(2, -2, 56);
    EXPECT_TRUE(manager->isRecordingForTimeshift());
    EXPECT_TRUE(manager->isRecordingIdForTimeshift(56));
    EXPECT_EQ(1, manager->getTimeshiftTunerId());
    EXPECT_EQ(1, manager->getTunerFromReminderId(-2));
    EXPECT_FALSE(manager->isTunerRecording(1));
    EXPECT_TRUE(manager->isATunerFree()) << "tuner 1 has a free slot";
    EXPECT_FALSE(manager->noMoreRecordings());
}

TEST_F(TunerManagerFixture, NoAuthorisationWithoutAMainPictureTuner) {
    EXPECT_EQ(-1, manager->getPrimaryVideoTunerId());
    EXPECT_FALSE(manager->isServiceAlreadyAuthorised(index("BBC ONE")));
    ASSERT_TRUE(select("Radio 4"));
    report("Radio 4", 1);
    ASSERT_EQ(0, manager->getPrimaryVideoTunerId());
    EXPECT_FALSE(manager->isServiceAlreadyAuthorised(index("Radio X")));
}

TEST_F(TunerManagerFixture, DeselectionAndSwapRefusals) {
    EXPECT_FALSE(manager->requestServiceDeselect(true)) << "no main picture's tuner";
    EXPECT_FALSE(manager->requestPIPSwap()) << "no second picture";
    EXPECT_EQ(0, manager->queuedRequests());
    // A tuner showing nothing is deselected at once, and the completion action still follows.
    manager->serviceNavigator(0)->notifyServiceDeselected();
    EXPECT_TRUE(manager->requestServiceDeselect(0, COMPLETION_STANDBY));
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(app.has("key " + std::to_string(ZAZ_KEY_POWER)));
}

}  // namespace servicelistviewstest

namespace servicelistviewstest {

// A selection asked from inside the worked selection's own prompt (its modal loop) waits behind
// it, and is worked once that one has ended.
TEST_F(TunerManagerFixture, SelectionFromInsideTheWorkedOneWaitsBehindIt) {
    recordOn(0, "BBC ONE", 10, 100);
    int queuedInside = 0;
    app.duringPrompt = [&] {
        ASSERT_TRUE(select("HD One"));
        queuedInside = manager->queuedRequests();
    };
    ASSERT_TRUE(select("Radio X"));
    EXPECT_TRUE(app.has("prompt 29 mode 0 0"));
    EXPECT_EQ(2, queuedInside) << "the worked one stays, the new one behind it";
    ASSERT_FALSE(selection.selected.empty());
    EXPECT_EQ(handle("HD One"), selection.selected.back()) << "worked after the first ended";
    EXPECT_EQ(1, manager->queuedRequests());
    EXPECT_EQ(index("HD One"), manager->headRequest()->serviceIndex);
}

}  // namespace servicelistviewstest

namespace servicelistviewstest {

// A service removed from the list: a notified service above it moves down by one, the removed
// one itself leaves the tuner reporting none; the preferences follow the main picture's record.
// A position outside the view selects nothing.
TEST_F(TunerManagerFixture, ServiceRemovalAndPositionsOutsideTheView) {
    ASSERT_TRUE(select("Radio X"));
    report("Radio X", 1);
    const int radioX = index("Radio X");
    ASSERT_GT(radioX, 0);
    manager->notifyServiceRemoved(radioX - 1);
    EXPECT_EQ(radioX - 1, manager->getNotifiedServiceIndex(0));
    EXPECT_EQ(radioX - 1, manager->serviceNavigator(0)->getRequestedService());
    EXPECT_EQ(radioX - 1, preferences.current);
    manager->notifyServiceRemoved(radioX - 1);
    EXPECT_EQ(-1, manager->getNotifiedServiceIndex(0));
    EXPECT_TRUE(manager->isServiceDeselected(0));

    const size_t selections = selection.selected.size();
    ServiceListView* all = manager->getTuner()->getAllServicesView();
    EXPECT_FALSE(manager->selectServiceForDisplay(all->size(), true, false, all, nullptr));
    EXPECT_FALSE(manager->selectServiceForDisplay(-1, true, false, all, nullptr));
    EXPECT_EQ(selections, selection.selected.size());
    EXPECT_EQ(0, manager->queuedRequests());
}

}  // namespace servicelistviewstest
