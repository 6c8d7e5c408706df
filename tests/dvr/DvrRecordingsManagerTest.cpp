// The recordings manager on a simulated fixed disk over a stand-in DVR module: the drive's
// start-up and stepwise validation, unique names and the table's order, starting, stopping,
// playing, querying and erasing recordings, associated data, the routing of the module's events,
// and what a fresh start-up finds of the recordings made before.
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrRecordingsManager.h"
#include "dvr/DvrStreamTypes.h"
#include "tests/dvr/DvrIndexTestSupport.h"
#include "tests/dvr/FakeDvrIF.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace dvrrecordingsmanagertest {

using dvrfake::FakeDvrIF;

// Exercises a DvrRecordingsManager built on a DvrInfFileAdmin and a FakeDvrIF, with index files on
// the fixture's drive. The fixture's start() replaces the manager and its admin but keeps the
// drive and the fake, so a test that calls it again sees what a later start-up finds. Tests make
// recordings through record(), whose callback appends to the shared events vector, then compare
// the manager's answers with the files on the drive and with what the fake noted. The last test
// uses a fixture of its own that has no drive.
struct Event {
    int id;
    int event;
    unsigned timeslip;
    DOREVO_RecordingsMode mode;
};

// The userData is the address given to recordStart or playbackStart, here the fixture's events
// vector, so it must be that type for the cast to hold.
void collect(int id, int event, void* userData, unsigned timeslip, DOREVO_RecordingsMode mode) {
    static_cast<std::vector<Event>*>(userData)->push_back(Event{id, event, timeslip, mode});
}

using dvrindextest::infoAt;

class DvrRecordingsManagerTest : public dvrindextest::DriveTest {
protected:
    void SetUp() override {
        // The base class prepares the drive, so it has to run before start(), whose final status
        // is not checked here but in the first test.
        dvrindextest::DriveTest::SetUp();
        start();
    }
    void TearDown() override {
        // The manager was built on *admin, so it goes first; the drive is torn down after both.
        manager.reset();
        admin.reset();
        dvrindextest::DriveTest::TearDown();
    }
    // A fresh start-up of the manager over the same drive and module; the final status.
    int start() {
        // The old manager must be gone before the next line destroys the admin it was built on.
        manager.reset();
        admin.reset(new DvrInfFileAdmin());
        manager.reset(new DvrRecordingsManager(dvr, *admin));
        EXPECT_TRUE(manager->initialise());
        int status = manager->initialiseDiskDrives();
        // Each call does one step of the validation. The limit of 1000 turns a validation that
        // never ends into a returned STATUS_VALIDATING, which fails a test instead of hanging it.
        for (int steps = 0; status == DvrRecordingsManager::STATUS_VALIDATING && steps < 1000; ++steps) status = manager->validateDisks(false);
        return status;
    }
    // Records from source 1. A timeslip of 0 makes an ordinary recording, any other value used
    // here a time-shift one. The info lives only until this returns, while events stays for later
    // callbacks. The result is 0 when the start is refused.
    int record(unsigned second, unsigned timeslip = 0) {
        DvrRecordingInfo info = infoAt(second);
        return manager->recordStart(1, &info, collect, &events, timeslip, true);
    }
    std::string nameOf(int id) {
        // Zeroed first, so the result is a proper string even if the manager writes nothing.
        char name[84] = {0};
        manager->getUniqueNameForRecordingId(id, name);
        return name;
    }

    // Declared before the admin and the manager, so it outlives them, and kept across start(): its
    // recordings play the part of the module's own files.
    FakeDvrIF dvr;
    std::unique_ptr<DvrInfFileAdmin> admin;
    std::unique_ptr<DvrRecordingsManager> manager;
    std::vector<Event> events;
};

TEST_F(DvrRecordingsManagerTest, AFormattedDriveComesUpReadyAndTheModuleIsToldItsFolder) {
    EXPECT_EQ(DvrRecordingsManager::STATUS_READY, manager->getDvrModuleStatus());
    // The module's recordings go to partition b, while the index and the other files checked here
    // lie on a.
    EXPECT_EQ("0,b:/DVR/RECS", dvr.initFolder);
    EXPECT_TRUE(exists("0,a:/DVR/README.TXT"));
    EXPECT_TRUE(exists("0,a:/DVR/STORAGE/BOOKBKUP"));
}

