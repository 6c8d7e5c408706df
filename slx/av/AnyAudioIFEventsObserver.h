// AnyAudioIFEventsObserver: an observer of audio decoding (the service supervisor, the control
// task, the MHEG client). Called on the "AudioMonitor" thread with the audio mutex held: an
// observer must not call back into the AudioIF or the clip player from these operations.
#ifndef SLX_AV_ANYAUDIOIFEVENTSOBSERVER_H
#define SLX_AV_ANYAUDIOIFEVENTSOBSERVER_H

class AnyAudioIFEventsObserver {
public:
    virtual void audioDecodingStartedEvent() = 0;
    virtual void audioDecodingErrorEvent() = 0;
    virtual void audioFilePlaybackCompleteEvent() = 0;
    virtual ~AnyAudioIFEventsObserver() {}
};

#endif
