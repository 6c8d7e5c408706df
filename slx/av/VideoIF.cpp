/*
 * Runs one video decoder through AnyZazVideoIF, for live streams and for I-frames, and keeps mode,
 * PID, showing and freeze state under m_mutex. Methods whose names end in Locked expect the caller
 * to hold that mutex. A live start only sets the decoder going: its reports arrive in videoStatus,
 * which posts a message, and handleCallback turns DECODING_STARTED into scaling and showing. Show,
 * hide and freeze requests pass the arbitrator first. initialise has to come before the other
 * calls, since it sets the pointers they use.
 */
#include "slx/av/VideoIF.h"

#include "slx/acquisition/AnyMediaPidRemapper.h"
#include "slx/av/AnyVideoScalingPolicy.h"
#include "slx/av/AnyZazVideoIF.h"
#include "slx/av/SolvaneIcsDecryptionData.h"
#include "utilities/AnyCallbackMonitor.h"

namespace {

bool liveSource(ZAZ_DeviceSource source) { return source <= 3 || source == 6 || source == 8; }

// The key points into the block's own storage, so the block must stay unchanged while the key is
// in use. An empty block becomes size 0 with a null pointer.
ZAZ_DescramblerKey keyOf(const SolvaneIcsDecryptionData::KeyBlock& block) {
    return ZAZ_DescramblerKey{static_cast<uint32_t>(block.size()), block.empty() ? nullptr : block.data()};
}

}  // namespace

// m_showRequested starts true, so the first DECODING_STARTED shows the picture even when no client
// has called showVideo.
VideoIF::VideoIF()
    : m_video(nullptr),
      m_policy(nullptr),
      m_arbitrator(nullptr),
      m_monitor(nullptr),
      m_remapper(nullptr),
      m_outputResolution(nullptr),
      m_pid(NO_PID),
      m_streamType(0),
      m_mode(STOPPED),
      m_presentationEnabled(false),
      m_showing(false),
      m_frozen(false),
      m_showRequested(true),
      m_scalingEnabled(false),
      m_descrambler(nullptr) {}

VideoIF::~VideoIF() {
    if (m_outputResolution != nullptr) m_outputResolution->detachOutputResolutionMonitorListener(*this);
    if (m_descrambler != nullptr) ZAZ_DescramblerChannelClose(m_descrambler);
}

bool VideoIF::initialise(AnyZazVideoIF& video, AnyVideoScalingPolicy& policy, AnyVideoClientArbitrator& arbitrator,
                         AnyCallbackMonitor& monitor, AnyOutputResolutionMonitor& outputResolution) {
    m_video = &video;
    m_policy = &policy;
    m_arbitrator = &arbitrator;
    m_monitor = &monitor;
    m_backlog.reset(new CallbackBacklog(monitor, MESSAGE_KINDS));
    if (!m_mutex.initialise()) return false;
    // Set only once the mutex is ready, because the listener call-back locks it. The destructor
    // detaches only when this pointer is set, so a failed initialise leaves nothing to detach.
    m_outputResolution = &outputResolution;
    outputResolution.attachOutputResolutionMonitorListener(*this);
    return true;
}

void VideoIF::setPidRemapper(AnyMediaPidRemapper* remapper) {
    ZidadMutexLock lock(m_mutex);
    m_remapper = remapper;
}

bool VideoIF::open() {
    if (!m_video->open(*this)) return false;
    m_video->updateVideoFormatParamsFromStream();
    return true;
}

void VideoIF::close() { m_video->close(); }

bool VideoIF::setTransportStreamSource(ZAZ_DeviceSource source) {
    ZidadMutexLock lock(m_mutex);
    // The source is fixed while a live stream is recorded, even a frozen one; stop the video
    // before changing it.
    if (m_mode == LIVE_VIDEO) return false;
    m_video->setTransportStreamSource(source);
    return true;
}

ZAZ_DeviceSource VideoIF::getTransportStreamSource() { return m_video->getTransportStreamSource(); }

