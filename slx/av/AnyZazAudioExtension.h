// AnyZazAudioExtension: an object that works on a porting-layer audio decoder beside its
// ZazAudioIF (S/PDIF). The ZazAudioIF gives it its mutex and current handle on registration and
// on every open and close (no handle when closed); the extension takes that mutex around each of
// its porting-layer calls.
#ifndef SLX_AV_ANYZAZAUDIOEXTENSION_H
#define SLX_AV_ANYZAZAUDIOEXTENSION_H

#include "porting/media/zaz_audio.h"

class ZidadMutex;

class AnyZazAudioExtension {
public:
    virtual void setAudioContext(ZidadMutex& mutex, ZAZ_AudioHandle handle) = 0;
    virtual ~AnyZazAudioExtension() {}
};

#endif
