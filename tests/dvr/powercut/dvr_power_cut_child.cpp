// The child of the power-cut test: on the fixed disk of the root folder that QUOLT_ROOT names
// (plugged in by the test), it starts the recordings manager over a stand-in DVR module and
// makes, stops, annotates, renames, erases, converts (retrospective) and crops recordings, while
// the porting layer's file calls end the process with SIGKILL at the n-th write, deletion or
// rename. What it has committed goes to the journal file as it goes.
//   dvr_power_cut_child <n> <journal>
// Exit status 0 when every operation ran before the n-th file change, 2 for bad arguments, 3 when
// the drive did not come up, 4 when an operation failed without a cut.
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrRecordingsManager.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/support/FixedDriveProfile.h"
#include "tests/dvr/DvrRecordingSamples.h"
#include "tests/dvr/FakeDvrIF.h"
#include "tests/dvr/powercut/PowerCutJournal.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using dvrpowercut::Journal;

// The stand-in module, whose recordings the journal keeps: the module's own files outlive the cut.
class JournalledDvrIF : public dvrfake::FakeDvrIF {
public:
    JournalledDvrIF(Journal& journal, const std::string& path) : m_journal(journal), m_path(path) {}
    DOREVO_RecordingHandle recordStart(DOREVO_RecordingDescriptor d, ZAZ_DeviceSource source, const DOREVO_RecordParams* params,
                                       DOREVO_RecordCallback callback, void* userData, unsigned timeslip, int flag) override {
        m_journal.moduleRecordings.insert(d.name);
        m_journal.save(m_path);
        return FakeDvrIF::recordStart(d, source, params, callback, userData, timeslip, flag);
    }
    bool deleteRecording(DOREVO_RecordingDescriptor d) override {
        bool deleted = FakeDvrIF::deleteRecording(d);
        m_journal.moduleRecordings.erase(d.name);
        m_journal.save(m_path);
        return deleted;
    }

private:
    Journal& m_journal;
    std::string m_path;
};


// Runs the operations, noting each commitment before and after it; true when all of them ran.
bool operate(DvrRecordingsManager& m, Journal& journal, const std::string& path) {
    auto name = [&](int id) {
        char text[84] = {0};
        m.getUniqueNameForRecordingId(id, text);
        return std::string(text);
    };
    auto note = [&] { journal.save(path); };
    DvrRecordingInfo a = dvrindextest::infoAt(1);
    int idA = m.recordStart(0, &a, nullptr, nullptr, 0, true);
    if (idA == 0) return false;
    journal.recordings[name(idA)].events = {"Old Houses"};
    note();
    m.recordStop(idA);
    DvrRecordingInfo b = dvrindextest::infoAt(2);
    int idB = m.recordStart(0, &b, nullptr, nullptr, 0, true);
    if (idB == 0) return false;
    journal.recordings[name(idB)].events = {"Old Houses"};
    note();
    m.recordStop(idB);
    const std::string data("\x01\x02\x03", 3);
    journal.recordings[name(idA)].datas = {"", data};
    note();
    if (!m.setAssociatedData(idA, reinterpret_cast<const unsigned char*>(data.data()), 3)) return false;
    journal.recordings[name(idA)].datas = {data};
    journal.recordings[name(idB)].events = {"Old Houses", "Renamed"};
    note();
    if (!m.changeRecordingEventName(idB, "Renamed")) return false;
    journal.recordings[name(idB)].events = {"Renamed"};
    std::string erased = name(idA);
    journal.recordings[erased].events.insert("(erased)");
    note();
    if (!m.recordingErase(idA)) return false;
    journal.recordings.erase(erased);
    note();
    // A time-shift recording kept for an event, then cropped to the event's start.
    DvrRecordingInfo c = dvrindextest::infoAt(3);
    int idC = m.recordStart(0, &c, nullptr, nullptr, 600, true);
    if (idC == 0) return false;
    DateTime now(2014, 2, 14, 20, 40, 0);
    journal.recordings[name(idC)].events = {"(time-shift)", "Retro"};
    note();
    if (!m.retrospectiveRecording(idC, now, DateTime(now.cTime32() + 100), DateTime(now.cTime32() + 1900), "Retro", "desc")) return false;
    journal.recordings[name(idC)].events = {"Retro"};
    note();
    if (!m.retrospectiveRecordingCrop(idC)) return false;
    m.recordStop(idC);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    int cut = std::atoi(argv[1]);
    std::string path = argv[2];
    if (!testsupport::startOnOneFixedDrive()) return 3;
    Journal journal;
    journal.save(path);
    JournalledDvrIF dvr(journal, path);
    DvrInfFileAdmin admin;
    DvrRecordingsManager manager(dvr, admin);
    if (!manager.initialise()) return 3;
    int status = manager.initialiseDiskDrives();
    for (int steps = 0; status == DvrRecordingsManager::STATUS_VALIDATING && steps < 1000; ++steps) status = manager.validateDisks(false);
    if (status != DvrRecordingsManager::STATUS_READY) return 3;
    zaz_fs_set_cut_kills(true);
    zaz_fs_set_cut_countdown(cut);
    bool finished = operate(manager, journal, path);
    zaz_fs_set_cut_countdown(-1);
    // Out at once: no destructor writes anything after the last operation.
    std::_Exit(finished ? 0 : 4);
}
