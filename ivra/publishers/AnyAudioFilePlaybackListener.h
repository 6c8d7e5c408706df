// AnyAudioFilePlaybackListener: what a listener of AudioFilePlaybackPublisher receives. The end
// of an audio file's playback.
#ifndef IVRA_PUBLISHERS_ANYAUDIOFILEPLAYBACKLISTENER_H
#define IVRA_PUBLISHERS_ANYAUDIOFILEPLAYBACKLISTENER_H

class AnyAudioFilePlaybackListener {
public:
    virtual ~AnyAudioFilePlaybackListener() {}
    virtual void playbackComplete() = 0;
};

#endif