// Leaves the picture unshown until the decoder reports DECODING_STARTED. An I-frame on screen
// blocks the start and has to be hidden first.
bool VideoIF::startDVBVideo(unsigned pid, unsigned streamType, const SolvaneIcsDecryptionData* decryption) {
    ZidadMutexLock lock(m_mutex);
    if (!liveSource(m_video->getTransportStreamSource())) return false;
    if (m_mode == IFRAME && m_showing) return false;
    // The remapper runs before the range and same-stream checks, so these and m_pid work with the
    // PID it leaves.
    if (m_remapper != nullptr) m_remapper->remapPid(pid);
    if (pid >= NO_PID) return false;
    // Starting the stream that is already live succeeds without a restart, so the picture is not
    // interrupted and the decryption data is not looked at.
    if (m_mode == LIVE_VIDEO && pid == m_pid && streamType == m_streamType) return true;
    if (!stopLocked()) return false;
    m_pid = pid;
    m_streamType = streamType;
    // Until DECODING_STARTED sets this again, showLocked does nothing, so a showVideo made
    // meanwhile is only remembered.
    m_presentationEnabled = false;
    m_showing = false;
    // Under a freeze the stream is only recorded as live; freezeVideo starts it from m_pid and
    // m_streamType when the freeze ends.
    if (m_frozen) {
        m_mode = LIVE_VIDEO;
        return true;
    }
    if (!m_video->isVideoStreamTypeSupported(streamType)) {
        m_pid = NO_PID;
        m_streamType = 0;
        return false;
    }
    if (!m_video->startVideo(pid, streamType)) return false;
    m_mode = LIVE_VIDEO;
    if (decryption != nullptr && decryption->isPidEncrypted(static_cast<int>(pid))) openDescrambler(*decryption);
    return true;
}

// Reads m_pid, so the caller sets that first. The PID is bound only after the keys are accepted.
// No failure is returned: the video start that led here still succeeds.
void VideoIF::openDescrambler(const SolvaneIcsDecryptionData& decryption) {
    closeDescrambler();
    ZAZ_DescramblerOpenRequest request{0, static_cast<uint16_t>(m_pid), 14, 6};
    m_descrambler = ZAZ_DescramblerChannelOpen(&request);
    if (m_descrambler == nullptr) return;
    // The descrambler takes the two keys, then the two IVs (the even entry first in each pair):
    // the even key and the odd key, each with the stream's one IV.
    using D = SolvaneIcsDecryptionData;
    // Keys the descrambler refuses (a block longer than a key) leave the PID unbound and the
    // channel closed: nothing is descrambled with what an earlier stream left in the slot.
    if (!ZAZ_DescramblerSetKeysAndIVs(m_descrambler, keyOf(decryption.keys[D::EVEN_KEY]), keyOf(decryption.keys[D::ODD_KEY]),
                                      keyOf(decryption.keys[D::INITIALISATION_VECTOR]),
                                      keyOf(decryption.keys[D::INITIALISATION_VECTOR]))) {
        closeDescrambler();
        return;
    }
    ZAZ_DescramblerSetPid(m_descrambler, static_cast<uint16_t>(m_pid));
}

void VideoIF::closeDescrambler() {
    // A close that fails keeps the handle, so the next closeDescrambler call tries again.
    if (m_descrambler != nullptr && ZAZ_DescramblerChannelClose(m_descrambler)) m_descrambler = nullptr;
}

bool VideoIF::startNonDVBVideo() {
    ZidadMutexLock lock(m_mutex);
    if (m_video->getTransportStreamSource() < 4) return true;
    // A live stream or a visible I-frame is left as it is, and the call still counts as a success.
    if ((m_mode == IFRAME && m_showing) || m_mode == LIVE_VIDEO) return true;
    m_pid = NO_PID;
    m_streamType = 0;
    if (m_frozen) {
        m_mode = LIVE_VIDEO;
        return true;
    }
    if (m_video->startVideo(NO_PID, 0)) {
        m_mode = LIVE_VIDEO;
        return true;
    }
    return m_mode == LIVE_VIDEO;
}

bool VideoIF::stopVideo() {
    ZidadMutexLock lock(m_mutex);
    return stopLocked();
}

// Ends live video and closes the descrambler channel in whatever mode. An I-frame keeps its mode,
// as only LIVE_VIDEO is turned into STOPPED here. When the decoder refuses to stop, mode and PID
// stay, so the stream still counts as live.
bool VideoIF::stopLocked() {
    bool result = true;
    if (m_mode == LIVE_VIDEO) {
        // A frozen stream has no running decoder: freezeVideo stopped it, or the start was put
        // off. The short circuit avoids a second stop.
        bool stopped = m_frozen || m_video->stopVideo();
        if (stopped) {
            m_mode = STOPPED;
            m_scalingEnabled = false;
            m_presentationEnabled = false;
            m_pid = NO_PID;
            m_streamType = 0;
        } else {
            result = false;
        }
    }
    closeDescrambler();
    return result;
}

