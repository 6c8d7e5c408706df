// The MHEG interaction-channel streaming descrambler (descrambler kind 6): 32 slots of its own,
// each with a key slot of the chip's transport engine on one PID. The request type chooses the
// chip algorithm: 0 → 0, 12 → 2, 13 and 14 → 5 (the chip's numbers: AES-128 ECB, CBC and CTR on
// the packet payload, platform/chip/KeySlot.h). Two channels opened on the same PID and type share
// a slot, and closing either frees it. Keys that arrive before the PID has a chip PID channel are
// kept (the slot is marked pending) but not loaded later on their own: the caller sets them again
// once the PID is decoded or captured.
#ifndef PORTING_MEDIA_ZAZ_DESCRAMBLER_MHEG_ICS_H
#define PORTING_MEDIA_ZAZ_DESCRAMBLER_MHEG_ICS_H

#include "porting/media/zaz_descrambler.h"

enum { ZAZ_ICS_SLOTS = 32 };

// The kind's table.
const ZAZ_DescramblerKindTable* zaz_descrambler_mheg_ics_table();

bool zaz_descrambler_mheg_ics_init(const ZAZ_DescramblerInitRequest* request);
void* zaz_descrambler_mheg_ics_channelOpen(const ZAZ_DescramblerOpenRequest* request);
bool zaz_descrambler_mheg_ics_setKeysAndIVs(void* channel, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2,
                                             ZAZ_DescramblerKey iv1, ZAZ_DescramblerKey iv2);
bool zaz_descrambler_mheg_ics_setAlgorithm(uint32_t algorithm);

// What a test looks at: a slot's key slot (null when free), whether keys wait for a PID channel,
// and the slots in use.
class KeySlot;
KeySlot* zaz_descrambler_mheg_ics_key_slot(void* channel);
bool zaz_descrambler_mheg_ics_pending(void* channel);
unsigned zaz_descrambler_mheg_ics_slots_in_use();

#endif
