// The SPDIF module of the media porting layer: the audio delay of the digital output (lip-sync
// with an external amplifier), the copy-control (SCMS) bits of its IEC 60958 channel status, and
// the choice of PCM or compressed audio on the digital outputs. Routing and volume belong to the
// audio module, to which this one forwards.
#ifndef PORTING_MEDIA_ZAZ_SPDIF_H
#define PORTING_MEDIA_ZAZ_SPDIF_H

#include "porting/media/zaz_audio.h"

#include <cstdint>

int ZAZ_SPDIFEnable();
// The largest delay in milliseconds callers may ask for: 400.
unsigned ZAZ_SPDIFGetMaximumAudioDelay();
unsigned ZAZ_SPDIFGetAudioDelay();
int ZAZ_SPDIFSetAudioDelay(ZAZ_AudioHandle audio, unsigned delayMs);
int ZAZ_SPDIFSetSCMS(ZAZ_AudioHandle audio, int copyPermitted, uint32_t copyValue);
int ZAZ_GetSPDIFCopyProtection(uint32_t* value);
int ZAZ_SPDIFSetOutputType(uint32_t outputType);

// Test hook: the module's values back to their start.
void zaz_spdif_reset_for_test();

#endif
