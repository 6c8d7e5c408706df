// Power cuts: recordings are made, annotated, renamed, converted (retrospective, crop) and erased
// while the file calls of the porting layer stop at the n-th write, deletion or rename (the write
// at the cut torn in half), for every n in turn; a fresh start-up then lists every recording
// committed before the cut with its last committed data.
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrRecordingsManager.h"
#include "dvr/DvrStreamTypes.h"
#include "tests/dvr/DvrIndexTestSupport.h"
#include "tests/dvr/FakeDvrIF.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace dvrpowercuttest {

struct Committed {
    std::set<std::string> events;  // the last committed name, and the next while it was being written
    std::string data;
    std::set<std::string> datas;
};

using dvrindextest::infoAt;

class DvrPowerCutTest : public dvrindextest::DriveTest {
protected:
    void TearDown() override {
        zaz_fs_set_cut_countdown(-1);
        dvrindextest::DriveTest::TearDown();
    }
    static void clearIndexFolder() {
        std::string folder = platformPath("0,a:/DVR/RECSINFO");
        std::string command = "rm -rf '" + folder + "'/*";
        ASSERT_EQ(0, system(command.c_str()));
    }
    static int startUp(DvrRecordingsManager& manager) {
        EXPECT_TRUE(manager.initialise());
        int status = manager.initialiseDiskDrives();
        for (int steps = 0; status == DvrRecordingsManager::STATUS_VALIDATING && steps < 1000; ++steps) status = manager.validateDisks(false);
        return status;
    }
    static std::string dataOf(const unsigned char* bytes, unsigned n) { return std::string(reinterpret_cast<const char*>(bytes), n); }

    // Runs the operations until the cut; true when all of them ran.
    static bool operate(DvrRecordingsManager& m, std::map<std::string, Committed>& journal) {
        auto name = [&](int id) {
            char text[84] = {0};
            m.getUniqueNameForRecordingId(id, text);
            return std::string(text);
        };
        DvrRecordingInfo a = infoAt(1);
        int idA = m.recordStart(0, &a, nullptr, nullptr, 0, true);
        if (idA == 0) return false;
        journal[name(idA)].events = {"Old Houses"};
        m.recordStop(idA);
        DvrRecordingInfo b = infoAt(2);
        int idB = m.recordStart(0, &b, nullptr, nullptr, 0, true);
        if (idB == 0) return false;
        journal[name(idB)].events = {"Old Houses"};
        m.recordStop(idB);
        const unsigned char data[] = {1, 2, 3};
        journal[name(idA)].datas = {"", dataOf(data, 3)};
        if (!m.setAssociatedData(idA, data, 3)) return false;
        journal[name(idA)].datas = {dataOf(data, 3)};
        journal[name(idB)].events = {"Old Houses", "Renamed"};
        if (!m.changeRecordingEventName(idB, "Renamed")) return false;
        journal[name(idB)].events = {"Renamed"};
        std::string erased = name(idA);
        journal[erased].events.insert("(erased)");
        if (!m.recordingErase(idA)) return false;
        journal.erase(erased);
        DvrRecordingInfo c = infoAt(3);
        int idC = m.recordStart(0, &c, nullptr, nullptr, 600, true);
        if (idC == 0) return false;
        DateTime now(2014, 2, 14, 20, 40, 0);
        journal[name(idC)].events = {"(time-shift)", "Retro"};
        if (!m.retrospectiveRecording(idC, now, DateTime(now.cTime32() + 100), DateTime(now.cTime32() + 1900), "Retro", "desc")) return false;
        journal[name(idC)].events = {"Retro"};
        if (!m.retrospectiveRecordingCrop(idC)) return false;
        m.recordStop(idC);
        return true;
    }
};

TEST_F(DvrPowerCutTest, AFreshStartUpListsEveryCommittedRecordingWithItsLastCommittedData) {
    bool finished = false;
    for (int cut = 0; cut < 200 && !finished; ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " file changes");
        clearIndexFolder();
        dvrfake::FakeDvrIF dvr;
        std::map<std::string, Committed> journal;
        {
            DvrInfFileAdmin admin;
            DvrRecordingsManager manager(dvr, admin);
            ASSERT_EQ(DvrRecordingsManager::STATUS_READY, startUp(manager));
            zaz_fs_set_cut_countdown(cut);
            finished = operate(manager, journal);
            zaz_fs_set_cut_countdown(-1);
        }
        // The module's own files survive the cut: the fresh start-up's module lists them.
        DvrInfFileAdmin admin;
        DvrRecordingsManager manager(dvr, admin);
        ASSERT_EQ(DvrRecordingsManager::STATUS_READY, startUp(manager));
        for (const auto& entry : journal) {
            if (entry.second.events.count("(time-shift)") != 0) continue;  // time-shift entries go at start-up
            int id = manager.getRecordingIdForUniqueName(entry.first.c_str());
            bool mayBeGone = entry.second.events.count("(erased)") != 0;
            if (id == 0) {
                EXPECT_TRUE(mayBeGone) << entry.first << " is missing";
                continue;
            }
            DvrRecordingInfo info;
            DOREVO_RecordParams params;
            DvrRecordingStats stats;
            ASSERT_TRUE(manager.recordingQuery(id, info, params, stats)) << entry.first;
            if (entry.second.events.count(info.eventName) == 0) {
                ADD_FAILURE() << entry.first << " holds \"" << info.eventName << "\"";
            }
            if (!entry.second.datas.empty()) {
                unsigned char buffer[16] = {0};
                unsigned n = manager.getAssociatedData(id, buffer, sizeof buffer);
                EXPECT_EQ(1u, entry.second.datas.count(dataOf(buffer, n))) << entry.first;
            }
        }
    }
    EXPECT_TRUE(finished);
}

}  // namespace dvrpowercuttest
