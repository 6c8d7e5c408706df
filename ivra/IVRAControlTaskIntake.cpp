// The control task's event intake: the middleware's reports, each published at once on the
// reporting thread or handed to the task thread as a message.
#include "ivra/IVRAControlTask.h"

#include "ivra/publishers/AnyMouseEventPublisher.h"
#include "ivra/publishers/TeletextNotificationPublisher.h"
#include "ivra/publishers/TeletextSubtitleNotificationPublisher.h"
#include "slx/acquisition/TransportStreamMessage.h"
#include "slx/av/VideoIFScalingMessage.h"
#include "slx/selection/PrimerSupervisor.h"
#include "utilities/NeverFail.h"

void IVRAControlTask::tuneStarted(const TransportStreamAddress& address, AnyTuner& tuner) {
    m_tunerStatusPublisher.tuneStarted(address, static_cast<int>(getTunerIndex(tuner)));
}

// Lock results reach the tuner status publisher here, on the tuner's thread, and the transport
// stream publisher later on the task thread. The report is kept when the queue is full, so the
// transport stream publisher hears every lock result, in order.
void IVRAControlTask::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) {
    m_tunerStatusPublisher.lockSucceeded(address, plpIds, static_cast<int>(getTunerIndex(tuner)));
    postReport(new (quolt::neverFail) TransportStreamMessage(TransportStreamMessage::LOCK_SUCCEEDED, address, plpIds));
}

void IVRAControlTask::lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) {
    m_tunerStatusPublisher.lockFailed(address, static_cast<int>(getTunerIndex(tuner)));
    postReport(new (quolt::neverFail) TransportStreamMessage(TransportStreamMessage::LOCK_FAILED, address));
}

void IVRAControlTask::lockInProgress(const TransportStreamAddress& address, AnyTuner& tuner) {
    m_tunerStatusPublisher.lockInProgress(address, static_cast<int>(getTunerIndex(tuner)));
}

void IVRAControlTask::lostLock(const TransportStreamAddress& address, AnyTuner& tuner) {
    m_tunerStatusPublisher.lostLock(address, static_cast<int>(getTunerIndex(tuner)));
    postReport(new (quolt::neverFail) TransportStreamMessage(TransportStreamMessage::LOCK_LOST, address));
}

void IVRAControlTask::lockSucceededAnalog(const TransportStreamAddress& address, AnyTuner& tuner) {
    m_tunerStatusPublisher.lockSucceededAnalog(address, static_cast<int>(getTunerIndex(tuner)));
}

void IVRAControlTask::lockFailedAnalog(const TransportStreamAddress& address, AnyTuner& tuner) {
    m_tunerStatusPublisher.lockFailedAnalog(address, static_cast<int>(getTunerIndex(tuner)));
}

void IVRAControlTask::audioFilePlaybackCompleteEvent() { m_audioFilePlaybackPublisher.playbackComplete(); }

void IVRAControlTask::videoDecodingStoppedEvent() { m_videoEventPublisher.videoDecodingStoppedEvent(); }

void IVRAControlTask::videoDecodingRestartedEvent() { m_videoEventPublisher.videoDecodingRestartedEvent(); }

void IVRAControlTask::videoDecodingErrorEvent() { m_videoEventPublisher.videoDecodingErrorEvent(); }

void IVRAControlTask::videoAttributeChangedEvent(ZAZ_VideoAspectRatio aspectRatio, ZAZ_VideoAFD afd) {
    m_videoEventPublisher.videoAttributeChangedEvent(aspectRatio, afd);
}

void IVRAControlTask::videoShowingEvent(bool showing) { m_videoEventPublisher.videoShowingEvent(showing); }

// While the main decoder set shows video, the scaling also goes to the task thread for the video
// control, which joins with the audio and video subsystem; the listeners hear it in every case.
// The windows reach the MHEG client on the task thread; a message the full queue refuses is dropped.
void IVRAControlTask::videoScalingEvent(bool scaled, const VideoWindowPair& windows) {
    if (m_selectedVideoDecoderSet.load() == DECODER_SET_MAIN) {
        VideoIFScalingMessage* message = new (quolt::neverFail) VideoIFScalingMessage(DECODER_SET_MAIN, scaled, 0, windows);
        if (!postMessage(message)) delete message;
    }
    m_videoEventPublisher.videoScalingEvent(scaled);
}

// Priming waits for the main video to decode; every tuner's primer supervisor may act now.
void IVRAControlTask::videoDecodeStartedEvent(ZAZ_VideoAspectRatio) {
    for (const std::unique_ptr<PrimerSupervisor>& primers : m_primerSupervisors) primers->process();
}

void IVRAControlTask::imageDecodedEvent(bool success, UString name, void* data) {
    if (success) {
        m_imageDecodedPublisher.imageDecodeSuccessful(name, data);
    } else {
        m_imageDecodedPublisher.imageDecodeFailed(name, data);
    }
}

void IVRAControlTask::reminderEventStarting(const IVRAReminder* reminder) {
    if (reminder != nullptr) m_reminderPublisher.reminderStarted(*reminder);
}

void IVRAControlTask::reminderEventFinishing(const IVRAReminder* reminder) {
    if (reminder != nullptr) m_reminderPublisher.reminderFinished(*reminder);
}

void IVRAControlTask::mouseEvent(ZAZ_MouseEventData event) {
    if (AnyMouseEventPublisher* publisher = m_collaborators.mousePublisher) publisher->mouseEvent(event);
}

void IVRAControlTask::usbMouseDetected() {
    if (AnyMouseEventPublisher* publisher = m_collaborators.mousePublisher) publisher->usbMouseDetected();
}

void IVRAControlTask::usbMouseUnplugged() {
    if (AnyMouseEventPublisher* publisher = m_collaborators.mousePublisher) publisher->usbMouseUnplugged();
}

TeletextNotificationPublisher* IVRAControlTask::getTeletextNotificationPublisher() {
    static TeletextNotificationPublisher publisher;
    return &publisher;
}

TeletextSubtitleNotificationPublisher* IVRAControlTask::getTeletextSubtitleNotificationPublisher() {
    static TeletextSubtitleNotificationPublisher publisher;
    return &publisher;
}
