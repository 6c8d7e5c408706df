// The descramblers of the media porting layer: up to 32 descrambler channels, each bound to one
// PID, whose keys go into the chip's key slots. The ZAZ_Descrambler functions do not descramble
// themselves: each channel belongs to a descrambler kind, and every operation goes to that kind's
// function table. The one kind with a table is 6, the MHEG interaction-channel streaming (ICS)
// descrambler (zaz_descrambler_mheg_ics.h), which decrypts the streams MHEG applications play.
// Keys arrive at run time from the application; no key is stored in the program.
//
// Every function answers false (0) for a null channel or when the kind lacks the entry. No lock
// is taken: callers do not open, close or change channels from two threads at once.
#ifndef PORTING_MEDIA_ZAZ_DESCRAMBLER_H
#define PORTING_MEDIA_ZAZ_DESCRAMBLER_H

#include <cstdint>

enum {
    ZAZ_DESCRAMBLER_CHANNELS = 32,
    ZAZ_DESCRAMBLER_KINDS = 7,
    ZAZ_DESCRAMBLER_KIND_BISS = 0,
    ZAZ_DESCRAMBLER_KIND_MHEG_ICS = 6,
    ZAZ_DESCRAMBLER_NO_PID = 0xFFFF,
    ZAZ_DESCRAMBLER_KEY_BYTES = 32
};

typedef void* ZAZ_DescramblerHandle;

struct ZAZ_DescramblerInitRequest {
    uint32_t reserved;  // must be 0
    uint32_t kind;
};

struct ZAZ_DescramblerOpenRequest {
    uint32_t reserved;  // must be 0
    uint16_t pid;
    uint32_t type;      // kind-specific (the ICS algorithm: 0, 12, 13 or 14)
    uint32_t kind;
};

// A key or IV: a byte count and the bytes (none when the count is 0).
struct ZAZ_DescramblerKey {
    uint32_t size;
    const uint8_t* bytes;
};

// One kind's operations, in table order; a null entry makes the operation fail. Each gets the
// kind's own channel handle.
struct ZAZ_DescramblerKindTable {
    uint32_t kind;
    bool (*init)(const ZAZ_DescramblerInitRequest* request);
    void* (*channelOpen)(const ZAZ_DescramblerOpenRequest* request);
    bool (*channelClose)(void* channel);
    bool (*setKeys)(void* channel, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2);
    bool (*setKeysAndIVs)(void* channel, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2, ZAZ_DescramblerKey iv1,
                          ZAZ_DescramblerKey iv2);
    bool (*setProtectedKeys)(void* channel, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2);
    bool (*setPid)(void* channel, uint16_t pid);
    bool (*addPid)(void* channel, uint16_t pid);
    bool (*removePid)(void* channel, uint16_t pid);
    bool (*setStreamType)(void* channel, uint32_t type);
    bool (*setMetadata)(void* channel, uint8_t first, uint8_t second);
    bool (*setAlgorithm)(void* channel, uint32_t algorithm);
    bool (*setSecureKeyMode)(void* channel, uint32_t mode);
    bool (*checkHandle)(unsigned slotTimesFour, uint8_t* area32);
    bool (*isAlgorithmSupported)(uint32_t algorithm);
    bool (*checkPidChannel)(void* channel, void* source, uint16_t pid);
    bool (*invalidateControlWordKeys)(void* channel, uint16_t pid, uint32_t value);
    bool (*setStreamingClearTextEncryptionKey)(void* channel, ZAZ_DescramblerKey key);
    bool (*setStreamingClearTextDecryptionKey)(void* channel, ZAZ_DescramblerKey key);
    bool (*setStreamingProtectedDecryptionKey)(void* channel, ZAZ_DescramblerKey key);
};

// Clears all 32 channels, then runs the kind's init: true when the kind has no table at all,
// false when its table lacks an init.
bool ZAZ_DescramblerInit(const ZAZ_DescramblerInitRequest* request);
// The lowest free channel, opened by the kind; null when all are in use or the kind refuses.
ZAZ_DescramblerHandle ZAZ_DescramblerChannelOpen(const ZAZ_DescramblerOpenRequest* request);
bool ZAZ_DescramblerChannelClose(ZAZ_DescramblerHandle channel);
bool ZAZ_DescramblerSetKeys(ZAZ_DescramblerHandle channel, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2);
bool ZAZ_DescramblerSetKeysAndIVs(ZAZ_DescramblerHandle channel, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2,
                                  ZAZ_DescramblerKey iv1, ZAZ_DescramblerKey iv2);
bool ZAZ_DescramblerSetProtectedKeys(ZAZ_DescramblerHandle channel, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2);
bool ZAZ_DescramblerSetPid(ZAZ_DescramblerHandle channel, uint16_t pid);
bool ZAZ_DescramblerAddPid(ZAZ_DescramblerHandle channel, uint16_t pid);
bool ZAZ_DescramblerRemovePid(ZAZ_DescramblerHandle channel, uint16_t pid);
bool ZAZ_DescramblerSetStreamType(ZAZ_DescramblerHandle channel, uint32_t type);
bool ZAZ_DescramblerSetMetadata(ZAZ_DescramblerHandle channel, uint32_t first, uint32_t second);
bool ZAZ_DescramblerSetAlgorithmForChannel(ZAZ_DescramblerHandle channel, uint32_t algorithm);
bool ZAZ_DescramblerSetSecureKeyMode(ZAZ_DescramblerHandle channel, uint32_t mode);
bool ZAZ_DescramblerSetStreamingClearTextEncryptionKey(ZAZ_DescramblerHandle channel, ZAZ_DescramblerKey key);
bool ZAZ_DescramblerSetStreamingClearTextDecryptionKey(ZAZ_DescramblerHandle channel, ZAZ_DescramblerKey key);
bool ZAZ_DescramblerSetStreamingProtectedDecryptionKey(ZAZ_DescramblerHandle channel, ZAZ_DescramblerKey key);
// True when the handle is one of the 32 channels and the kind's check succeeds, or the kind has
// no table.
bool ZAZ_DescramblerCheckHandle(ZAZ_DescramblerHandle channel);
// Call the kind's entry for every channel in use that has one; always true (the first does
// nothing when source is not null).
bool ZAZ_Descrambler_checkPidChannel(void* source, uint16_t pid);
bool ZAZ_DescramblerInvalidateCWPK(uint16_t pid, uint32_t value);
// 1.
int ZAZ_DescramblerIsAlgorithmSupported(uint32_t algorithm);
int ZAZ_DescramblerGetNUID();
// Nothing.
void ZAZ_DescramblerSetAlgorithm(uint32_t algorithm);
void ZAZ_DescramblerSetStatus(uint32_t status);
void ZAZ_DescramblerSelectSource(uint32_t source);

// A channel of kind 0 (BISS) with the PID and its keys, remembered; closing it. Kind 0 has no
// table, so the open fails and prints so.
bool ZAZ_DescramblerChannelOpen_Biss(uint16_t pid, ZAZ_DescramblerKey key);
bool ZAZ_DescramblerChannelClose_Biss();

// The channel's PID (ZAZ_DESCRAMBLER_NO_PID when closed or not a channel) and its kind's own
// channel handle (null then).
uint16_t zaz_descrambler_channel_pid(ZAZ_DescramblerHandle channel);
void* zaz_descrambler_kind_channel(ZAZ_DescramblerHandle channel);
// Test hook: every channel and the ICS kind's slots closed and cleared.
void zaz_descrambler_reset_for_test();

#endif