TEST_F(DvrRecordingsManagerTest, NamesCountUpWithinOneSecondAndTheTableStaysSortedByName) {
    int first = record(5);
    int second = record(5);
    int shift = record(5, 600);
    int earlier = record(4);
    ASSERT_NE(0, first);
    // The first id handed out is 2; 0 is kept for "no recording".
    EXPECT_EQ(2, first);
    // The name is the date as stored plus a two-digit counter: 2014, 02, 14, 20, 30, 05, then 01.
    // The month counts from 0, so March is written 02.
    EXPECT_EQ("2014021420300501", nameOf(first));
    EXPECT_EQ("2014021420300502", nameOf(second));
    EXPECT_EQ("T2014021420300503", nameOf(shift));  // counted among all names, then marked
    EXPECT_EQ(1, dvr.lastSource);
    ASSERT_EQ(1u, dvr.lastParams.count);
    EXPECT_EQ(DvrStreamTypes::MPEG2_VIDEO, dvr.lastParams.entries[0].streamType);

    // The walk starts from id 0, feeds each id back in to get the next one, and ends with false
    // and an id of 0.
    std::vector<int> order;
    DvrRecordingInfo info;
    DOREVO_RecordParams params;
    DvrRecordingStats stats;
    int id = 0;
    while (manager->recordingQueryNext(id, id, info, params, stats)) order.push_back(id);
    // The one made last comes first because its name, ending in 0401, is the lowest; the
    // time-shift name comes last because "T" sorts after the digits.
    EXPECT_EQ((std::vector<int>{earlier, first, second, shift}), order);
    EXPECT_EQ(0, id);
    int ordinary = 0, timeshift = 0;
    EXPECT_EQ(4, manager->recordingQueryTotal(&ordinary, &timeshift));
    EXPECT_EQ(3, ordinary);
    EXPECT_EQ(1, timeshift);
    EXPECT_EQ(first, manager->getRecordingIdForUniqueName("2014021420300501"));
}

TEST_F(DvrRecordingsManagerTest, ARunningRecordingCannotBeErasedAndAnErasedOneGoesWithItsFiles) {
    int a = record(1);
    int b = record(2);
    // Only a is stopped and erased; b keeps recording, so the walk at the end still has an entry
    // to find.
    EXPECT_FALSE(manager->recordingErase(a));
    ASSERT_TRUE(manager->recordStop(a));
    EXPECT_FALSE(manager->recordStop(a));  // no longer recording
    ASSERT_TRUE(manager->recordingErase(a));
    // The module is told to delete exactly this one, and the backup of its index record goes as
    // well.
    EXPECT_EQ((std::vector<std::string>{"2014021420300101"}), dvr.deleted);
    EXPECT_FALSE(exists(DvrInfFileAdmin::backupPath(0, "2014021420300101", "INF").c_str()));

    // Walking on from the erased id starts again from the first.
    DvrRecordingInfo info;
    DOREVO_RecordParams params;
    DvrRecordingStats stats;
    int id = 0;
    // The id a is no longer in the table, so it cannot serve as a place to go on from.
    ASSERT_TRUE(manager->recordingQueryNext(a, id, info, params, stats));
    EXPECT_EQ(b, id);
}

// A drive that keeps the files: the erase fails and the recording stays, record and all; once
// the drive lets them go, the same erase succeeds.
TEST_F(DvrRecordingsManagerTest, AnEraseTheDriveRefusesKeepsTheRecording) {
    int a = record(1);
    ASSERT_TRUE(manager->recordStop(a));
    dvr.refuseDelete = true;
    EXPECT_FALSE(manager->recordingErase(a));
    // A refused delete must leave both sides as they were, the entry in the table and its backup
    // file, or the recording could not be erased later.
    EXPECT_EQ("2014021420300101", nameOf(a)) << "still known";
    EXPECT_TRUE(exists(DvrInfFileAdmin::backupPath(0, "2014021420300101", "INF").c_str())) << "its record kept";
    int ordinary = 0;
    // Either count may be left out by passing null.
    EXPECT_EQ(1, manager->recordingQueryTotal(&ordinary, nullptr));
    dvr.refuseDelete = false;
    EXPECT_TRUE(manager->recordingErase(a));
    EXPECT_EQ(0, manager->recordingQueryTotal(&ordinary, nullptr));
    EXPECT_FALSE(exists(DvrInfFileAdmin::backupPath(0, "2014021420300101", "INF").c_str()));
}

