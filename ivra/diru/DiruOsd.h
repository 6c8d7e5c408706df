// The host functions through which the MHEG engine draws on the OSD (size, colour model, the lock
// around its drawing, the desktop colour) and asks about the remote control's keys. The OSD
// functions pass the call to the MHEG client (720 by 576, CLUT8 and 0 without one); the key
// functions ask the porting layer.
#ifndef IVRA_DIRU_DIRUOSD_H
#define IVRA_DIRU_DIRUOSD_H

#include "slx/core/DIRU_HostTypes.h"

// The engine's numbering of the OSD colour models: 0 CLUT8, 1 ARGB4444, 2 ARGB8888.
int DIRU_OsdGetColourModel(void* unused);
void DIRU_OsdGetResolution(unsigned& width, unsigned& height);
// Positive with the plane's pixels and line pitch in bytes: the display resource lock is then
// held until DIRU_OsdUnlock, which must follow exactly once. 0 (and no unlock) without the plane.
int DIRU_OsdLock(void*& buffer, int& pitch);
void DIRU_OsdUnlock(int left, int top, int right, int bottom);
int DIRU_OsdSetDesktopColour(MHEG_colour colour);
int DIRU_OsdGraphicsMustBeSuppressed();
int DIRU_OsdSuppressGraphics();

// The porting-layer key id of a key kind of the engine (-1 for a kind without a key); kinds 26 and
// 27 have a second id (-1 for the others).
int diruKeyForKind(int kind, int* second);
int DIRU_IsKeySupported(int kind);
int DIRU_NonLinearPlaybackKeysSupported();
// Key routing between the receiver and the engine is the MHEG client's key handling: these do
// nothing.
void DIRU_AssignNumberKeysToSTB();
void DIRU_AssignNumberKeysToEngine();
void DIRU_AssignPointerKeysToSTB();
void DIRU_AssignPointerKeysToEngine();
void DIRU_AssignDvrKeysToSTB();
void DIRU_AssignDvrKeysToEngine();

#endif
