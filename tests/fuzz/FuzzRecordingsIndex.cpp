// The recordings index target: the input as the index file "RECS.INF" of a drive, its 32768-byte
// blocks read as the DVR reads them at start-up and on every look-up. A backup is taken into the
// index only when its CRC holds, so the first byte's low bit has the target put a good CRC on
// every main record and associated data area (as a backup copied in would have), letting the
// inputs past the check.
#include "tests/fuzz/FuzzTargets.h"

#include "dvr/DvrInfFileAdmin.h"
#include "porting/system/zaz_filesystem.h"
#include "utilities/QuoltCrc.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void putCrc(unsigned char* record) {
    uint32_t crc = uint32_t(Quolt_CalculateCrcValue(0xFFFFFFFFul, record, DvrInfFileAdmin::CRC_OFFSET));
    for (int i = 0; i < 4; ++i) record[DvrInfFileAdmin::CRC_OFFSET + i] = uint8_t(crc >> (24 - 8 * i));
}

}  // namespace

unsigned fuzzRecordingsIndex(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<unsigned char> index(data + 1, data + size);
    if ((data[0] & 1) != 0) {
        for (size_t at = DvrInfFileAdmin::BLOCK_SIZE; at + DvrInfFileAdmin::RECORD_SIZE <= index.size(); at += DvrInfFileAdmin::RECORD_SIZE)
            putCrc(&index[at]);
    }
    static const std::string path = std::string(fuzzRootFolder()) + "/RECS.INF";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(index.data(), 1, index.size(), file);
    std::fclose(file);

    unsigned h = 0;
    zaz_fs_set_initialised(true);
    DvrInfFileAdmin admin;
    if (admin.initInfForDrive(0, path.c_str())) {
        ArrayOfDvrRecordingRef refs;
        h += admin.readRecordingsIndexArray(0, refs, (data[0] & 2) != 0) ? 1 : 0;
        unsigned blocks = unsigned(index.size() / DvrInfFileAdmin::BLOCK_SIZE) + 1;
        for (unsigned block = 0; block <= blocks && block < 64; ++block) {
            DvrRecordingInfo info;
            DOREVO_RecordParams params;
            char name[128] = {0};
            if (admin.getRecordingInfEntry(0, int(block), info, params, name)) {
                h = h * 31 + unsigned(info.eventName[0]) + unsigned(name[0]);
                unsigned char associated[DvrInfFileAdmin::RECORD_SIZE];
                unsigned stored = 0;
                if (admin.fetchUIAssociatedData(0, int(block), int(sizeof associated), associated, stored))
                    for (unsigned i = 0; i < stored && i < sizeof associated; i += 13) h = h * 31 + associated[i];
            }
        }
        admin.closeInfForDrive(0);
    }
    // A backup's main record on its own, as the rebuild takes it.
    if (index.size() >= DvrInfFileAdmin::RECORD_SIZE) {
        DvrRecordingInfo info;
        DOREVO_RecordParams params;
        char name[128] = {0};
        bool crcFailed = false;
        h += DvrInfFileAdmin::decodeMainRecord(index.data(), info, params, name, crcFailed) ? 1 : 0;
    }
    return h;
}
