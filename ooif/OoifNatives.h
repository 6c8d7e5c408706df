// The receiver's OIPF natives (their prototypes: platform/browser/media/OipfNatives.h): the
// families of the broadcast (stream events, channels, programmes), configuration, capabilities,
// parental control, the DRM agent, downloads, the recording scheduler and recordings, and the
// programme search (OoifSearch.h). The engine
// calls them by name on its thread; the receiver never calls them itself. Each module has an
// empty anchor that the browser core calls at its start, so that the program keeps the module.
#ifndef OOIF_OOIFNATIVES_H
#define OOIF_OOIFNATIVES_H

#include "platform/browser/media/OipfNatives.h"

class DavedCapabilities;

extern "C" {
void native_VoDInit1();
void native_VoDInit4();
void native_VoDInit5();
void native_VoDInit7();
void native_VoDInit8();
void native_VoDInit10();
void native_VoDInit11();
void native_VoDInit12();
void native_VoDInit13();
void native_VoDInit14();
void native_VoDInit15();
void native_VoDInit16();
void native_VoDInit17();
void native_VoDInit18();
void native_VoDInit19();
void native_VoDInit21();
void native_VoDInit24();
void native_VoDInit25();
}

// The capabilities the capability natives answer from (null: they answer 4). Set once at the
// browser's start, before the engine runs.
void InitialiseDavedCapabilitiesHandler(DavedCapabilities* capabilities);

#endif
