#include "porting/media/dorevo_info_file.h"

#include "porting/system/zaz_filesystem.h"
#include "utilities/QuoltCrc.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

void put32(uint8_t* p, uint32_t v) {
    for (unsigned i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

uint32_t get16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }

uint32_t get32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

uint32_t crcOf(const uint8_t* bytes) { return static_cast<uint32_t>(Quolt_CalculateCrcValue(0xFFFFFFFFul, bytes + 5, 179)); }

}  // namespace

void dorevo_info_encode(const DorevoInfo& info, uint8_t bytes[DOREVO_INFO_BYTES]) {
    std::memset(bytes, 0xFF, DOREVO_INFO_BYTES);
    bytes[0] = 0x47;
    bytes[5] = 'C';
    bytes[6] = 'R';
    bytes[7] = bytes[8] = bytes[9] = 0;
    put32(bytes + 10, info.sizeKb);
    put32(bytes + 14, info.durationSeconds);
    put16(bytes + 18, info.videoPid);
    put16(bytes + 20, info.audioPid);
    put16(bytes + 22, info.pcrPid);
    bytes[24] = info.videoCodec;
    bytes[25] = info.audioCodec;
    bytes[26] = info.analogue;
    bytes[27] = info.spdif;
    bytes[28] = info.hdmi;
    bytes[29] = info.clear;
    bytes[30] = info.reserved;
    put32(bytes + 184, crcOf(bytes));
}

bool dorevo_info_decode(const uint8_t bytes[DOREVO_INFO_BYTES], DorevoInfo* info) {
    if (bytes[0] != 0x47 || bytes[5] != 'C' || bytes[6] != 'R' || get32(bytes + 184) != crcOf(bytes)) return false;
    info->sizeKb = get32(bytes + 10);
    info->durationSeconds = get32(bytes + 14);
    info->videoPid = static_cast<uint16_t>(get16(bytes + 18));
    info->audioPid = static_cast<uint16_t>(get16(bytes + 20));
    info->pcrPid = static_cast<uint16_t>(get16(bytes + 22));
    info->videoCodec = bytes[24];
    info->audioCodec = bytes[25];
    info->analogue = bytes[26];
    info->spdif = bytes[27];
    info->hdmi = bytes[28];
    info->clear = bytes[29];
    info->reserved = bytes[30];
    return true;
}

bool dorevo_info_read(const char* fileSpecification, DorevoInfo* info) {
    std::string spec = std::string(fileSpecification) + ".ifo";
    ZAZ_FsHandle file = nullptr;
    if (ZAZ_FsOpenFile(spec.c_str(), ZAZ_FS_OPEN_READ, &file) != ZAZ_FS_OK) return false;
    uint8_t bytes[DOREVO_INFO_BYTES];
    uint32_t count = 0;
    ZAZ_FsError read = ZAZ_FsRead(file, bytes, sizeof bytes, &count);
    ZAZ_FsCloseFile(file);
    return read == ZAZ_FS_OK && count == sizeof bytes && dorevo_info_decode(bytes, info);
}

bool dorevo_info_write(const char* fileSpecification, const DorevoInfo& info) {
    uint8_t bytes[DOREVO_INFO_BYTES];
    dorevo_info_encode(info, bytes);
    std::string final = std::string(fileSpecification) + ".ifo";
    std::string fresh = final + ".new";
    ZAZ_FsHandle file = nullptr;
    if (ZAZ_FsOpenFile(fresh.c_str(), ZAZ_FS_OPEN_TRUNCATE, &file) != ZAZ_FS_OK) return false;
    uint32_t count = 0;
    bool written = ZAZ_FsWrite(file, bytes, sizeof bytes, &count) == ZAZ_FS_OK && count == sizeof bytes;
    // The file is opened for synchronous writes: once written, its bytes are on the disk.
    written = ZAZ_FsFlush(file) == ZAZ_FS_OK && written;
    ZAZ_FsCloseFile(file);
    if (!written) {
        ZAZ_FsDeleteFile(fresh.c_str());
        return false;
    }
    return ZAZ_RenameFile(fresh.c_str(), final.c_str()) == ZAZ_FS_OK;
}
