// The device layer of the non-volatile data store: the porting layer's NVRAM blocks in units of
// 32-bit words. Positions and counts are words from the start of a block; words are stored
// little-endian. Results are true or false unless stated.
#ifndef PROFILE_NVDSDEVICE_H
#define PROFILE_NVDSDEVICE_H

#include <cstdint>

// The porting layer's block count; a count that does not fit in 16 bits becomes 0xFFFF.
uint16_t NVNumberOfBlocks();
// The block's size in bytes; 0 for a block number not below the block count.
uint32_t NVNumberOfBytes(uint16_t block);
// The block's size in 32-bit words.
uint32_t NVNumberOfWords(uint16_t block);
// The porting layer's technology code; 0 for a block out of range.
uint32_t NVTechnologyType(uint16_t block);
// Whether the block is flash (technology 1): cleared only by erasing it whole.
bool NVIsFlash(uint16_t block);

// Erases the whole block; false for a block out of range.
bool NVErase(uint16_t block);
// Writes 0xFFFFFFFF from the first word to the end of a block that is not flash.
bool NVEraseNonFlash(uint16_t block, uint32_t firstWord);

// Writes count words at the word position; false for null data, a count of 0 or a range past
// the end of the block. A failed write is tried once more with what the block then holds, and
// still reports false.
bool NVWrite(uint16_t block, uint32_t word, uint32_t count, const uint32_t* data);
bool NVWriteWord(uint16_t block, uint32_t word, uint32_t value);
// Reads count words; false for a null destination, a count of 0, a range past the end or a
// failed read.
bool NVRead(uint16_t block, uint32_t word, uint32_t count, uint32_t* destination);

// The porting layer's permission for operations that can lose data on a power failure.
bool NVUnsafePermitted();
bool NVBackup();
bool NVRestoreFromBackup();
bool NVRevertBackup();

#endif
