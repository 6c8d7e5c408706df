#include "profile/nvds/NVDSDevice.h"

#include "porting/system/zaz_nvram.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>
#include <cstring>

static QuoltTracer s_tracer("nvds_device", false);

namespace {

// Blocks hold their words little-endian; on a big-endian host every word is turned round on
// its way in and out.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
const bool kSwapWords = true;
#else
const bool kSwapWords = false;
#endif

void swapWords(uint32_t* words, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) words[i] = __builtin_bswap32(words[i]);
}

bool inBlock(uint16_t block, uint32_t word, uint32_t count) {
    uint32_t words = NVNumberOfWords(block);
    return count > 0 && word < words && static_cast<uint64_t>(word) + count <= words;
}

// One write of whole words to the porting layer.
bool rawWrite(uint16_t block, uint32_t word, uint32_t count, const uint32_t* data) {
    if (!kSwapWords) return ZAZ_NonVolatileWrite(nullptr, block, word * 4u, count * 4u, data) == 1;
    uint32_t* copy = static_cast<uint32_t*>(malloc(count * sizeof(uint32_t)));
    if (copy == nullptr) return false;
    memcpy(copy, data, count * sizeof(uint32_t));
    swapWords(copy, count);
    bool ok = ZAZ_NonVolatileWrite(nullptr, block, word * 4u, count * 4u, copy) == 1;
    free(copy);
    return ok;
}

}  // namespace

uint16_t NVNumberOfBlocks() {
    unsigned count = ZAZ_NonVolatileNumberOfBlocks(nullptr);
    if (count > 0xFFFFu) {
        trace_output(&s_tracer, 0, 1, 0, trace_string("Block number returned by ZAZ is not correct\n"));
        return 0xFFFF;
    }
    return static_cast<uint16_t>(count);
}

uint32_t NVNumberOfBytes(uint16_t block) {
    if (block >= NVNumberOfBlocks()) return 0;
    return ZAZ_NonVolatileNumberOfBytes(nullptr, block);
}

uint32_t NVNumberOfWords(uint16_t block) { return NVNumberOfBytes(block) / 4u; }

uint32_t NVTechnologyType(uint16_t block) {
    if (block >= NVNumberOfBlocks()) return 0;
    return ZAZ_NonVolatileTechnology(nullptr, block);
}

bool NVIsFlash(uint16_t block) { return NVTechnologyType(block) == ZAZ_NONVOLATILE_TECHNOLOGY_FLASH; }

bool NVErase(uint16_t block) {
    if (block >= NVNumberOfBlocks()) return false;
    return ZAZ_NonVolatileErase(nullptr, block) == 1;
}

bool NVEraseNonFlash(uint16_t block, uint32_t firstWord) {
    if (NVIsFlash(block)) return false;
    uint32_t words = NVNumberOfWords(block);
    if (firstWord >= words) return false;
    uint32_t count = words - firstWord;
    uint32_t* erased = static_cast<uint32_t*>(malloc(count * sizeof(uint32_t)));
    if (erased != nullptr) {
        memset(erased, 0xFF, count * sizeof(uint32_t));
        bool ok = NVWrite(block, firstWord, count, erased);
        free(erased);
        return ok;
    }
    for (uint32_t w = firstWord; w < words; ++w) {
        if (!NVWriteWord(block, w, 0xFFFFFFFFu)) return false;
    }
    return true;
}

bool NVWrite(uint16_t block, uint32_t word, uint32_t count, const uint32_t* data) {
    if (data == nullptr || !inBlock(block, word, count)) return false;
    if (rawWrite(block, word, count, data)) return true;
    // The write failed: try once more with what the block holds now, so that the file and the
    // memory copy of the porting layer end up alike. The caller still learns of the failure.
    uint32_t* held = static_cast<uint32_t*>(malloc(count * sizeof(uint32_t)));
    if (held != nullptr) {
        if (NVRead(block, word, count, held)) rawWrite(block, word, count, held);
        free(held);
    }
    return false;
}

bool NVWriteWord(uint16_t block, uint32_t word, uint32_t value) { return NVWrite(block, word, 1, &value); }

bool NVRead(uint16_t block, uint32_t word, uint32_t count, uint32_t* destination) {
    if (destination == nullptr || !inBlock(block, word, count)) return false;
    if (ZAZ_NonVolatileRead(nullptr, block, word * 4u, count * 4u, destination) != 1) return false;
    if (kSwapWords) swapWords(destination, count);
    return true;
}

bool NVUnsafePermitted() { return ZAZ_NonVolatileUnsafePermitted(nullptr) == 1; }

bool NVBackup() { return ZAZ_NonVolatileBackup() == 1; }
bool NVRestoreFromBackup() { return ZAZ_NonVolatileRestoreToBackup() == 1; }
bool NVRevertBackup() { return ZAZ_NonVolatileRevertBackup() == 1; }
