/*
 * Passes the video interface's events on to its observers synchronously, on the calling thread and
 * in slot order. It takes no lock of its own, so the caller must serialise attaching, detaching
 * and sending. Detaching only empties a slot, which the sending loop skips and a later attach can
 * fill.
 */
#include "slx/av/VideoNotifier.h"

#include "slx/av/AnyDFCObserver.h"

VideoNotifier::VideoNotifier() : m_observers{}, m_dfcObserver(nullptr), m_externalObserver(nullptr), m_lastFullScreen(false) {}

void VideoNotifier::attach(AnyVideoIFEventsObserver& observer) {
    // The whole table is searched for the observer before a free slot is taken. With the slots
    // {empty, B}, a single pass would put B in the first slot as well, and B would then get each
    // event twice.
    for (AnyVideoIFEventsObserver*& slot : m_observers) {
        if (slot == &observer) return;
    }
    for (AnyVideoIFEventsObserver*& slot : m_observers) {
        if (slot == nullptr) {
            slot = &observer;
            return;
        }
    }
}

void VideoNotifier::detach(AnyVideoIFEventsObserver& observer) {
    for (AnyVideoIFEventsObserver*& slot : m_observers) {
        if (slot == &observer) slot = nullptr;
    }
}

void VideoNotifier::attach(AnyDFCObserver& observer) { m_dfcObserver = &observer; }

void VideoNotifier::detach(AnyDFCObserver& observer) {
    // An observer that a later attach has already replaced must not remove its successor.
    if (m_dfcObserver == &observer) m_dfcObserver = nullptr;
}

void VideoNotifier::attach(AnyExternalVideoEventsObserver& observer) { m_externalObserver = &observer; }

void VideoNotifier::detach(AnyExternalVideoEventsObserver& observer) {
    if (m_externalObserver == &observer) m_externalObserver = nullptr;
}

void VideoNotifier::videoDecodeStartedEvent(ZAZ_VideoAspectRatio ratio) {
    each([&](AnyVideoIFEventsObserver& o) { o.videoDecodeStartedEvent(ratio); });
}

void VideoNotifier::videoScalingEvent(bool fullScreen, const VideoWindowPair& displayWindows) {
    // The last event is kept for the notifier, not per observer: one attached afterwards learns
    // the scaling only at the next change.
    if (fullScreen == m_lastFullScreen && displayWindows == m_lastDisplayWindows) return;
    each([&](AnyVideoIFEventsObserver& o) { o.videoScalingEvent(fullScreen, displayWindows); });
    m_lastFullScreen = fullScreen;
    m_lastDisplayWindows = displayWindows;
}

void VideoNotifier::videoShowingEvent(bool showing) {
    each([&](AnyVideoIFEventsObserver& o) { o.videoShowingEvent(showing); });
}

void VideoNotifier::videoAttributeChangedEvent(ZAZ_VideoAspectRatio ratio, ZAZ_VideoAFD afd) {
    each([&](AnyVideoIFEventsObserver& o) { o.videoAttributeChangedEvent(ratio, afd); });
}

void VideoNotifier::videoDecodingErrorEvent() {
    each([](AnyVideoIFEventsObserver& o) { o.videoDecodingErrorEvent(); });
}

void VideoNotifier::videoDecodingRestartedEvent() {
    each([](AnyVideoIFEventsObserver& o) { o.videoDecodingRestartedEvent(); });
}

void VideoNotifier::videoDecodingStoppedEvent() {
    each([](AnyVideoIFEventsObserver& o) { o.videoDecodingStoppedEvent(); });
}

void VideoNotifier::dfcChangedEvent(DecoderFormatConversion dfc, bool fullScreen) {
    // Unlike scaling events, these are sent even when nothing has changed since the last one.
    if (m_dfcObserver != nullptr) m_dfcObserver->dfcChangedEvent(dfc, fullScreen);
}

void VideoNotifier::outputAspectRatioChangedEvent(bool fourByThree) {
    if (m_dfcObserver != nullptr) m_dfcObserver->outputAspectRatioChangedEvent(fourByThree);
}
