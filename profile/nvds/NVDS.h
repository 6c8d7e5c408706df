// The non-volatile data store: values of any length up to a block's capacity, each stored under
// a 16-bit client number and a 32-bit key in the NVRAM blocks, read back whole or in part,
// overwritten, and deleted singly, per client or altogether. A write always goes to a new
// segment and only then is the old one marked deleted, so a power cut at any moment leaves the
// old or the new value; start-up recovery rebuilds the key index and repairs interrupted steps.
//
// Every function other than NVDS_StartUp, NVDS_ShutDown and the backup operations returns false
// (or 0) while the store is not started. Every function runs under the store lock.
#ifndef PROFILE_NVDS_H
#define PROFILE_NVDS_H

#include "utilities/TypedArray.h"

#include <cstdint>

// What one client holds in the store.
struct ClientDetails {
    uint16_t client;
    uint32_t keys;
    uint32_t storageBytes;  // the sum of the logical segment sizes, in bytes
    uint32_t valueBytes;    // the sum of the value lengths
};
QUOLT_DECLARE_ARRAY(ArrayOfClientDetails, ClientDetails);

// Starts the store: runs start-up recovery and registers the console commands. True when already
// started; false when no block could be processed.
bool NVDS_StartUp();
// Stops the store, forgetting its index; true.
bool NVDS_ShutDown();

uint32_t NVDS_NumberOfKeys();
bool NVDS_KeyExists(uint16_t client, uint32_t key);
// The value's length in bytes; the size is 0 whenever the result is false.
bool NVDS_ValueSize(uint16_t client, uint32_t key, uint32_t& size);
// Copies size bytes of the value from the offset; false when the range passes the value's end.
bool NVDS_ReadValue(uint16_t client, uint32_t key, uint32_t offset, uint32_t size, void* destination);
// Writes size bytes at the offset of the value, creating it (offset 0 only) or growing it; no
// gaps are created. Writing bytes equal to those stored at the value's end writes nothing.
bool NVDS_WriteValue(uint16_t client, uint32_t key, uint32_t offset, uint32_t size, const void* source);
// Replaces the whole value, creating it when new.
bool NVDS_WriteCompleteValue(uint16_t client, uint32_t key, uint32_t size, const void* source);
// Deletes the pair; true when it no longer exists afterwards (also when it never existed), false
// when its deletion could not be written.
bool NVDS_DeleteKey(uint16_t client, uint32_t key);
// Deletes every key of the client; true.
bool NVDS_DeleteKeys(uint16_t client);
// Erases every block and starts again; true when no key is left.
bool NVDS_DeleteAllKeys();
// 0 when not started, 1 when the blocks have no words at all, otherwise 4.
int NVDS_QueryResources(uint32_t flags);
// No NVRAM backup exists on this receiver: all three are false.
bool NVDS_Backup();
bool NVDS_RestoreFromBackup();
bool NVDS_RevertBackup();

// Start-up recovery over all blocks in block order; true when at least one block was processed.
// Runs with the store lock held (or before anyone else can reach the store).
bool NVStartUp();
// Recovers one block; true when it was processed.
bool NVProcessBlock(uint16_t block);

// The details of every client (or of the one client named by a decimal argument), from the
// last index position to the first; what the console command "NVDS_SIZE" shows.
void NVDebugMemoryUsage(const char* argument, ArrayOfClientDetails& details);
// What the console command "NVDS_DEL" does: an argument beginning with the letter a deletes every
// key; otherwise the decimal client number's keys are deleted.
void NVDebugDelete(const char* argument);
// Registers "NVDS_SIZE" and "NVDS_DEL" with the console (once per program).
void NVRegisterTestToolCommands();

#endif
