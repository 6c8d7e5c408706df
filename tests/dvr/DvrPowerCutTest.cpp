// Power cuts: a child process makes, annotates, renames, converts (retrospective, crop) and
// erases recordings on the fixed disk while the porting layer's file calls kill it with SIGKILL
// at the n-th write, deletion or rename (the write at the cut torn in half), for every n in turn;
// a fresh start-up then lists every recording the child committed before the cut with its last
// committed data.
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrRecordingsManager.h"
#include "tests/dvr/DvrIndexTestSupport.h"
#include "tests/dvr/FakeDvrIF.h"
#include "tests/dvr/powercut/PowerCutJournal.h"
#include "tests/support/PowerCutChild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>

namespace dvrpowercuttest {

using dvrpowercut::Journal;

class DvrPowerCutTest : public dvrindextest::DriveTest {
protected:
    static void clearIndexFolder() {
        std::string folder = platformPath("0,a:/DVR/RECSINFO");
        std::string command = "rm -rf '" + folder + "'/*";
        ASSERT_EQ(0, system(command.c_str()));
    }
};

TEST_F(DvrPowerCutTest, AFreshStartUpListsEveryCommittedRecordingWithItsLastCommittedData) {
    bool finished = false;
    int cuts = 0;
    for (int cut = 0; cut < 200 && !finished; ++cut) {
        SCOPED_TRACE("killed at file change " + std::to_string(cut));
        clearIndexFolder();
        std::string path = platformPath("0,a:/journal");
        testsupport::runPowerCutChild(QUOLT_DVR_POWER_CUT_CHILD, cut, path, finished, cuts);
        if (HasFatalFailure()) return;
        Journal journal;
        ASSERT_TRUE(journal.load(path));
        // The module's own files outlive the cut: the fresh start-up's module lists them.
        dvrfake::FakeDvrIF dvr;
        for (const std::string& name : journal.moduleRecordings) dvr.recordings[name] = dvrfake::FakeDvrIF::Recording{1000, 60};
        DvrInfFileAdmin admin;
        DvrRecordingsManager manager(dvr, admin);
        ASSERT_TRUE(manager.initialise());
        int up = manager.initialiseDiskDrives();
        for (int steps = 0; up == DvrRecordingsManager::STATUS_VALIDATING && steps < 1000; ++steps) up = manager.validateDisks(false);
        ASSERT_EQ(DvrRecordingsManager::STATUS_READY, up);
        for (const auto& entry : journal.recordings) {
            const dvrpowercut::Committed& committed = entry.second;
            if (committed.events.count("(time-shift)") != 0) continue;  // time-shift entries go at start-up
            int id = manager.getRecordingIdForUniqueName(entry.first.c_str());
            if (id == 0) {
                EXPECT_TRUE(committed.events.count("(erased)") != 0) << entry.first << " is missing";
                continue;
            }
            DvrRecordingInfo info;
            DOREVO_RecordParams params;
            DvrRecordingStats stats;
            ASSERT_TRUE(manager.recordingQuery(id, info, params, stats)) << entry.first;
            EXPECT_EQ(1u, committed.events.count(info.eventName)) << entry.first << " holds \"" << info.eventName << "\"";
            if (!committed.datas.empty()) {
                unsigned char buffer[16] = {0};
                unsigned n = manager.getAssociatedData(id, buffer, sizeof buffer);
                EXPECT_EQ(1u, committed.datas.count(std::string(reinterpret_cast<const char*>(buffer), n))) << entry.first;
            }
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(cuts, 10);
}

}  // namespace dvrpowercuttest
