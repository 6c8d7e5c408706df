// The tuner manager of a receiver without recording and the navigation record of its tuners:
// the services asked for, watched before and authorised, and the shift when a service leaves
// the list.
#include "app/servicelistviews/STBTunerManager.h"

#include <gtest/gtest.h>

namespace servicelistviewstest {

TEST(ServiceNavigationInfoRecord, SelectionKeepsTheFormerServiceAsPrevious) {
    ServiceNavigationInfo info;
    info.initialise(3, 1, 0);
    EXPECT_EQ(0, info.getTunerId());
    EXPECT_EQ(3, info.getRequestedService());
    EXPECT_EQ(3, info.getLastAuthorisedUIService());
    EXPECT_EQ(1, info.getPreviousService());
    EXPECT_FALSE(info.isServiceSelected());
    info.notifyServiceSelected(3);  // the same service again: the previous one stays
    EXPECT_EQ(1, info.getPreviousService());
    EXPECT_TRUE(info.isServiceSelected());
    info.notifyServiceSelected(5);
    EXPECT_EQ(5, info.getRequestedService());
    EXPECT_EQ(3, info.getPreviousService());
    info.notifyServiceDeselected();
    EXPECT_FALSE(info.isServiceSelected());
    info.setLastAuthorisedUIService(5, true);
    EXPECT_TRUE(info.isEventPlayingAuthorised());

    ServiceNavigationInfo other;
    other.initialise(-1, -1, 1);
    other.copyDetails(info);
    EXPECT_EQ(1, other.getTunerId());
    EXPECT_EQ(5, other.getRequestedService());
    EXPECT_EQ(3, other.getPreviousService());
    EXPECT_EQ(5, other.getLastAuthorisedUIService());
    EXPECT_TRUE(other.isEventPlayingAuthorised());
}

// Indexes above a removed service move down; those naming it go.
TEST(ServiceNavigationInfoRecord, RemovalShiftsTheStoredIndexes) {
    struct Case {
        int removed, requested, previous, authorised;
        bool selected;
    } cases[] = {{0, 4, 1, 4, true}, {2, 4, -1, 4, true}, {5, -1, 2, -1, false}, {7, 5, 2, 5, true}, {-1, 5, 2, 5, true}};
    for (const Case& c : cases) {
        ServiceNavigationInfo info;
        info.initialise(5, 2, 0);
        info.notifyServiceSelected(5);
        info.notifyServiceRemoved(c.removed);
        EXPECT_EQ(c.requested, info.getRequestedService()) << c.removed;
        EXPECT_EQ(c.previous, info.getPreviousService()) << c.removed;
        EXPECT_EQ(c.authorised, info.getLastAuthorisedUIService()) << c.removed;
        EXPECT_EQ(c.selected, info.isServiceSelected()) << c.removed;
    }
}

// One tuner that never records: always free, tuner 0 the main picture, nothing on a current
// transport stream; its records follow the services.
TEST(STBTunerManagerAnswers, OneTunerThatNeverRecords) {
    STBTunerManager manager;
    ASSERT_TRUE(manager.initialise(4, 2));
    EXPECT_EQ(1, manager.getNumberOfTuners());
    EXPECT_EQ(0, manager.getPrimaryVideoTunerId());
    EXPECT_TRUE(manager.decodingPrimaryVideo());
    EXPECT_TRUE(manager.isATunerFree());
    EXPECT_FALSE(manager.isATunerRecording());
    EXPECT_FALSE(manager.isATunerRecordingFromTimer());
    EXPECT_FALSE(manager.isRecordingForTimeshift());
    EXPECT_FALSE(manager.isInPlayback());
    EXPECT_TRUE(manager.isServiceSelectionAllowed(4));
    EXPECT_FALSE(manager.isServiceIndexOnCurrentTransportStream(0, 4));
    int tuner = 7;
    EXPECT_FALSE(manager.isServiceBeingRecorded(4, tuner));
    EXPECT_EQ(-1, tuner);
    EXPECT_EQ(-1, manager.getTunerFromRecordingId(2));
    EXPECT_EQ(-1, manager.getFirstUnusedTuner());
    EXPECT_EQ(4, manager.getLastRequestedService(0));
    EXPECT_EQ(-1, manager.getLastRequestedService(-1));
    EXPECT_EQ(-1, manager.getLastRequestedService(1));
    EXPECT_EQ(2, manager.getPreviousService(0));
    EXPECT_EQ(4, manager.getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner());
    EXPECT_EQ(nullptr, manager.serviceNavigator(1));
    EXPECT_FALSE(manager.isServiceSelectedOnTuner(0));

    // The service authorised last needs no new authorisation while another is requested.
    EXPECT_FALSE(manager.isServiceAlreadyAuthorised(4));
    manager.setRequestedService(0, 6);
    EXPECT_TRUE(manager.isServiceAlreadyAuthorised(4));
    EXPECT_FALSE(manager.isServiceAlreadyAuthorised(6));

    // The reported service and the records shift when a service leaves the list.
    EXPECT_TRUE(manager.isServiceDeselected(0));
    manager.notifyServiceIndex(0, 6);
    manager.serviceNavigator(0)->notifyServiceSelected(6);
    EXPECT_TRUE(manager.isServiceSelectedOnTuner(0));
    manager.notifyServiceRemoved(1);
    EXPECT_EQ(5, manager.getNotifiedServiceIndex(0));
    EXPECT_EQ(5, manager.getLastRequestedService(0));
    EXPECT_EQ(1, manager.getPreviousService(0));
    manager.notifyServiceRemoved(5);
    EXPECT_EQ(-1, manager.getNotifiedServiceIndex(0));
    EXPECT_TRUE(manager.isServiceDeselected(0));
    EXPECT_FALSE(manager.isServiceSelectedOnTuner(0));

    // With two tuners the second is unused until it shows the second picture.
    STBTunerManager two(2);
    ASSERT_TRUE(two.initialise(4, 2));
    EXPECT_EQ(-1, two.getLastRequestedService(1));
    EXPECT_EQ(2, two.getPreviousService(1));
    EXPECT_EQ(1, two.getFirstUnusedTuner());
    two.setSecondaryVideoTunerId(1);
    EXPECT_EQ(-1, two.getFirstUnusedTuner());
}

}  // namespace servicelistviewstest
