// AnyAudioFilePlaybackPublisher: the face of AudioFilePlaybackPublisher that clients receive:
// registration of an AnyAudioFilePlaybackListener.
#ifndef IVRA_PUBLISHERS_ANYAUDIOFILEPLAYBACKPUBLISHER_H
#define IVRA_PUBLISHERS_ANYAUDIOFILEPLAYBACKPUBLISHER_H

class AnyAudioFilePlaybackListener;

class AnyAudioFilePlaybackPublisher {
public:
    virtual ~AnyAudioFilePlaybackPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyAudioFilePlaybackListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyAudioFilePlaybackListener* listener) = 0;
};

#endif