// Returns true also when the arbitrator says no, for instance because another client still hides
// the picture; the result reports a failure of the decoder call only.
bool VideoIF::showVideo(ClientID client) {
    ZidadMutexLock lock(m_mutex);
    if (!m_arbitrator->requestShowVideo(client)) return true;
    // Remembered even when nothing can be shown yet, so that DECODING_STARTED can show the picture
    // later.
    m_showRequested = true;
    return showLocked();
}

bool VideoIF::showLocked() {
    if (!m_presentationEnabled || m_mode != LIVE_VIDEO || !m_showRequested) return true;
    // Observers hear only of a change, while the decoder call below is repeated on each show.
    if (!m_showing) m_notifier.videoShowingEvent(true);
    m_showing = true;
    return m_video->showVideo();
}

bool VideoIF::hideVideo(ClientID client) {
    ZidadMutexLock lock(m_mutex);
    if (!m_arbitrator->requestHideVideo(client)) return true;
    m_showRequested = false;
    return hideLocked();
}

// Leaves m_showRequested alone, so a hide after a decoding error does not cancel the clients' wish
// to show. I-frames are passed over because hideIframe handles them.
bool VideoIF::hideLocked() {
    if (m_mode == IFRAME) return true;
    if (m_mode == LIVE_VIDEO && m_showing) {
        m_notifier.videoShowingEvent(false);
        m_showing = false;
    }
    return m_video->hideVideo();
}

bool VideoIF::isVideoShowing() {
    ZidadMutexLock lock(m_mutex);
    return m_showing;
}

unsigned VideoIF::getVideoPid() {
    ZidadMutexLock lock(m_mutex);
    return m_pid;
}

unsigned VideoIF::getVideoStreamType() {
    ZidadMutexLock lock(m_mutex);
    return m_streamType;
}

VideoIF::Mode VideoIF::mode() {
    ZidadMutexLock lock(m_mutex);
    return m_mode;
}

bool VideoIF::isFrozen() {
    ZidadMutexLock lock(m_mutex);
    return m_frozen;
}

// m_showing serves live video and I-frames alike; the mode tells which of them is on screen.
bool VideoIF::iframeShowing() {
    ZidadMutexLock lock(m_mutex);
    return m_showing && m_mode == IFRAME;
}

bool VideoIF::videoShowing() {
    ZidadMutexLock lock(m_mutex);
    return m_showing && m_mode == LIVE_VIDEO;
}

bool VideoIF::resetAFD() {
    ZidadMutexLock lock(m_mutex);
    m_video->resetAFD();
    m_video->updateVideoFormatParamsFromStream();
    // Sent whether or not the parameters changed, unlike the event for FORMAT_CHANGED, which
    // depends on the update's result.
    m_notifier.videoAttributeChangedEvent(m_video->getVideoAspectRatio(), m_video->getAfd());
    return true;
}

// A freeze stops the decoder but keeps m_mode at LIVE_VIDEO together with the PID and stream type,
// because unfreezing restarts from them. Refused and repeated requests return true and change
// nothing.
bool VideoIF::freezeVideo(ClientID client, bool freeze) {
    ZidadMutexLock lock(m_mutex);
    if (!m_arbitrator->requestFreezeVideo(client, freeze) || freeze == m_frozen) return true;
    m_frozen = freeze;
    // With no live stream only the flag changes; a later start reads it and puts off the decoder.
    if (m_mode != LIVE_VIDEO) return true;
    if (freeze) {
        m_video->stopVideo();
        return true;
    }
    if (!m_video->isVideoStreamTypeSupported(m_streamType)) {
        m_pid = NO_PID;
        m_streamType = 0;
        return false;
    }
    return m_video->startVideo(m_pid, m_streamType);
}

