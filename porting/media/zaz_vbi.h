// The VBI module of the media porting layer: the analogue copy-protection controls of the
// standard-definition display: Macrovision, APS, CGMS-A and the copy protection of a recording,
// which blank the analogue picture and mute the SCART audio. Teletext insertion on the VBI is not
// provided (its functions answer 0 or do nothing).
#ifndef PORTING_MEDIA_ZAZ_VBI_H
#define PORTING_MEDIA_ZAZ_VBI_H

#include <cstdint>

typedef void* ZAZ_VBIHandle;

ZAZ_VBIHandle ZAZ_VBICopyProtectionOpen();
void ZAZ_VBICopyProtectionClose();
// 1 sets Macrovision type 2 on display 1, anything else none; true when the display took it.
int ZAZ_VBICopyProtectionSetMacrovision(uint32_t mode);
int ZAZ_VBICopyProtectionAPSSet(ZAZ_VBIHandle handle, int flag, uint32_t value);
int ZAZ_GetAnalogueCopyProtection(int* protection);
int ZAZ_VBICopyProtectionCGMSASet(ZAZ_VBIHandle handle, uint32_t value);
uint32_t ZAZ_VBICopyProtectionCGMSAGet(ZAZ_VBIHandle handle);
int ZAZ_VBICopyProtectionCGMSSet(ZAZ_VBIHandle handle, uint32_t value);
int ZAZ_SetCopyProtection(uint32_t protection);
int ZAZ_VBITeletextOpen();
int ZAZ_VBITeletextInsert();
int ZAZ_VBITeletextClear();
int ZAZ_VBITeletextShowPage();
int ZAZ_VBITeletextStopShowingPage();
void ZAZ_VBITeletextClose();
void ZAZ_VBITeletextData();
void ZAZ_TraceInit_zaz_vbi();
// Tests: the module's values back at their start.
void zaz_vbi_reset_for_test();

#endif
