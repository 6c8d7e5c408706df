// AnyMp2AudioPlayer: the player of short MPEG audio clips held in memory (Mp2AudioPlayer), used by
// the MHEG engine and the control API. While a clip plays it owns the main audio decoder.
#ifndef SLX_AV_ANYMP2AUDIOPLAYER_H
#define SLX_AV_ANYMP2AUDIOPLAYER_H

#include "slx/av/AnyArbitratedAudioPlayer.h"
#include "slx/av/AudioTypes.h"

class AnyAudioIFEventsObserver;
class AnyAudioStatusListener;

class AnyMp2AudioPlayer : public AnyArbitratedAudioPlayer {
public:
    virtual void initialise(AnyAudioStatusListener& listener) = 0;
    virtual void attach(AnyAudioIFEventsObserver& observer) = 0;
    virtual void detach(AnyAudioIFEventsObserver& observer) = 0;
    virtual bool audioFileLoad(const unsigned char* data, long length) = 0;
    virtual bool audioFilePlay(int count) = 0;
    virtual bool audioFileStop(bool playbackEnded) = 0;
    virtual bool freezeAudio(ZAZ_FreezeMode mode) = 0;
};

#endif
