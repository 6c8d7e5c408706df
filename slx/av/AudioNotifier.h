// AudioNotifier: the observer list of the audio interface and of the clip player. It has a slot
// for each of the three observers the receiver attaches (service supervisor, control task, MHEG
// client); attach takes the first empty slot and ignores an observer when all are taken (an
// observer may be attached twice and then hears each event twice); detach empties the first slot
// that holds the observer. Events go to the slots in order, skipping empty ones.
//
// No lock of its own: its owner calls it under the audio mutex.
#ifndef SLX_AV_AUDIONOTIFIER_H
#define SLX_AV_AUDIONOTIFIER_H

#include "slx/av/AnyAudioIFEventsObserver.h"

class AudioNotifier {
public:
    enum { SLOTS = 3 };

    AudioNotifier();

    void attach(AnyAudioIFEventsObserver& observer);
    void detach(AnyAudioIFEventsObserver& observer);

    void audioDecodingStartedEvent();
    void audioDecodingErrorEvent();
    // The observers' audioFilePlaybackCompleteEvent.
    void notifyPlaybackComplete();

private:
    AnyAudioIFEventsObserver* m_slots[SLOTS];
};

#endif