bool VideoIF::loadIframe(const unsigned char* data, long size, ZAZ_VideoStreamType type) {
    ZidadMutexLock lock(m_mutex);
    if (m_mode == IFRAME && m_showing) return false;
    stopLocked();
    m_showing = false;
    bool loaded = m_video->loadIframe(data, size, type);
    if (loaded) m_mode = IFRAME;
    // A loaded I-frame can be scaled at once, whereas live video waits for DECODING_STARTED.
    m_scalingEnabled = loaded;
    m_presentationEnabled = loaded;
    return loaded;
}

bool VideoIF::showIframe() {
    ZidadMutexLock lock(m_mutex);
    if (m_mode != IFRAME || m_showing) return true;
    m_showing = true;
    return m_video->showIframe();
}

bool VideoIF::hideIframe() {
    ZidadMutexLock lock(m_mutex);
    if (m_mode != IFRAME || !m_showing) return true;
    bool hidden = m_video->hideIframe();
    // Cleared only after the decoder has hidden the frame, so a failed call can be repeated.
    if (hidden) m_showing = false;
    return hidden;
}

bool VideoIF::updatePosition() {
    ZidadMutexLock lock(m_mutex);
    return updatePositionLocked();
}

// Takes the mutex through updatePosition, as the output resolution monitor calls in from outside
// this class.
void VideoIF::fullScreenOutputResolutionChanged() { updatePosition(); }

// Asks the policy for windows and signalling at the current output size, tells the observers, sets
// the signalling and moves the picture last. It does nothing until a stream has started decoding
// or an I-frame is loaded.
bool VideoIF::updatePositionLocked() {
    if (!m_scalingEnabled) return true;
    unsigned width = 0, height = 0;
    m_outputResolution->getFullScreenOutputResolution(&width, &height);
    VideoWindowPair windows;
    VideoDecoderConversionAndSignalling signalling;
    m_policy->calculateScalingWindowsAndParameters(windows, signalling, width, height);
    bool fullScreen = m_policy->fullScreenScalingWindows();
    m_notifier.videoScalingEvent(fullScreen, m_policy->getDisplayScalingWindows());
    // SCART signalling is set by device 0 only, so a second decoder's picture does not change it.
    if (m_video->getDeviceNumber() == 0) {
        m_video->setScartAspectRatio(0, signalling.scartAspectRatio == SCART_CODE_16_9 ? ZAZ_SCART_16X9 : ZAZ_SCART_4X3);
    }
    m_video->setWSSAspectRatioCode(signalling.wssAspectRatio);
    m_notifier.dfcChangedEvent(signalling.dfc, fullScreen);
    // The flag is true for each code other than the 16:9 one, matching the choice of ZAZ_SCART_4X3
    // above.
    m_notifier.outputAspectRatioChangedEvent(signalling.scartAspectRatio != SCART_CODE_16_9);
    m_video->setNonLinearScaling(m_policy->getHorizontalNonLinearScaling());
    return m_video->updatePosition(&windows.inputWindow(), &windows.outputWindow());
}

// The plain pass-through calls from here on take no lock, as they use none of the state that
// m_mutex guards.
bool VideoIF::bringToFront() { return m_video->bringToFront(); }

bool VideoIF::sendToBack() { return m_video->sendToBack(); }

bool VideoIF::setVideoEncodingMode(ZAZ_VideoEncodingMode mode) { return m_video->setVideoEncodingMode(mode); }

bool VideoIF::encodingCapability(unsigned* capability) { return m_video->encodingCapability(capability); }

ZAZ_VideoEncodingMode VideoIF::videoEncodingMode() { return m_video->getVideoEncodingMode(); }

ZAZ_VideoAFD VideoIF::getAFD() { return m_video->getAfd(); }

ZAZ_VideoAspectRatio VideoIF::getVideoAspectRatio() { return m_video->getVideoAspectRatio(); }

float VideoIF::getVideoExactAspectRatio() { return m_video->getVideoExactAspectRatio(); }

bool VideoIF::setWSSAspectRatioCode(ZAZ_WSS_AspectRatioCode code) { return m_video->setWSSAspectRatioCode(code); }

bool VideoIF::setWSSMode(const URect& subtitles) {
    ZAZ_WSS_Subtitles value = 0;
    // No subtitles gives 0. Otherwise the value is 1 when InRect accepts the rectangle for the
    // active video region, and 2 when it does not.
    if (!subtitles.IsEmpty()) value = m_policy->getActiveVideoRegion().InRect(subtitles) ? 1 : 2;
    return m_video->setWSSSubtitles(value);
}

