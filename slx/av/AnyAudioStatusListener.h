// AnyAudioStatusListener: what the porting layer's audio call-backs reach: a decoder's status
// (0 decoding started, 1 decoding error, ...) and the end of a clip. Called on the porting layer's
// threads, never with the audio mutex held; an implementation must not block.
#ifndef SLX_AV_ANYAUDIOSTATUSLISTENER_H
#define SLX_AV_ANYAUDIOSTATUSLISTENER_H

#include "porting/media/zaz_audio.h"

class AnyAudioStatusListener {
public:
    virtual void audioStatus(ZAZ_AudioStatus status) = 0;
    virtual void playbackComplete() = 0;

protected:
    ~AnyAudioStatusListener() {}
};

#endif
