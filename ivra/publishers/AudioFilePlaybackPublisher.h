// AudioFilePlaybackPublisher: the end of an audio file's playback.
#ifndef IVRA_PUBLISHERS_AUDIOFILEPLAYBACKPUBLISHER_H
#define IVRA_PUBLISHERS_AUDIOFILEPLAYBACKPUBLISHER_H

#include "ivra/publishers/AnyAudioFilePlaybackPublisher.h"
#include "ivra/publishers/AnyAudioFilePlaybackListener.h"
#include "ivra/publishers/PublisherOf.h"

class AudioFilePlaybackPublisher : public PublisherOf<AnyAudioFilePlaybackPublisher, AnyAudioFilePlaybackListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void playbackComplete();
};

#endif
