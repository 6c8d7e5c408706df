/*
 * Keeps observer pointers in a fixed array and calls them synchronously on the thread that raises
 * the event. A null pointer marks a free slot, so a gap left by detach is reused by the next
 * attach, and delivery follows slot order rather than attachment order.
 */
#include "slx/av/AudioNotifier.h"

AudioNotifier::AudioNotifier() {
    for (AnyAudioIFEventsObserver*& slot : m_slots) slot = nullptr;
}

void AudioNotifier::attach(AnyAudioIFEventsObserver& observer) {
    for (AnyAudioIFEventsObserver*& slot : m_slots) {
        if (slot == nullptr) {
            slot = &observer;
            return;
        }
    }
}

// Stops at the first match, so an observer attached twice needs two detaches.
void AudioNotifier::detach(AnyAudioIFEventsObserver& observer) {
    for (AnyAudioIFEventsObserver*& slot : m_slots) {
        if (slot == &observer) {
            slot = nullptr;
            return;
        }
    }
}

void AudioNotifier::audioDecodingStartedEvent() {
    for (AnyAudioIFEventsObserver* slot : m_slots) {
        if (slot != nullptr) slot->audioDecodingStartedEvent();
    }
}

void AudioNotifier::audioDecodingErrorEvent() {
    for (AnyAudioIFEventsObserver* slot : m_slots) {
        if (slot != nullptr) slot->audioDecodingErrorEvent();
    }
}

void AudioNotifier::notifyPlaybackComplete() {
    for (AnyAudioIFEventsObserver* slot : m_slots) {
        if (slot != nullptr) slot->audioFilePlaybackCompleteEvent();
    }
}
