#include "profile/nvds/NVDSStore.h"

#include "profile/nvds/NVDSDevice.h"
#include "profile/nvds/NVDSPrivate.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>
#include <cstring>

static QuoltTracer s_tracer("nvds_store", false);

// In 64 bits: a length near 4 GiB must not wrap round to a small segment. The result always
// fits 32 bits again.
uint32_t NVLogicalSegmentSize(uint32_t length) {
    return static_cast<uint32_t>((static_cast<uint64_t>(length) + 3u) / 4u + NV_SEGMENT_HEADER_WORDS);
}

uint32_t NVSegmentState(const uint32_t* segment) { return segment[NV_SEGMENT_STATE]; }
uint32_t NVSegmentSizeWords(const uint32_t* segment) { return segment[NV_SEGMENT_SIZE]; }
uint16_t NVSegmentClient(const uint32_t* segment) { return static_cast<uint16_t>(segment[NV_SEGMENT_CLIENT] & 0xFFFFu); }
uint32_t NVSegmentKey(const uint32_t* segment) { return segment[NV_SEGMENT_KEY]; }
uint32_t NVSegmentSizeBytes(const uint32_t* segment) { return segment[NV_SEGMENT_LENGTH]; }
const uint8_t* NVSegmentValue(const uint32_t* segment) {
    return reinterpret_cast<const uint8_t*>(segment + NV_SEGMENT_HEADER_WORDS);
}

uint32_t NVSegmentCheck(const uint32_t* segment, uint32_t sizeWords) {
    uint32_t check = 0;
    for (uint32_t i = NV_SEGMENT_CHECK; i < sizeWords; ++i) check ^= segment[i];
    return check;
}

bool NVAllocateSegment(uint16_t block, uint32_t word, uint16_t client, uint32_t key, uint32_t sizeWords) {
    if (sizeWords == 0) return false;
    uint32_t header[4] = {NV_SEGMENT_ALLOCATED, sizeWords, client, key};
    return NVWrite(block, word, 4, header);
}

bool NVWriteSegment(uint16_t block, uint32_t word, uint16_t client, uint32_t key, uint32_t length, const void* value) {
    uint32_t header[NV_SEGMENT_HEADER_WORDS];
    if (!NVRead(block, word, NV_SEGMENT_HEADER_WORDS, header)) return false;
    uint32_t size = header[NV_SEGMENT_SIZE];
    if (value == nullptr && length != 0) return false;
    // The segment must hold the value and lie inside the block.
    if (size < NV_SEGMENT_HEADER_WORDS || NVLogicalSegmentSize(length) > size ||
        static_cast<uint64_t>(word) + size > NVNumberOfWords(block))
        return false;
    uint32_t* segment = static_cast<uint32_t*>(malloc(size * sizeof(uint32_t)));
    if (segment == nullptr) return false;
    memcpy(segment, header, sizeof header);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(segment + NV_SEGMENT_HEADER_WORDS);
    if (length > 0) memcpy(bytes, value, length);
    memset(bytes + length, 0, (size - NV_SEGMENT_HEADER_WORDS) * 4u - length);
    segment[NV_SEGMENT_LENGTH] = length;
    segment[NV_SEGMENT_CHECK] = 0;
    segment[NV_SEGMENT_CHECK] = NVSegmentCheck(segment, size);
    // Everything from the check word on first, then the state: a power cut in between leaves
    // an allocated segment, which start-up makes obsolete, never a valid-looking one with
    // erased words in it.
    bool ok = NVWrite(block, word + NV_SEGMENT_CHECK, size - NV_SEGMENT_CHECK, segment + NV_SEGMENT_CHECK) &&
              NVWriteWord(block, word, NV_SEGMENT_VALID);
    free(segment);
    return ok;
}

bool NVDeleteFromStore(uint16_t block, uint32_t word) { return NVWriteWord(block, word, NV_SEGMENT_DELETED); }

bool NVMakeObsolete(uint16_t block, uint32_t word) { return NVWriteWord(block, word, NV_SEGMENT_OBSOLETE); }

bool NVGetSizeInWords(uint16_t block, uint32_t word, uint32_t& sizeWords) {
    if (NVRead(block, word + NV_SEGMENT_SIZE, 1, &sizeWords)) return true;
    sizeWords = 0;
    return false;
}

bool NVGetSizeOfValue(uint16_t block, uint32_t word, uint32_t& length) {
    if (NVRead(block, word + NV_SEGMENT_LENGTH, 1, &length)) return true;
    length = 0;
    return false;
}

bool NVReadValue(uint16_t block, uint32_t word, uint32_t offset, uint32_t length, void* destination) {
    if (length == 0) return true;
    if (destination == nullptr) return false;
    uint32_t first = word + NV_SEGMENT_HEADER_WORDS + offset / 4u;
    uint64_t end = static_cast<uint64_t>(offset) + length;
    if (offset % 4u == 0 && end % 4u == 0) return NVRead(block, first, length / 4u, static_cast<uint32_t*>(destination));
    uint32_t count = static_cast<uint32_t>((end + 3u) / 4u - offset / 4u);
    uint32_t* words = static_cast<uint32_t*>(malloc(count * sizeof(uint32_t)));
    if (words == nullptr) return false;
    bool ok = NVRead(block, first, count, words);
    if (ok) memcpy(destination, reinterpret_cast<uint8_t*>(words) + offset % 4u, length);
    free(words);
    return ok;
}

bool NVReset(uint16_t block) {
    if (NVNumberOfWords(block) == 0) return true;
    if (!NVIsFlash(block)) return NVEraseNonFlash(block, 0);
    if (!NVErase(block)) return false;
    trace_output(&s_tracer, 0, 1, 0, trace_string("the block(%d) has been erased\n", block));
    return true;
}

bool NVUseErasedBlock(uint16_t block) {
    if (NVWriteWord(block, 1, block) && NVWriteWord(block, 0, NV_BLOCK_IN_USE)) {
        NVAddToFreeList(block, NV_BLOCK_HEADER_WORDS, NVNumberOfWords(block) - NV_BLOCK_HEADER_WORDS);
        return true;
    }
    NVWriteWord(block, 0, NV_BLOCK_UNUSABLE);
    return false;
}