TEST_F(DvrRecordingsManagerTest, StoppingThePlaybackOfARunningRecordingKeepsItRecording) {
    int id = record(1);
    DOREVO_RecordParams params{};
    // The recording is still running here, so playback and recording share the one id.
    ASSERT_TRUE(manager->playbackStart(id, &params, collect, &events, 1000, 0, false));
    int time = 0, position = 0;
    ASSERT_TRUE(manager->playbackGetTime(id, time, position));
    EXPECT_EQ(12, time);
    EXPECT_EQ(34, position);
    ASSERT_TRUE(manager->playbackStop(id));
    // A second stop is refused, and so is asking for the time once playback is over, yet
    // recordStop below succeeds, which shows that the recording itself was left running.
    EXPECT_FALSE(manager->playbackStop(id));
    EXPECT_FALSE(manager->playbackGetTime(id, time, position));
    EXPECT_TRUE(manager->recordStop(id));

    // A finished recording plays on a handle of its own, at the asked speed.
    ASSERT_TRUE(manager->playbackStart(id, &params, collect, &events, 4000, 0, false));
    EXPECT_EQ(4000, dvr.speed);
    // Playback blocks an erase just as recording does; it succeeds once playback has stopped.
    EXPECT_FALSE(manager->recordingErase(id));
    ASSERT_TRUE(manager->playbackStop(id));
    EXPECT_TRUE(manager->recordingErase(id));
}

TEST_F(DvrRecordingsManagerTest, TheModulesEventsReachTheStartersCallBacks) {
    int id = record(1, 300);
    // Plays the module's part: lastUserData is the value the manager handed over when the
    // recording started, and the wrapper finds the recording from it.
    DvrRecordingsManager::recordCallback_wrap(nullptr, DOREVO_RECORD_STARTED, dvr.lastUserData, DOREVO_MODE_RECORDING);
    // The user data is an id carried in a pointer. No recording has id + 50, so the event is
    // dropped and only one arrives below.
    DvrRecordingsManager::recordCallback_wrap(nullptr, 5, reinterpret_cast<void*>(static_cast<intptr_t>(id + 50)), 1);  // unknown
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(id, events[0].id);
    EXPECT_EQ(0, events[0].event);
    // The wrapper is given no timeslip, so the 300 must come from what the manager kept at
    // recordStart.
    EXPECT_EQ(300u, events[0].timeslip);
    EXPECT_EQ(1u, events[0].mode);
}

TEST_F(DvrRecordingsManagerTest, ARefusedStartLeavesNoSlotAndNoEntry) {
    dvr.refuseStart = true;
    // A failed start has to undo everything: no reference counted and no backup file left on the
    // drive.
    EXPECT_EQ(0, record(1));
    EXPECT_EQ(0, manager->countRecordingReferences());
    EXPECT_FALSE(exists(DvrInfFileAdmin::backupPath(0, "2014021420300101", "INF").c_str()));
    dvr.refuseStart = false;
    EXPECT_NE(0, record(1));
    // The retry gets 01 again, so the refused start did not use up a number. Looking the name up
    // and back also proves that the entry is in the table.
    EXPECT_EQ("2014021420300101", nameOf(manager->getRecordingIdForUniqueName("2014021420300101")));
}

TEST_F(DvrRecordingsManagerTest, AssociatedDataIsKeptUpTo15360Bytes) {
    int id = record(1);
    std::vector<unsigned char> data(20000, 0x5A);
    // Data beyond the limit is cut off without an error: 20000 bytes are accepted and 15360 kept.
    ASSERT_TRUE(manager->setAssociatedData(id, data.data(), static_cast<unsigned>(data.size())));
    std::vector<unsigned char> buffer(20000, 0);
    EXPECT_EQ(15360u, manager->getAssociatedData(id, buffer.data(), static_cast<unsigned>(buffer.size())));
    // Index 15359 is the last byte copied; 15360 still holds the buffer's own 0, so nothing was
    // written past the kept length.
    EXPECT_EQ(0x5A, buffer[15359]);
    EXPECT_EQ(0, buffer[15360]);
    EXPECT_EQ(0u, manager->getAssociatedData(id + 99, buffer.data(), 10));
}

