/*
 * Passes each update of a decoder path to the registered listeners, in the order they registered.
 * One mutex covers registration, removal and delivery, so a slow listener holds up the others and
 * anyone registering.
 */
#include "slx/selection/ServiceInfoUpdatePublisher.h"

#include <algorithm>

void ServiceInfoUpdatePublisher::registerListener(AnyServiceInfoUpdateListener& listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A seventeenth listener, or one already present, is dropped without notice.
    if (m_listeners.size() >= 16 || std::find(m_listeners.begin(), m_listeners.end(), &listener) != m_listeners.end()) return;
    m_listeners.push_back(&listener);
}

void ServiceInfoUpdatePublisher::deregisterListener(AnyServiceInfoUpdateListener& listener) {
    // Waits for a delivery in progress, so no call reaches the listener after this returns.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), &listener), m_listeners.end());
}

void ServiceInfoUpdatePublisher::serviceInfoUpdate(int source, DecoderSet decoderSet, unsigned videoPid, unsigned videoStreamType,
                                                   unsigned pcrPid, const MultiLanguageComponent& audio,
                                                   const MultiLanguageComponent& subtitles, const MultiLanguageComponent& teletext) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (AnyServiceInfoUpdateListener* listener : m_listeners) {
        listener->serviceInfoUpdate(source, decoderSet, videoPid, videoStreamType, pcrPid, audio, subtitles, teletext);
    }
}
