// The child of the DVR module's power-cut test: on the fixed disk of the root folder that
// QUOLT_ROOT names (plugged in and given its RECS folder by the test), it records the DVR test
// stream twice with the DVR module: "crop" whole and stopped, "kept" as a time-shift of half of
// it. Then, while the porting layer's file calls end the process with SIGKILL at the n-th write,
// deletion or rename, it keeps "kept" as a recording, records the rest and stops it, crops five
// seconds off "crop" and three off "kept".
//   dvr_module_cut_child <n> <stream file>
// Exit status 0 when every step ran before the n-th file change, 2 for bad arguments, 3 when the
// drive or the module did not come up, 4 when a step failed without a cut.
#include "platform/chip/ChunkedFileRecord.h"
#include "platform/chip/Demux.h"
#include "platform/chip/NavigationIndex.h"
#include "porting/media/dorevo.h"
#include "porting/media/dorevo_private.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/porting/media/dvr/DvrRecordingDescriptor.h"
#include "tests/support/FixedDriveProfile.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

DOREVO_RecordParams serviceParams() {
    DOREVO_RecordParams params;
    std::memset(&params, 0, sizeof params);
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_MPEG2_VIDEO, 0x100};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_MPEG_AUDIO, 0x101};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_PCR, 0x100};
    return params;
}

// Feeds packets [from, to) into parser band 0 and waits until the recording's index reaches the
// time (the record has written what it was fed).
bool feed(const char* name, const Bytes& packets, size_t from, size_t to, uint32_t ms) {
    for (size_t at = from; at < to; at += 256) {
        unsigned n = static_cast<unsigned>(std::min<size_t>(256, to - at));
        Demux::instance().parserBand(0)->deliverPackets(packets.data() + at * 188, n);
    }
    char spec[300], path[ZAZ_FS_PATH_SIZE] = {0};
    std::snprintf(spec, sizeof spec, "0,b:/RECS/%s.rec.nav", name);
    ZAZ_FsFilespecToPlatformPath(spec, path);
    for (int i = 0; i < 12000; ++i) {
        NavigationIndex index(path);
        if (!index.empty() && index.entries().back().timeMs >= ms) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void noEvent(void*, int, void*, int) {}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const int cut = std::atoi(argv[1]);
    std::ifstream in(argv[2], std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < file.size() && file[start] != 0x47) ++start;
    Bytes packets(file.begin() + static_cast<std::ptrdiff_t>(start), file.end());
    const size_t count = packets.size() / 188;
    if (count == 0) return 2;
    if (!testsupport::startOnOneFixedDrive()) return 3;
    ChunkedFileRecord::setDefaultChunkBytes(752 * 100);
    dorevo_set_mac_text("00:1a:2b:3c:4d:5e");
    if (!DOREVO_Init("0,b:/RECS")) return 3;

    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle crop = DOREVO_RecordStart(dvrtest::descriptor("crop"), 0, &params, noEvent, nullptr, 0, 1);
    if (crop == nullptr || !feed("crop", packets, 0, count, 19000) || !DOREVO_RecordStop(crop)) return 3;
    DOREVO_RecordingHandle kept = DOREVO_RecordStart(dvrtest::descriptor("kept"), 0, &params, noEvent, nullptr, 30, 1);
    if (kept == nullptr || !feed("kept", packets, 0, count / 2, 9000)) return 3;

    zaz_fs_set_cut_kills(true);
    zaz_fs_set_cut_countdown(cut);
    bool ok = DOREVO_SwitchTimeslipToLinear(kept) == 1 && feed("kept", packets, count / 2, count, 19000) && DOREVO_RecordStop(kept) &&
              DOREVO_CropLinearRecording(dvrtest::descriptor("crop"), 5, 0) == 1 && DOREVO_CropLinearRecording(dvrtest::descriptor("kept"), 3, 0) == 1;
    zaz_fs_set_cut_countdown(-1);
    // Out at once: no destructor writes anything after the last step.
    std::_Exit(ok ? 0 : 4);
}