TEST_F(DvrRecordingsManagerTest, AFreshStartUpListsTheRecordingsMadeBefore) {
    int a = record(1);
    int b = record(2);
    manager->recordStop(a);
    manager->recordStop(b);
    // The new name is given after the recording has stopped, so it reaches the next start-up only
    // if the change itself is written to the drive.
    ASSERT_TRUE(manager->changeRecordingEventName(b, "Renamed"));
    ASSERT_EQ(DvrRecordingsManager::STATUS_READY, start());
    ASSERT_EQ(2, manager->countRecordingReferences());
    DvrRecordingInfo info;
    DOREVO_RecordParams params;
    DvrRecordingStats stats;
    int id = 0;
    ASSERT_TRUE(manager->recordingQueryNext(0, id, info, params, stats));
    // The table is rebuilt in name order, so the recording of second 1 gets the first id again and
    // the renamed one follows it.
    EXPECT_EQ(2, id);  // ids are handed out afresh
    ASSERT_TRUE(manager->recordingQueryNext(id, id, info, params, stats));
    EXPECT_STREQ("Renamed", info.eventName);
    EXPECT_EQ(60, stats.durationSecs);
}

TEST_F(DvrRecordingsManagerTest, ValidationDropsOnlyWhatTheModulesListingLacks) {
    int a = record(1);
    int b = record(2);
    manager->recordStop(a);
    manager->recordStop(b);
    {
        // The manager from SetUp is still alive at this point, so the fake's list is changed under
        // its mutex. The inner block releases it before start() calls into the fake.
        std::lock_guard<std::mutex> lock(dvr.mutex);
        dvr.recordings.erase("2014021420300201");       // its files went
        dvr.recordings["2099000000000001"] = {5, 5};   // no entry names it
    }
    dvr.failInfo = true;  // the module cannot describe any recording this time
    ASSERT_EQ(DvrRecordingsManager::STATUS_READY, start());
    // Only the listing decides: the first recording stays although its details cannot be read, the
    // second goes because the listing lacks it.
    EXPECT_EQ(1, manager->countRecordingReferences());
    EXPECT_NE(0, manager->getRecordingIdForUniqueName("2014021420300101"));
    EXPECT_EQ(0, manager->getRecordingIdForUniqueName("2014021420300201"));
    // A recording the module holds but no entry names is deleted from the module, not taken into
    // the table.
    EXPECT_EQ((std::vector<std::string>{"2099000000000001"}), dvr.deleted);
    EXPECT_FALSE(exists(DvrInfFileAdmin::backupPath(0, "2014021420300201", "INF").c_str()));
}

TEST_F(DvrRecordingsManagerTest, AStrayFileInTheIndexFolderGoesAtValidation) {
    ZAZ_FsHandle h = nullptr;
    // Truncating mode creates the file when it does not exist. The handle is closed at once, since
    // only the name matters for this test.
    ASSERT_EQ(ZAZ_FS_OK, ZAZ_FsOpenFile("0,a:/DVR/RECSINFO/notes.txt", ZAZ_FS_OPEN_TRUNCATE, &h));
    ZAZ_FsCloseFile(h);
    ASSERT_EQ(ZAZ_FS_OK, ZAZ_FsOpenFile("0,a:/DVR/RECSINFO/vlqcache.DIR", ZAZ_FS_OPEN_TRUNCATE, &h));
    ZAZ_FsCloseFile(h);
    ASSERT_EQ(DvrRecordingsManager::STATUS_READY, start());
    EXPECT_FALSE(exists("0,a:/DVR/RECSINFO/notes.txt"));
    // Validation does not remove everything that is no recording's file: this name is spared, as
    // is RECS.INF.
    EXPECT_TRUE(exists("0,a:/DVR/RECSINFO/vlqcache.DIR"));
    EXPECT_TRUE(exists("0,a:/DVR/RECSINFO/RECS.INF"));
}

TEST_F(DvrRecordingsManagerTest, ADisabledModuleReportsFourAndEstimatesAreRoundedUp) {
    // Set after the fixture's own manager came up, so it affects only the second one, which has
    // its own admin.
    dvr.initAnswer = 2;
    DvrInfFileAdmin other;
    DvrRecordingsManager disabled(dvr, other);
    // Being disabled is not a failure of initialise(); it shows in the status, and the drives are
    // then reported as not available.
    EXPECT_TRUE(disabled.initialise());
    EXPECT_EQ(DvrRecordingsManager::STATUS_DISABLED, disabled.getDvrModuleStatus());
    EXPECT_EQ(DvrRecordingsManager::STATUS_NOT_AVAILABLE, disabled.initialiseDiskDrives());
    EXPECT_EQ(0u, DvrRecordingsManager::convertRecordingSecsToMb(0));
    EXPECT_EQ(1u, DvrRecordingsManager::convertRecordingSecsToMb(1));
    // An hour gives 2050 MB, about 0.57 MB a second, so a single second is rounded up to 1 while 0
    // stays 0.
    EXPECT_EQ(2050u, DvrRecordingsManager::convertRecordingSecsToMb(3600));
}

