// The recordings index at a drive's start-up: the whole stepwise build of an index of 500
// recordings (the rebuild from the 500 entry backups, then the reading and CRC check of every
// block) beside plain reads of the same 500 backups through the same file calls, in the same run,
// on the simulated fixed disk. Figure: recordings per second.
#include "bench/DvrBenchDrive.h"
#include "dvr/DvrDriveConfiguration.h"
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrStreamTypes.h"
#include "porting/system/zaz_filesystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const int kRecordings = 500;

// The drive with an index of kRecordings entries and their backups, made once.
class Drive {
public:
    Drive() {
        m_ready = m_drive.ready();
        DvrInfFileAdmin admin;
        m_ready = m_ready && admin.initInfForDrive(0, "0,a:/DVR/RECSINFO/RECS.INF");
        DvrRecordingInfo info(2014, 2, 14, 20, 30, 5);
        info.setEventName("Old Houses");
        info.setServiceName("Quolt One");
        info.streamCount = 3;
        info.streams[0].type = DvrStreamTypes::PCR;
        info.streams[1].type = DvrStreamTypes::MPEG2_VIDEO;
        info.streams[2].type = DvrStreamTypes::MPEG_AUDIO;
        for (int i = 0; i < kRecordings && m_ready; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "20140214%06d01", i);
            int id = 0;
            m_ready = admin.newRecording(0, &info, name, id) != 0;
            m_names.push_back(name);
        }
        admin.closeInfForDrive(0);
    }
    bool ready() const { return m_ready; }
    const std::vector<std::string>& names() const { return m_names; }

private:
    DvrBenchDrive m_drive;
    bool m_ready = false;
    std::vector<std::string> m_names;
};

Drive& drive() {
    static Drive d;
    return d;
}

void BM_IndexBuildAndValidation(benchmark::State& state) {
    if (!drive().ready()) return state.SkipWithError("the simulated drive could not be prepared");
    for (auto _ : state) {
        DvrInfFileAdmin admin;
        ArrayOfDvrRecordingRef refs;
        admin.initInfForDrive(0, "0,a:/DVR/RECSINFO/RECS.INF");
        int result = admin.buildRecordingIndex(0, refs, true, true);
        while (result == 1) result = admin.buildRecordingIndex(0, refs, false, true);
        admin.closeInfForDrive(0);
        if (result != 2 || refs.size() != static_cast<unsigned>(kRecordings)) return state.SkipWithError("the index lost recordings");
    }
    state.SetItemsProcessed(state.iterations() * kRecordings);
}

void BM_PlainBackupReads(benchmark::State& state) {
    if (!drive().ready()) return state.SkipWithError("the simulated drive could not be prepared");
    std::vector<unsigned char> buffer(DvrInfFileAdmin::RECORD_SIZE);
    for (auto _ : state) {
        for (const std::string& name : drive().names()) {
            ZAZ_FsHandle h = nullptr;
            if (ZAZ_FsOpenFile(DvrInfFileAdmin::backupPath(0, name.c_str(), "INF").c_str(), ZAZ_FS_OPEN_READ, &h) != ZAZ_FS_OK) {
                return state.SkipWithError("a backup is missing");
            }
            uint32_t count = 0;
            ZAZ_FsRead(h, buffer.data(), static_cast<uint32_t>(buffer.size()), &count);
            ZAZ_FsCloseFile(h);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecordings);
}

}  // namespace

BENCHMARK(BM_IndexBuildAndValidation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBackupReads)->Unit(benchmark::kMillisecond);
