// AnyArbitratedAudioPlayer: an audio player that the AudioArbitrator can take the main audio
// decoder from. notifyDeactivate tells the active player that it lost the decoder; the flag is
// true when its playback ended (a clip's observers then hear that playback completed).
#ifndef SLX_AV_ANYARBITRATEDAUDIOPLAYER_H
#define SLX_AV_ANYARBITRATEDAUDIOPLAYER_H

class AnyArbitratedAudioPlayer {
public:
    virtual void notifyDeactivate(bool playbackEnded) = 0;
    virtual ~AnyArbitratedAudioPlayer() {}
};

#endif
