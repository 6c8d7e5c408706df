// The system time clock module of the media porting layer: one STC record (index 0) that owns the
// chip's STC channel 0, the timebase setting that follows the PCR of the selected service and the
// chip's audio/video sync channel. A PCR PID is set on the record (the clock then follows that
// PID's PCR) and cleared again; a clear asked for while a decoder runs is postponed to the next
// set. Lines are printed with "ZAZ_STC INFO:  " and "ZAZ_STC ERR :  ".
#ifndef PORTING_MEDIA_ZAZ_STC_H
#define PORTING_MEDIA_ZAZ_STC_H

#include "porting/media/zaz_device_source.h"

#include <cstdint>

class PidChannel;
class StcChannel;
class SyncChannel;
struct ZAZ_StcRecord;
typedef ZAZ_StcRecord* ZAZ_StcHandle;

// A 64-bit value in two 32-bit words.
struct zidad_uint64s {
    uint32_t high;
    uint32_t low;
};

enum { ZAZ_STC_NO_PCR_PID = 0x1FFF };

// Record 0, opened on the first call (the index is not used otherwise).
ZAZ_StcHandle ZAZ_StcOpen(unsigned index);
// Clears the PCR PID; the chip's channels stay open.
int ZAZ_StcClose(ZAZ_StcHandle stc);
// True when the PID is set (or was set already from the same source).
int ZAZ_StcSetPcrPid(ZAZ_StcHandle stc, uint32_t pcrPid);
int ZAZ_StcClearPcrPid(ZAZ_StcHandle stc);
// Twice the video decoder's current PTS in the low word, 0 in the high word; false without PCR PID.
int ZAZ_StcGetClock(ZAZ_StcHandle stc, zidad_uint64s* clock);
void ZAZ_StcSelectSource(ZAZ_StcHandle stc, ZAZ_DeviceSource source);

// The chip objects of record 0 for the decoder modules (record 0 is opened when needed).
StcChannel* zaz_StcGetChannel();
SyncChannel* zaz_StcGetSyncChannelHandle();
// The PCR PID channel of record 0 while it is active, else null.
PidChannel* zaz_StcGetPidChannel();
ZAZ_StcHandle getStcHandleForTestMenu();
void ZAZ_TraceInit_zaz_stc();

// What a record holds (diagnostics and tests).
struct ZAZ_StcState {
    bool opened;
    ZAZ_DeviceSource source;
    ZAZ_DeviceSource lastSource;
    uint32_t pcrPid;
    bool active;
    bool clearPostponed;
    bool hasPcrPidChannel;
};
void zaz_stc_state(ZAZ_StcState* state);

#endif
