// The segment layer of the non-volatile data store: what lies in a block and the primitive
// operations on it.
//
// Block: word 0 the block state, word 1 the block number, then segments back to back up to the
// erased tail. Segment: word 0 state, 1 size in words (at least 6), 2 client (low 16 bits),
// 3 key, 4 check word (exclusive-or of words 5 to size-1), 5 value length in bytes, then the
// value bytes and zero padding. Every state change only clears bits, so a state word can be
// overwritten in place on flash.
#ifndef PROFILE_NVDSSTORE_H
#define PROFILE_NVDSSTORE_H

#include <cstdint>

enum : uint32_t {
    // Block states.
    NV_BLOCK_ERASED = 0xFFFFFFFFu,
    NV_BLOCK_IN_USE = 0xEEEEEEEEu,
    NV_BLOCK_MARKED = 0xCCCCCCCCu,        // marked for erasure, first mark
    NV_BLOCK_MARKED_AGAIN = 0x88888888u,  // marked for erasure, second mark
    NV_BLOCK_UNUSABLE = 0x00000000u,

    // Segment states.
    NV_SEGMENT_FREE = 0xFFFFFFFFu,
    NV_SEGMENT_ALLOCATED = 0xEEEEEEEEu,
    NV_SEGMENT_VALID = 0xCCCCCCCCu,
    NV_SEGMENT_DELETED = 0x88888888u,
    NV_SEGMENT_OBSOLETE = 0x00000000u
};

enum {
    NV_BLOCK_HEADER_WORDS = 2,
    NV_SEGMENT_HEADER_WORDS = 6,
    NV_SEGMENT_STATE = 0,
    NV_SEGMENT_SIZE = 1,
    NV_SEGMENT_CLIENT = 2,
    NV_SEGMENT_KEY = 3,
    NV_SEGMENT_CHECK = 4,
    NV_SEGMENT_LENGTH = 5
};

// Words of a segment holding a value of length bytes: ceil(length / 4) + 6, for every length up
// to 0xFFFFFFFF (0x40000006 words for that one).
uint32_t NVLogicalSegmentSize(uint32_t length);

// Fields of a segment read into memory.
uint32_t NVSegmentState(const uint32_t* segment);
uint32_t NVSegmentSizeWords(const uint32_t* segment);
uint16_t NVSegmentClient(const uint32_t* segment);
uint32_t NVSegmentKey(const uint32_t* segment);
uint32_t NVSegmentSizeBytes(const uint32_t* segment);
const uint8_t* NVSegmentValue(const uint32_t* segment);

// Exclusive-or of words 4 to size-1 of a segment in memory: 0 for a correctly written one.
uint32_t NVSegmentCheck(const uint32_t* segment, uint32_t sizeWords);

// Writes words 0 to 3 of a new segment (allocated state, size, client, key) in one write.
bool NVAllocateSegment(uint16_t block, uint32_t word, uint16_t client, uint32_t key, uint32_t sizeWords);
// Completes an allocated segment with its value: the length, value, padding and check word
// are written first, the valid state word last, so a segment only ever reads valid once all of
// it is in the block.
bool NVWriteSegment(uint16_t block, uint32_t word, uint16_t client, uint32_t key, uint32_t length, const void* value);
// Marks a segment deleted.
bool NVDeleteFromStore(uint16_t block, uint32_t word);
// Marks a segment obsolete (an allocation that never became valid).
bool NVMakeObsolete(uint16_t block, uint32_t word);
// Word 1 of a segment; size 0 on failure.
bool NVGetSizeInWords(uint16_t block, uint32_t word, uint32_t& sizeWords);
// Word 5 of a segment; length 0 on failure.
bool NVGetSizeOfValue(uint16_t block, uint32_t word, uint32_t& length);
// Reads length bytes of the segment's value from the byte offset.
bool NVReadValue(uint16_t block, uint32_t word, uint32_t offset, uint32_t length, void* destination);

// Erases a block.
bool NVReset(uint16_t block);
// Makes an erased block an empty block in use with one free extent from word 2 to its end.
bool NVUseErasedBlock(uint16_t block);

#endif