// The result tells whether the scaling windows are full screen, not whether the call worked; dfc
// is written in both cases.
bool VideoIF::getCurrentDfc(DecoderFormatConversion& dfc) {
    VideoDecoderConversionAndSignalling signalling;
    m_policy->getDfcAndSignalling(signalling);
    dfc = signalling.dfc;
    return m_policy->fullScreenScalingWindows();
}

ZAZ_VideoTVZoomMode VideoIF::getCurrentTVZoomMode() { return m_policy->getTvZoomMode(); }

// Observer lists change under the same mutex that is held while events are raised, so a list
// cannot change in the middle of an event.
void VideoIF::attach(AnyVideoIFEventsObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    m_notifier.attach(observer);
}

void VideoIF::detach(AnyVideoIFEventsObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    m_notifier.detach(observer);
}

void VideoIF::attach(AnyDFCObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    m_notifier.attach(observer);
}

void VideoIF::detach(AnyDFCObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    m_notifier.detach(observer);
}

void VideoIF::attach(AnyExternalVideoEventsObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    m_notifier.attach(observer);
}

void VideoIF::detach(AnyExternalVideoEventsObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    m_notifier.detach(observer);
}

bool VideoIF::isVideoProgressive() { return m_video->isVideoProgressive(); }

unsigned VideoIF::getDecodeWidth() { return m_video->getDecodeWidth(); }

unsigned VideoIF::getDecodeHeight() { return m_video->getDecodeHeight(); }

bool VideoIF::isVideoDecodingPresent() { return m_video->isVideoDecodingPresent(); }

// Records a stream as live without starting the decoder. Scaling and showing are not enabled here;
// they still wait for DECODING_STARTED.
bool VideoIF::notifyVideoDecodingStarted(unsigned pid, unsigned streamType) {
    ZidadMutexLock lock(m_mutex);
    m_mode = LIVE_VIDEO;
    m_pid = pid;
    m_streamType = streamType;
    return true;
}

bool VideoIF::setVideoDisplayFormat(VideoDisplayFormat format) { return m_video->setVideoDisplayFormat(format); }

// Only queues the report, without taking m_mutex; the work is done in handleCallback. Unknown
// status values, and reports that come before initialise has made the backlog, are dropped.
void VideoIF::videoStatus(ZAZ_VideoStatus status, unsigned value) {
    if (status >= MESSAGE_KINDS || !m_backlog) return;
    // The cast to AnyCallbackHandler* comes before the conversion to an integer because, with
    // several base classes, that address can differ from this.
    ZIDAD_Message message = {{status, reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(this)), value}};
    m_backlog->post(message);
}

void VideoIF::handleCallback(const ZIDAD_Message& message) {
    uintptr_t id = message.word[0];
    if (id < MESSAGE_KINDS) {
        ZidadMutexLock lock(m_mutex);
        switch (id) {
        case DECODING_STARTED:
            m_video->updateVideoFormatParamsFromStream();
            m_notifier.videoDecodeStartedEvent(m_video->getVideoAspectRatio());
            // A report that arrives after the stream was stopped must not enable scaling or
            // showing again.
            if (m_mode == LIVE_VIDEO) {
                m_scalingEnabled = true;
                m_presentationEnabled = true;
            }
            // Position comes before show, so the picture appears in its final window.
            updatePositionLocked();
            showLocked();
            break;
        case FORMAT_CHANGED:
            if (m_video->updateVideoFormatParamsFromStream()) {
                m_notifier.videoAttributeChangedEvent(m_video->getVideoAspectRatio(), m_video->getAfd());
            }
            if (m_presentationEnabled) updatePositionLocked();
            break;
        case DECODING_ERROR:
            // Hides without a client request, so the next DECODING_STARTED can bring the picture
            // back.
            hideLocked();
            m_notifier.videoDecodingErrorEvent();
            break;
        case DECODING_RESTARTED: m_notifier.videoDecodingRestartedEvent(); break;
        case DECODING_STOPPED: m_notifier.videoDecodingStoppedEvent(); break;
        default: break;
        }
    }
    // Runs for each message, also one with an unknown id, and after the block above has released
    // the mutex.
    if (m_backlog) m_backlog->flush();
}
