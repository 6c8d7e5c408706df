/*
 * Runs the non-volatile data store on two block files cut from the input, then plays a short list
 * of writes, reads, deletions and restarts against it. The files are written before start-up,
 * because that is where the store recovers its contents from. Start-up may refuse the blocks,
 * which just ends the input. A value whose size is reported must also be readable in full, or the
 * run traps.
 */
#include "tests/fuzz/FuzzTargets.h"

#include "porting/system/zaz_nvram.h"
#include "profile/nvds/NVDS.h"
#include "profile/nvds/NVDSPrivate.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Writes block b's file: the bytes given, erased (0xFF) after them.
void writeBlock(unsigned block, const uint8_t* data, size_t size) {
    char path[1024];
    ZAZ_NonVolatileFlashBlockFileName(block, path, sizeof path);
    std::vector<uint8_t> bytes(ZAZ_NONVOLATILE_BLOCK_BYTES, 0xFF);
    // The size check keeps memcpy from getting the null pointer an erasing call passes. Bytes
    // beyond one block are dropped.
    if (size > 0) memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
    FILE* file = fopen(path, "wb");
    if (file == nullptr) return;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    // The parent folder comes first. The results are ignored, so folders that already exist will
    // do.
    std::string folder = std::string(fuzzRootFolder()) + "/root";
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/rootfs_frequent_rw").c_str(), 0755);
    ZAZ_NonVolatileTestSetSync(0);
}

}  // namespace

// Input: two bytes giving the length of the first block's part, that part, the second block's
// part, and the last 32 bytes as the operations after start-up (each byte: what to do with a
// key chosen by it).
unsigned fuzzDataStore(const uint8_t* data, size_t size) {
    prepare();
    size_t operations = size < 32 ? size : 32;
    size_t blocks = size - operations;
    // Of 40 input bytes the last 32 are operations, which leaves two of length and six of images.
    // A length of 4 then gives block 0 four bytes and block 1 two.
    size_t first = blocks >= 2 ? ((data[0] << 8) | data[1]) : 0;
    const uint8_t* images = data + (blocks >= 2 ? 2 : blocks);
    size_t imageBytes = blocks >= 2 ? blocks - 2 : 0;
    if (first > imageBytes) first = imageBytes;
    // Erasing every block keeps an earlier input's data from being recovered by this one.
    for (unsigned block = 0; block < ZAZ_NONVOLATILE_BLOCKS; ++block) writeBlock(block, nullptr, 0);
    writeBlock(0, images, first);
    writeBlock(1, images + first, imageBytes - first);

    NVShutDown();
    ICENVRAM_Init();
    unsigned h = 0;
    if (!NVDS_StartUp()) return 0;
    const uint8_t* op = data + size - operations;
    uint8_t value[300];
    for (size_t i = 0; i < operations; ++i) {
        uint16_t client = static_cast<uint16_t>(op[i] & 0x03);
        uint32_t key = (op[i] >> 2) & 0x07;
        uint32_t length = 0;
        // Byte 0x2D is client 1, key 3 and action 1: a complete value of 45 * 7 % 300 = 15 bytes.
        switch (op[i] >> 5) {
            case 0:
            case 1:
                memset(value, op[i], sizeof value);
                h += NVDS_WriteCompleteValue(client, key, (op[i] * 7u) % sizeof value, value);
                break;
            case 2:
                h += NVDS_WriteValue(client, key, op[i] & 0x0F, 9, value);
                break;
            case 3:
                if (NVDS_ValueSize(client, key, length)) {
                    std::vector<uint8_t> read(length > 0 ? length : 1);
                    if (length > 0x10000 || !NVDS_ReadValue(client, key, 0, length, read.data())) __builtin_trap();
                    h += length;
                }
                break;
            case 4:
                h += NVDS_DeleteKey(client, key);
                break;
            case 5:
                h += NVDS_DeleteKeys(client);
                break;
            case 6:
                // A restart: memory is lost, the store recovers from the block files.
                NVDS_ShutDown();
                ICENVRAM_Init();
                // A refused restart returns here, without the closing shutdown.
                if (!NVDS_StartUp()) return h;
                break;
            default:
                h += NVDS_NumberOfKeys();
                break;
        }
    }
    NVDS_ShutDown();
    return h;
}