TEST_F(DvrRecordingsManagerTest, TheUsbSpeedIsMeasuredOnceAndThenReadFromItsFile) {
    EXPECT_EQ(0, manager->getUSBSpeed(0));  // no test until someone asks for one
    // The trace goes to standard output, so the capture has to start before the call and be read
    // after it.
    testing::internal::CaptureStdout();
    manager->diskAdmin().checkUSBSpeed(0);
    std::string traced = testing::internal::GetCapturedStdout();
    EXPECT_EQ(1, dvr.speedTests);
    EXPECT_NE(std::string::npos, traced.find("dvr: Doing USB Speed test\n")) << traced;
    EXPECT_NE(std::string::npos, traced.find("dvr: USB Speed is get as [800]\n")) << traced;
    EXPECT_EQ(800, manager->getUSBSpeed(0));
    // The measurement belongs to one drive; drive 1 was not tested and still answers 0.
    EXPECT_EQ(0, manager->getUSBSpeed(1));
    // The speed file: the value in four little-endian bytes; a value found there is taken as it is.
    std::string file = platformPath("0,a:/DVR/SPEED");
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // 800 is 0x320, stored lowest byte first as 20 03 00 00. The length of 4 is given because the
    // text would otherwise end at the first zero byte.
    EXPECT_EQ(std::string("\x20\x03\0\0", 4), bytes);
    // F0 0A is 0x0AF0, or 2800, a value the fake did not measure, so reading it back proves that
    // it came from the file. The temporary stream closes at the end of the statement, before the
    // check reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write("\xf0\x0a\0\0", 4);
    testing::internal::CaptureStdout();
    manager->diskAdmin().checkUSBSpeed(0);
    traced = testing::internal::GetCapturedStdout();
    // Still one test in all: the speed file took the place of a second measurement.
    EXPECT_EQ(1, dvr.speedTests);
    EXPECT_EQ(std::string::npos, traced.find("Doing USB Speed test")) << traced;
    EXPECT_NE(std::string::npos, traced.find("dvr: USB Speed is get as [2800]\n")) << traced;
    EXPECT_EQ(2800, manager->getUSBSpeed(0));
}

TEST_F(DvrRecordingsManagerTest, MakingTheFoldersIsTracedAndRewritesTheReadMe) {
    std::string readme = platformPath("0,a:/DVR/README.TXT");
    std::ofstream(readme, std::ios::trunc) << "something much longer than the read-me text, which the folders' making truncates again";
    testing::internal::CaptureStdout();
    // The folders already exist from the start-up, and making them again still succeeds.
    EXPECT_TRUE(manager->diskAdmin().createQuoltDvrDirectories(0));
    std::string traced = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, traced.find(" err> dvr: createQuoltDvrDirectories...............\n")) << traced;
    std::ifstream in(readme, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Comparing the whole file, not just its beginning, would show any leftover of the earlier
    // text.
    EXPECT_EQ(std::string(DvrDiskAdmin::README_TEXT), text);
    EXPECT_EQ(95u, text.size());
}

// Derives from the porting root fixture directly, so no drive is prepared and no manager started
// before the test.
class DvrRecordingsManagerNoDriveTest : public PortingRootTest {};

TEST_F(DvrRecordingsManagerNoDriveTest, WithoutADriveTheStatusIsNotAvailableRatherThanInitialising) {
    // The configuration is a single shared instance, so it is dropped before the number of drives
    // changes and built anew with none.
    DvrDriveConfiguration::deleteInstance();
    setFixedDrives(0);
    FakeDvrIF dvr;
    DvrInfFileAdmin admin;
    DvrRecordingsManager manager(dvr, admin);
    ASSERT_TRUE(manager.initialise());
    EXPECT_EQ(DvrRecordingsManager::STATUS_NOT_AVAILABLE, manager.initialiseDiskDrives());
    EXPECT_EQ(DvrRecordingsManager::STATUS_NOT_AVAILABLE, manager.getDvrModuleStatus());
    EXPECT_EQ(DvrRecordingsManager::STATUS_NOT_AVAILABLE, manager.initialiseDiskDrives());  // asked again: no longer stuck
    // Dropped again so that a later test in the same process does not inherit a configuration
    // without drives.
    DvrDriveConfiguration::deleteInstance();
}

}  // namespace dvrrecordingsmanagertest
