// The receiver's NVRAM: 8 blocks of 64 KiB emulated by files in the frequently written flash
// file system, "/root/rootfs_frequent_rw/flash_files0.bin" to "...flash_files7.bin" under the
// root folder, with a copy of every block in memory. An erased block reads 0xFF. The
// non-volatile data store is the only user of the block operations.
//
// Every operation takes a device handle first; only the default device, the null handle, exists.
// Results are 1 for success and 0 for failure unless stated.
#ifndef PORTING_SYSTEM_ZAZ_NVRAM_H
#define PORTING_SYSTEM_ZAZ_NVRAM_H

typedef void* ZAZ_NonVolatileHandle;

enum {
    ZAZ_NONVOLATILE_BLOCKS = 8,
    ZAZ_NONVOLATILE_BLOCK_BYTES = 65536,
    ZAZ_NONVOLATILE_TECHNOLOGY_FLASH = 1
};

extern "C" {

// Creates the NVRAM lock when missing, fills the whole cache with 0xFF and forgets which blocks
// were loaded; reads no file. Runs once during hardware start-up.
void ICENVRAM_Init(void);

// 8 for the default device, else 0.
unsigned int ZAZ_NonVolatileNumberOfBlocks(ZAZ_NonVolatileHandle device);
// 65536; 0 for another device or a block above 7.
unsigned int ZAZ_NonVolatileNumberOfBytes(ZAZ_NonVolatileHandle device, unsigned int block);
// 1 (flash: cleared only by erasing the block whole); 0 for another device or a block above 7.
unsigned int ZAZ_NonVolatileTechnology(ZAZ_NonVolatileHandle device, unsigned int block);

// Makes the block erased (65536 bytes of 0xFF). The erased file replaces the old one in one
// step, so a power cut leaves the block either as it was or erased.
int ZAZ_NonVolatileErase(ZAZ_NonVolatileHandle device, unsigned int block);
// Copies length bytes of the block from the offset. The first read of a block loads it from its
// file (created erased when missing; a file cut short is completed with erased bytes).
int ZAZ_NonVolatileRead(ZAZ_NonVolatileHandle device, unsigned int block, unsigned int offset,
                        unsigned int length, void* destination);
// Writes length bytes at the offset of the block and syncs the file. On failure the memory copy
// is dropped and reloaded from the file by the next read, so it never shows bytes the file
// does not hold.
int ZAZ_NonVolatileWrite(ZAZ_NonVolatileHandle device, unsigned int block, unsigned int offset,
                         unsigned int length, const void* source);
// 0: operations that could lose stored data on a power failure are not permitted.
int ZAZ_NonVolatileUnsafePermitted(ZAZ_NonVolatileHandle device);

// Loads all blocks from "/root/rootfs_frequent_rw/default_settings.bin" (the 8 blocks back to
// back); a file shorter than the 8 blocks is refused and changes nothing. 1 without doing
// anything for another device.
int ZAZ_NonVolatileLoad(ZAZ_NonVolatileHandle device);
// Saves all blocks into the default-settings file; 1 without doing anything for another device.
int ZAZ_NonVolatileStore(ZAZ_NonVolatileHandle device);

// No NVRAM backup exists: all three are 0.
int ZAZ_NonVolatileBackup(void);
int ZAZ_NonVolatileRestoreToBackup(void);
int ZAZ_NonVolatileRevertBackup(void);

// Writes the block file's platform path (under the root folder) into the buffer.
void ZAZ_NonVolatileFlashBlockFileName(unsigned int block, char* buffer, unsigned int bufferSize);

// The receiver has no stored receiver identifiers: all three are 0.
int ZAZ_GetReceiverIdentifierCount(void);
int ZAZ_GetReceiverIdentifierLength(void);
int ZAZ_GetReceiverIdentifier(void);

// ---- Measurement and test hooks --------------------------------------------------------------

// What the block layer has done since the last reset of the counters.
struct ZAZ_NonVolatileCounters {
    unsigned long writes;        // writes that reached their file whole
    unsigned long wordsWritten;  // 32-bit words of those writes
    unsigned long erases;        // erases that replaced their file
    unsigned long syncs;         // fsync calls on files and folders
};
void ZAZ_NonVolatileGetCounters(struct ZAZ_NonVolatileCounters* counters);
void ZAZ_NonVolatileResetCounters(void);

// Power-cut simulation: from now on at most `words` more 32-bit words reach the block files (a
// negative count: no limit). The write that crosses the limit lands only its first words, as
// a write cut by a power failure would; an erase needs one word of the budget and lands whole
// or not at all. From then on every write and erase fails without touching any file, until
// the budget is set again.
void ZAZ_NonVolatileTestSetPowerBudget(long words);
// 1 once the power budget has run out.
int ZAZ_NonVolatileTestPowerFailed(void);
// Turns the fsync calls off (0) or on (1, the default). Tests that cut the power themselves
// need no real syncs.
void ZAZ_NonVolatileTestSetSync(int enabled);
}

#endif
