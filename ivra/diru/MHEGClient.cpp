/*
 * Puts the MHEG engine's video, audio, OSD, key and media-player requests onto decoders it shares
 * with the rest of the receiver. processState() creates the three device proxies once resources
 * are requested and both enables are set, and drops them when one of these goes. Engine calls take
 * the MHEG side of the resource lock and state changes the middleware side;
 * suspendEngineAndRelease() passes it across so that the engine can finish. Scaling and stream
 * restoration are posted to the call-back monitor and done in handleCallback(). m_mutex guards
 * only the window pair and the pending flag.
 */
#include "ivra/diru/MHEGClient.h"

#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/diru/AnyMHEGMediaPlayerIF.h"
#include "ivra/diru/OsdBackground.h"
#include "ivra/publishers/AnyMHEGInterruptionStatusPublisher.h"
#include "porting/media/zaz_descrambler.h"
#include "slx/av/AnyAudioOutputControl.h"
#include "slx/av/AnyMp2AudioPlayer.h"
#include "slx/av/AnyVideoIF.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioProxy.h"
#include "slx/av/KeypressManager.h"
#include "slx/av/MHEGScalingHelper.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/SubtitleClient.h"
#include "slx/av/SubtitleIF.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/av/VideoProxy.h"
#include "slx/av/VideoResourceManager.h"
#include "slx/core/DIRU_IcsDecryptionData.h"
#include "slx/core/Iso13818.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/MhegHostCalls.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/selection/WaitingServiceComponentSelector.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("slx/mhegclient", false);

namespace {

// The component tag the supervisor takes as "no tag": its default component.
const int kDefaultTag = 256;
// The memory transport-stream player's device source, which the media player's keys descramble.
const uint32_t kMediaPlayerSource = 8;
// The descrambling algorithm of encrypted interaction-channel streams.
const uint32_t kIcsAlgorithm = 14;

// The engine's -1 becomes 256, which no real tag can equal because a component tag is eight bits
// wide; a tag such as 5 passes unchanged.
int tagFor(int componentTag) { return componentTag == -1 ? kDefaultTag : componentTag; }

// The MHEG side of the resource lock for a scope.
class MhegResourceLock {
public:
    // The lock is not recursive, so a method holding it must not call another that takes it.
    // Device tests therefore come in two forms: hasVideoDevice() and its like for callers already
    // under the lock, holdsVideoDevice() and its like, which take it themselves.
    explicit MhegResourceLock(ResourceAccess& access) : m_access(access) { m_access.lockForMHEG(); }
    ~MhegResourceLock() { m_access.unlockForMHEG(); }

private:
    // A copy would give the lock back a second time.
    MhegResourceLock(const MhegResourceLock&) = delete;
    MhegResourceLock& operator=(const MhegResourceLock&) = delete;
    ResourceAccess& m_access;
};

void copyKey(SolvaneIcsDecryptionData::KeyBlock& block, const DIRU_IcsDecryptionKey& key) {
    // Cleared first, so that an absent key leaves an empty block instead of the previous stream's
    // key; mediaPlayerDecryptionKeys() reports an empty block as failure.
    block.clear();
    if (key.data != nullptr && key.length > 0) block.assign(key.data, key.data + key.length);
}

}  // namespace

// The video start template: before a video component starts, the I-frame goes and the decoder's
// current PID and type are noted; after a successful start the video scaling is recalculated.
class MHEGClient::VideoStartTemplate {
public:
    explicit VideoStartTemplate(MHEGClient& client) : m_client(client), m_pid(0), m_type(0) {}
    void preStart() {
        if (m_client.m_video == nullptr) return;
        m_client.m_video->hideIframe();
        m_pid = m_client.m_video->getVideoPid();
        m_type = m_client.m_video->getVideoStreamType();
    }
    void postStart(bool started) {
        if (started) m_client.recalculateMhegVideoScaling();
    }

private:
    MHEGClient& m_client;
    unsigned m_pid;
    unsigned m_type;
};

// The audio start template: the audio clip stops before a component starts.
class MHEGClient::AudioStartTemplate {
public:
    explicit AudioStartTemplate(MHEGClient& client) : m_client(client) {}
    void preStart() {
        if (m_client.m_with.audio != nullptr) m_client.m_with.audio->getMp2AudioPlayer().audioFileStop(true);
    }

private:
    MHEGClient& m_client;
};

// The arbitrator, the OSD manager, the resource access and the key manager must be given, as they
// are used without a null test. The audio, subtitle, monitor, settings and output resolution
// collaborators may be null.
MHEGClient::MHEGClient(const Collaborators& with)
    : m_with(with),
      m_video(with.videoManager != nullptr ? with.videoManager->getVideoAccessor(DECODER_SET_MAIN) : nullptr),
      m_scalingHelper(nullptr),
      m_settings(nullptr),
      m_interruption(nullptr),
      m_keyForwarding(true),
      m_audioClientId(-1),
      m_clipDone(nullptr),
      m_clipData(nullptr),
      m_audioSaved(false),
      m_subtitleSaved(false),
      m_videoDeviceHeld(false),
      m_keyClient(false),
      m_osdWidth(0),
      m_osdHeight(0),
      m_osdColourModel(zaze::ColourModel::CLUT8),
      m_resourcesRequested(false),
      m_enabledByUI(false),
      m_enabledByServiceSupervisor(false),
      m_muteRequest(0),
      m_videoRequest(0),
      m_iframeType(0),
      m_iframeLoaded(false),
      m_interruptible(true),
      m_recalculationPending(false),
      m_pinState(1),
      m_desktopColour(0),
      m_observingClips(false),
      m_osdLocked(false) {
    for (unsigned i = 0; i < PALETTE_SIZE; ++i) {
        // Entries past the MHEG palette, or the whole table when no palette is given, are set to
        // the zero colour so that setPalette() never passes on undefined ones.
        m_palette[i] = (i < MHEG_PALETTE_SIZE && with.mhegPalette != nullptr) ? with.mhegPalette[i] : zaze::Colour(0, 0, 0, 0);
    }
    // ipSettingsUpdated() finds the slot by its device number, so this has to be set before the
    // listener is registered at the end.
    m_ipParams[1].device = 1;
    m_with.arbitrator->registerResourceClient(*this);
    // Must come before initialiseOsdScalingWindows(), which builds its windows from this width and
    // height.
    m_with.osdManager->getScreenResolution(&m_osdWidth, &m_osdHeight, &m_osdColourModel);
    if (m_with.outputResolution != nullptr) m_with.outputResolution->attachOutputResolutionMonitorListener(*this);
    initialiseOsdScalingWindows();
    if (m_with.ipSettings != nullptr) m_with.ipSettings->registerListener(this);
}

MHEGClient::~MHEGClient() {
    if (m_with.ipSettings != nullptr) m_with.ipSettings->deregisterListener(this);
    if (m_with.outputResolution != nullptr) m_with.outputResolution->detachOutputResolutionMonitorListener(*this);
    if (m_interruption != nullptr) m_interruption->deregisterListener(this);
    m_with.keys->deregisterKeypressClient(*this);
    {
        // Engine calls test the proxies under the MHEG side of the lock, so they are destroyed
        // under the middleware side. The scope ends before the arbitrator is told that the client
        // is gone.
        SolvaneResourceLock hold(*m_with.access);
        m_audioProxy.reset();
        m_osdProxy.reset();
        m_videoProxy.reset();
    }
    m_with.arbitrator->deregisterResourceClient(*this);
    if (m_observingClips && m_with.audio != nullptr) m_with.audio->getMp2AudioPlayer().detach(*this);
}

// Each failed step returns false and leaves the earlier ones in place. The settings are kept even
// then, so getTVAspectRatio() works after a failed start.
bool MHEGClient::initialise(ApplicationDisplaySettings& settings) {
    m_settings = &settings;
    if (m_with.descramblerDevice && !m_with.descramblerDevice()) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("no descrambler device\n"));
        return false;
    }
    if (ZAZ_DescramblerIsAlgorithmSupported(kIcsAlgorithm) == 0) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("descrambling algorithm %u is not supported\n", kIcsAlgorithm));
        return false;
    }
    if (m_with.audio == nullptr) return false;
    m_with.audio->getMp2AudioPlayer().attach(*this);
    // Remembered at once, so the destructor detaches from the clip player even when the audio
    // registration below fails.
    m_observingClips = true;
    // -1 stands for not registered: a repeated call keeps an id it already has and asks again only
    // after a -1.
    if (m_audioClientId == -1) m_audioClientId = m_with.audio->getAudioOutputControl().registerClient();
    if (m_audioClientId < 0) return false;
    return true;
}

// Leaves the old publisher but does not join the new one: resume() registers the listener and
// suspend() removes it. A publisher set while the engine is running is joined at the next
// resume().
void MHEGClient::setInterruptionStatusPublisher(AnyMHEGInterruptionStatusPublisher* publisher) {
    if (m_interruption != nullptr && m_interruption != publisher) m_interruption->deregisterListener(this);
    m_interruption = publisher;
}

// ---- Profiles ----

int MHEGClient::engineProfileFor(int solvaneProfile) {
    // The table swaps 0 with 2 and 1 with 3 and leaves 4 to 6 alone. It is its own inverse, which
    // is why solvaneProfileFor() has the same numbers: 0 goes to 2 and 2 comes back to 0. A change
    // to one table needs the matching change in the other.
    static const int table[] = {2, 3, 0, 1, 4, 5, 6};
    return solvaneProfile >= 0 && solvaneProfile <= 6 ? table[solvaneProfile] : -1;
}

int MHEGClient::solvaneProfileFor(int engineProfile) {
    static const int table[] = {2, 3, 0, 1, 4, 5, 6};
    return engineProfile >= 0 && engineProfile <= 6 ? table[engineProfile] : -1;
}

bool MHEGClient::selectMhegProfile(SolvaneMHEGProfile profile) {
    int engine = engineProfileFor(int(profile));
    // The sign is tested first, so a profile outside the table does not reach the engine as -1.
    return engine >= 0 && DIRU_SelectProfile(engine);
}

bool MHEGClient::getMhegProfile(SolvaneMHEGProfile& profile) const {
    int solvane = solvaneProfileFor(DIRU_GetProfile());
    if (solvane < 0) return false;
    profile = SolvaneMHEGProfile(solvane);
    return true;
}

bool MHEGClient::isMhegProfileSupported(SolvaneMHEGProfile profile) const {
    int engine = engineProfileFor(int(profile));
    return engine >= 0 && DIRU_IsProfileSupported(engine) == 1;
}

// ---- State ----

void MHEGClient::requestResources() {
    SolvaneResourceLock hold(*m_with.access);
    m_resourcesRequested = true;
    processState();
}

void MHEGClient::releaseResources() {
    SolvaneResourceLock hold(*m_with.access);
    m_resourcesRequested = false;
    processState();
}

bool MHEGClient::enabledByUI() {
    SolvaneResourceLock hold(*m_with.access);
    m_enabledByUI = true;
    processState();
    return true;
}

bool MHEGClient::disabledByUI() {
    SolvaneResourceLock hold(*m_with.access);
    m_enabledByUI = false;
    processState();
    return true;
}

bool MHEGClient::enabledByServiceSupervisor() {
    SolvaneResourceLock hold(*m_with.access);
    m_enabledByServiceSupervisor = true;
    processState();
    return true;
}

bool MHEGClient::disabledByServiceSupervisor() {
    SolvaneResourceLock hold(*m_with.access);
    m_enabledByServiceSupervisor = false;
    processState();
    return true;
}

bool MHEGClient::restartApplication() { return DIRU_ApplicationRestart(); }

bool MHEGClient::isMhegEnabled() const {
    SolvaneResourceLock hold(*m_with.access);
    return m_enabledByUI;
}

bool MHEGClient::isMhegEnabledByServiceSuperVisor() const {
    SolvaneResourceLock hold(*m_with.access);
    return m_enabledByServiceSupervisor;
}

// The caller holds the middleware side of the lock. With all three flags set the missing proxies
// are made; with one unset the existing ones are dropped. A proxy whose creation gave null is
// tried again at the next call.
void MHEGClient::processState() {
    if (m_resourcesRequested && m_enabledByUI && m_enabledByServiceSupervisor) {
        bool created = false;
        if (m_audioProxy == nullptr) {
            m_audioProxy.reset(AudioProxy::makeProxy(*this, *m_with.audioManager));
            created = true;
        }
        if (m_osdProxy == nullptr) {
            m_osdProxy.reset(OSDProxy::makeProxy(*this, *m_with.osdManager));
            if (m_osdProxy != nullptr) {
                if (m_osdColourModel == zaze::ColourModel::CLUT8) m_osdProxy->setPalette(m_palette);
                // The constructor's call found no OSD proxy to position, so the new one gets its
                // full-screen position here.
                initialiseOsdScalingWindows();
            }
            created = true;
        }
        if (m_videoProxy == nullptr) {
            m_videoProxy.reset(VideoProxy::makeProxy(*this, *m_with.videoManager));
            created = true;
        }
        // When all three proxies exist already nothing has changed, and a repeated enable must not
        // register for keys or arbitrate again.
        if (!created) return;
        m_with.keys->registerKeypressClient(*this);
        m_keyClient = true;
        trace_output(&s_tracer, 3, 1, 0, trace_string("the engine takes its devices\n"));
    } else if (m_audioProxy != nullptr || m_osdProxy != nullptr || m_videoProxy != nullptr) {
        // The engine is suspended while its proxies still exist; only then may the devices be
        // taken from under it.
        suspendEngineAndRelease();
        m_audioProxy.reset();
        m_osdProxy.reset();
        m_videoProxy.reset();
        m_with.keys->deregisterKeypressClient(*this);
        m_keyClient = false;
        trace_output(&s_tracer, 3, 1, 0, trace_string("the engine gives its devices up\n"));
    }
    m_with.arbitrator->processRequests(*this);
    // Read after the arbitration, since that decides whether the proxy has its device. The copy is
    // atomic because the scaling code reads it without the resource lock.
    m_videoDeviceHeld.store(hasVideoDevice());
    // The plane shown once the arbitration has handed it over.
    if (m_osdProxy != nullptr) m_osdProxy->setDeviceVisible();
}

// The middleware side is held: the engine's side is let go while the engine is suspended, so that
// an engine call waiting for it can finish.
void MHEGClient::suspendEngineAndRelease() {
    m_with.access->transferFromSolvaneToMHEG();
    DIRU_MhegSuspend();
    // The player stops its components through this client, and stopVideoComponent() and
    // stopAudioComponent() take the MHEG side of the lock. The call therefore has to stand between
    // the two transfers.
    if (m_with.mediaPlayer != nullptr) m_with.mediaPlayer->stopStream();
    if (m_with.audio != nullptr && m_audioClientId >= 0) m_with.audio->getAudioOutputControl().muteOff(m_audioClientId);
    m_with.access->transferFromMHEGToSolvane();
}

// A proxy alone is not enough, as the arbitration may have left the device with another client.
// The caller must hold the resource lock, because processState() replaces the proxies under it.
bool MHEGClient::hasVideoDevice() const { return m_videoProxy != nullptr && m_videoProxy->hasDevice() && m_video != nullptr; }
bool MHEGClient::hasAudioDevice() const { return m_audioProxy != nullptr && m_audioProxy->hasDevice() && m_with.audio != nullptr; }
bool MHEGClient::hasOsdDevice() const { return m_osdProxy != nullptr && m_osdProxy->hasDevice(); }

// ---- Keys ----

DIRU_KeypressId MHEGClient::hostKeyFor(int key) {
    // Keys outside the range, and those inside it that the switch does not list, give -1, which
    // handleKeypress() leaves to others.
    if (key < FIRST_KEY || key > LAST_KEY) return -1;
    // The first ten keys map by subtraction: 512 gives 0, 515 gives 3, 521 gives 9.
    if (key <= 521) return key - 512;
    // The mapping is neither in order nor one to one, so it cannot be computed: 527 gives 16 but
    // 528 gives 15, and 533 jumps to 23. Keys 528, 603 and 620 all arrive as 15, and 527 and 541
    // as 16.
    switch (key) {
        case 522: return 10;
        case 523: return 11;
        case 524: return 12;
        case 525: return 13;
        case 526: return 14;
        case 527: return 16;
        case 528: return 15;
        case 529: return 17;
        case 530: return 18;
        case 531: return 19;
        case 532: return 20;
        case 533: return 23;
        case 534: return 24;
        case 535: return 25;
        case 536: return 26;
        case 537: return 27;
        case 538: return 28;
        case 539: return 29;
        case 540: return 30;
        case 541: return 16;
        case 603: return 15;
        case 620: return 15;
        default: return -1;
    }
}

// False tells the caller that the key was not used here: forwarding is off, the key has no host
// number, or the engine did not take it. The key itself is not changed.
bool MHEGClient::handleKeypress(ZAZ_keypressId& key) {
    if (!m_keyForwarding) return false;
    DIRU_KeypressId host = hostKeyFor(int(key));
    if (host < 0) return false;
    return DIRU_MhegSendKeypress(host);
}

bool MHEGClient::keypressHandlerEnable(bool enable) {
    m_keyForwarding = enable;
    return true;
}

// ---- OSD ----

bool MHEGClient::setDesktopColour(MHEG_colour colour) {
    m_desktopColour = colour;
    setOsdBackgroundColour(colour);
    return true;
}

void MHEGClient::getOsdResolution(unsigned* width, unsigned* height) const {
    if (width != nullptr) *width = m_osdWidth;
    if (height != nullptr) *height = m_osdHeight;
}

// On success the MHEG side of the lock stays held after the return, so the proxy cannot be
// replaced while the engine draws; osdUnlock() gives it back. On failure it is given back here and
// the engine must not draw.
int MHEGClient::osdLock(void** buffer, int* pitch) {
    m_with.access->lockForMHEG();
    if (m_osdProxy != nullptr && m_osdProxy->osdLock(buffer, pitch)) {
        m_osdLocked = true;
        return 1;
    }
    m_with.access->unlockForMHEG();
    return 0;
}

// The proxy's lock holds the plane's device mutex, so the proxy is not asked again whether it has
// its device; an unlock without a successful lock does nothing.
void MHEGClient::osdUnlock(const URect& changed) {
    if (!m_osdLocked) return;
    // Cleared while the lock is still held: once it is released, another osdLock() may set the
    // flag for itself.
    m_osdLocked = false;
    m_osdProxy->osdUnlock(changed);
    m_with.access->unlockForMHEG();
}

// Resets to full screen. With a 1280x720 OSD and a 1920x1080 output the stored windows map
// 1920x1080 onto itself, and the OSD is placed from 1280x720 to 1920x1080. Without an output
// resolution collaborator the OSD's own size serves for both.
void MHEGClient::initialiseOsdScalingWindows() {
    unsigned width = m_osdWidth, height = m_osdHeight;
    if (m_with.outputResolution != nullptr) m_with.outputResolution->getFullScreenOutputResolution(&width, &height);
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_windows = VideoWindowPair(width, height, width, height);
    }
    if (m_osdProxy != nullptr) m_osdProxy->setOSDPosition(DisplayWindowPair(m_osdWidth, m_osdHeight, width, height));
}

// The caller holds the middleware side of the lock, which keeps the proxy alive. The windows are
// copied under m_mutex and merged outside it, so no proxy call is made with that mutex held.
void MHEGClient::updateOsdScalingWindows() {
    if (m_osdProxy == nullptr) return;
    unsigned width = m_osdWidth, height = m_osdHeight;
    if (m_with.outputResolution != nullptr) m_with.outputResolution->getFullScreenOutputResolution(&width, &height);
    VideoWindowPair windows;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        windows = m_windows;
    }
    VideoWindowPair merged;
    merged.mergeScalings(VideoWindowPair(m_osdWidth, m_osdHeight, width, height), windows);
    const ZAZ_DisplayWindow& in = merged.inputWindow();
    const ZAZ_DisplayWindow& out = merged.outputWindow();
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("OSD at (%d,%d %dx%d) to (%d,%d %dx%d)\n", in.x, in.y, in.width, in.height, out.x, out.y, out.width, out.height));
    m_osdProxy->setOSDPosition(DisplayWindowPair(in, out));
}

// Called on the control task's thread under its task mutex: the OSD is positioned on the call-back
// monitor's thread, where the middleware side of the resource lock can be taken without the task
// mutex (the arbitration takes the two the other way round).
void MHEGClient::fullScreenOutputResolutionChanged() { recalculateMhegOsdScaling(); }

// ---- Scaling ----

void MHEGClient::adjustPointToGraphicPosition(int* x, int* y) {
    // Without a scaling helper the point stays as it is, and allowDisplayScaling() below answers
    // true.
    if (m_scalingHelper != nullptr) m_scalingHelper->adjustPointToGraphicPosition(x, y);
}

bool MHEGClient::allowDisplayScaling() { return m_scalingHelper == nullptr || m_scalingHelper->allowDisplayScaling(); }

// Requests are merged: the first sets the pending flag and posts a message, later ones find the
// flag set and return. Nothing is computed on the caller's thread, so it can be called with the
// resource lock held.
void MHEGClient::recalculateMhegVideoScaling() {
    bool post = false;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        post = !m_recalculationPending;
        m_recalculationPending = true;
    }
    if (!post || m_with.monitor == nullptr) return;
    // The pointer is cast to the handler base before it becomes an integer, because a base of a
    // class with several may lie at another address than the object itself.
    ZIDAD_Message message{{CALLBACK_VIDEO_SCALING, reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(this)), 0}};
    if (!m_with.monitor->signalCallback(message)) {
        std::lock_guard<std::mutex> hold(m_mutex);
        // If the monitor refuses the message no handler will clear the flag, and every later
        // request would be taken for a duplicate.
        m_recalculationPending = false;
    }
}

// These requests are not merged. Each message makes the handler read the windows current at that
// time, so repeated ones end at the same position.
void MHEGClient::recalculateMhegOsdScaling() {
    if (m_with.monitor == nullptr) return;
    ZIDAD_Message message{{CALLBACK_OSD_SCALING, reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(this)), 0}};
    m_with.monitor->signalCallback(message);
}

// The control task calls it under its task mutex: the OSD follows on the call-back monitor's thread.
void MHEGClient::videoScalingChanged(const VideoWindowPair& displayWindows) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_windows = displayWindows;
    }
    recalculateMhegOsdScaling();
}

void MHEGClient::handleCallback(const ZIDAD_Message& message) {
    switch (message.word[0]) {
        case CALLBACK_VIDEO_SCALING: {
            {
                std::lock_guard<std::mutex> hold(m_mutex);
                // Cleared before the calculation, so that a change arriving while it runs posts a
                // new message and is not lost.
                m_recalculationPending = false;
            }
            if (m_video == nullptr) return;
            if (getMHEGVideoScalingParameters(m_video->getVideoAspectRatio())) m_video->updatePosition();
            return;
        }
        case CALLBACK_OSD_SCALING: {
            // Taken here for the OSD position only. The video branch above works without the
            // resource lock and relies on m_videoDeviceHeld.
            SolvaneResourceLock hold(*m_with.access);
            updateOsdScalingWindows();
            return;
        }
        case CALLBACK_RESTORE_STREAMS: restoreMediaPlayerStreamsAfterSuspend(); return;
        default: return;
    }
}

// Collects the engine's windows for 4:3 and 16:9 and lets the scaling helper decide; the result
// tells handleCallback() whether the decoder's position needs an update. Without the video device
// the helper gets empty windows and action 0.
bool MHEGClient::getMHEGVideoScalingParameters(ZAZ_VideoAspectRatio aspect) {
    if (m_scalingHelper == nullptr) return false;
    DIRU_DisplayWindow in43{0, 0, 0, 0}, out43{0, 0, 0, 0}, in169{0, 0, 0, 0}, out169{0, 0, 0, 0};
    DIRU_AspectRatio ratio = 0;
    DIRU_ReceiverAction action = 0;
    if (m_videoDeviceHeld.load()) {
        action = DIRU_MhegVideoIframePosition(0, &in43, &out43, &ratio);
        // The second call gets its own copy of the ratio, so the first call's answer is the one
        // passed on. For the action the first non-zero value counts: 0 and 2 give 2, 1 and 2 give
        // 1.
        DIRU_AspectRatio second = ratio;
        DIRU_ReceiverAction other = DIRU_MhegVideoIframePosition(1, &in169, &out169, &second);
        if (action == 0) action = other;
    }
    (void)aspect;
    trace_output(&s_tracer, 4, 1, 0,
                 trace_string("video windows: action %d aspect %d, 4:3 (%d,%d %dx%d) to (%d,%d %dx%d), 16:9 (%d,%d %dx%d) to (%d,%d %dx%d)\n",
                              int(action), int(ratio), in43.x, in43.y, in43.width, in43.height, out43.x, out43.y, out43.width,
                              out43.height, in169.x, in169.y, in169.width, in169.height, out169.x, out169.y, out169.width,
                              out169.height));
    return m_scalingHelper->recalculateMhegVideoScaling(ratio, in43, out43, in169, out169, action);
}

void MHEGClient::videoDecodeStartedEvent(ZAZ_VideoAspectRatio ratio) { getMHEGVideoScalingParameters(ratio); }

void MHEGClient::videoAttributeChangedEvent(ZAZ_VideoAspectRatio ratio, ZAZ_VideoAFD) { getMHEGVideoScalingParameters(ratio); }

// Only stores the windows; unlike videoScalingChanged() it posts nothing, and the OSD uses them at
// its next scaling call-back.
void MHEGClient::videoScalingEvent(bool, const VideoWindowPair& windows) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_windows = windows;
}

void MHEGClient::videoStatus(ZAZ_VideoStatus status, unsigned value) {
    if (m_with.monitor == nullptr) return;
    (void)value;
    ZIDAD_Message message{{CALLBACK_VIDEO_STATUS, reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(this)), uintptr_t(status)}};
    m_with.monitor->signalCallback(message);
}

// ---- Broadcast video and audio ----

int MHEGClient::presentedMultiplexService(const DIRU_DVBService* service) const {
    if (service == nullptr || service->serviceId == -1 || m_with.serviceList == nullptr || m_with.tuner == nullptr) return -1;
    int handle = -1;
    if (!m_with.serviceList->lookup(*m_with.tuner, *service, handle, false, true) || handle == -1) return -1;
    ServiceSupervisor* supervisor = m_with.mainSupervisor ? m_with.mainSupervisor() : nullptr;
    if (supervisor == nullptr) return -1;
    TransportStreamAddress wanted, presented;
    int current = supervisor->getCurrentService();
    if (current == -1 || !m_with.serviceList->lookup(handle, wanted) || !m_with.serviceList->lookup(current, presented)) return -1;
    // Components can be taken only from the multiplex being received, so the wanted and the
    // current service must have the same transport stream address.
    if (!(wanted == presented)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("service 0x%x is not on the presented multiplex\n", unsigned(handle)));
        return -1;
    }
    return handle;
}

// The device check and the template's preparation run under the MHEG side of the lock; the
// selection itself does not: the supervisor starts the components on this thread, and starting
// subtitles takes the middleware side of the same lock (a thread holding the MHEG side would wait
// for itself).
bool MHEGClient::startBroadcastComponent(const DIRU_DVBService* service, int componentTag, bool video) {
    int handle = -1;
    {
        MhegResourceLock hold(*m_with.access);
        if (video ? !hasVideoDevice() : !hasAudioDevice()) return false;
        handle = presentedMultiplexService(service);
        if (handle == -1) return false;
        if (video) {
            VideoStartTemplate(*this).preStart();
        } else {
            AudioStartTemplate(*this).preStart();
        }
    }
    DIRU_DVBService information;
    // The programme number is taken from the service list's own record. The list and the
    // supervisor function need no null test here, because presentedMultiplexService() gives -1
    // without them.
    if (!m_with.serviceList->lookupServiceInformation(handle, information)) return false;
    // Asked for again, since the lock was released after the first check and the main supervisor
    // may have changed.
    ServiceSupervisor* supervisor = m_with.mainSupervisor();
    if (supervisor == nullptr) return false;
    AnySynchronousServiceComponentSelector* selector = supervisor->waitingSelector();
    // The waiting selector is preferred; the immediate one serves when the supervisor has none.
    if (selector == nullptr) selector = &supervisor->immediateSelector();
    unsigned program = unsigned(information.serviceId);
    if (!video) {
        // The media player's playAudioComponent() disables this component at the supervisor, so it
        // is enabled before the selection; the video path does the same for video and subtitles.
        supervisor->enableComponent(ServiceComponent::AUDIO);
        return selector->selectAudioComponent(program, tagFor(componentTag));
    }
    supervisor->enableComponent(ServiceComponent::VIDEO);
    bool selected = selector->selectVideoComponent(program, tagFor(componentTag));
    supervisor->enableComponent(ServiceComponent::SUBTITLE);
    // Subtitles follow the video's programme, but their result is not used: a service without them
    // still starts.
    selector->selectSubtitleComponent(program);
    VideoStartTemplate(*this).postStart(selected);
    return selected;
}

bool MHEGClient::videoStart(const DIRU_DVBService* service, int componentTag) { return startBroadcastComponent(service, componentTag, true); }

bool MHEGClient::audioStart(const DIRU_DVBService* service, int componentTag) { return startBroadcastComponent(service, componentTag, false); }

bool MHEGClient::videoShow() {
    MhegResourceLock hold(*m_with.access);
    // The wish is kept even when the device is missing and the call returns false. suspend() shows
    // the video for the other clients without touching it, and resume() hides the video again when
    // the last wish was 2.
    m_videoRequest = 1;
    return hasVideoDevice() && m_video->showVideo(AnyVideoIF::ClientID::MHEG);
}

bool MHEGClient::videoHide() {
    MhegResourceLock hold(*m_with.access);
    m_videoRequest = 2;
    return hasVideoDevice() && m_video->hideVideo(AnyVideoIF::ClientID::MHEG);
}

void MHEGClient::videoPreferenceChanged() { DIRU_VideoPreferenceChanged(); }

bool MHEGClient::freezeVideo(ZAZ_FreezeMode mode) {
    MhegResourceLock hold(*m_with.access);
    if (!hasVideoDevice()) return false;
    // Mode 0 freezes, other values let the picture run. The subtitles follow in either case, while
    // the answer is the video's alone.
    bool done = m_video->freezeVideo(AnyVideoIF::ClientID::MHEG, mode == 0);
    if (m_with.subtitles != nullptr) m_with.subtitles->freezeSubtitles(mode == 0);
    return done;
}

// ---- I-frames ----

bool MHEGClient::isIframe(const unsigned char* data, unsigned long length, DIRU_VideoStreamType type) {
    if (data == nullptr) return false;
    if (type == 2) return length >= 4 && data[0] == 0x00 && data[1] == 0x00 && data[2] == 0x01 && data[3] == 0xB3;
    if (type == 3) {
        // A four-byte start code (three zero bytes, then 1) somewhere in the data.
        for (unsigned long i = 0; i + 3 < length; ++i) {
            if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 0 && data[i + 3] == 1) return true;
        }
        return false;
    }
    return false;
}

bool MHEGClient::iframeLoad(const unsigned char* data, unsigned long length, DIRU_VideoStreamType type) {
    ZAZ_VideoStreamType zazType = (type >= 1 && type <= 3) ? ZAZ_VideoStreamType(type) : 0;
    // Tested before anything is stored, so refused data leaves the previously loaded I-frame
    // usable.
    if (!isIframe(data, length, type)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("not an I-frame of type %d (%lu bytes)\n", type, length));
        return false;
    }
    MhegResourceLock hold(*m_with.access);
    // No device is needed to load: the bytes wait in this copy, and iframeShow() hands them to the
    // decoder each time it is called.
    m_iframe.assign(data, data + length);
    m_iframeType = zazType;
    m_iframeLoaded = true;
    return true;
}

bool MHEGClient::iframeShow() {
    MhegResourceLock hold(*m_with.access);
    if (!hasVideoDevice() || !m_iframeLoaded) return false;
    if (!m_video->loadIframe(m_iframe.data(), long(m_iframe.size()), m_iframeType)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("the decoder did not take the I-frame (%u bytes)\n", unsigned(m_iframe.size())));
        return false;
    }
    recalculateMhegVideoScaling();
    return m_video->showIframe();
}

bool MHEGClient::iframeHide() {
    MhegResourceLock hold(*m_with.access);
    return hasVideoDevice() && m_video->hideIframe();
}

// ---- Audio ----

bool MHEGClient::audioPlaySample(unsigned long loops, void (*done)(void*), void* data) {
    MhegResourceLock hold(*m_with.access);
    if (!hasAudioDevice()) return false;
    // Stored before the clip starts, so a very short clip that completes at once finds its
    // call-back.
    m_clipDone = done;
    m_clipData = data;
    return m_with.audio->getMp2AudioPlayer().audioFilePlay(int(loops));
}

bool MHEGClient::audioFileLoad(const unsigned char* data, unsigned long length) {
    MhegResourceLock hold(*m_with.access);
    return hasAudioDevice() && m_with.audio->getMp2AudioPlayer().audioFileLoad(data, long(length));
}

bool MHEGClient::audioMute(DIRU_Mute_t mute) {
    MhegResourceLock hold(*m_with.access);
    // The parameter reads the other way round from its name: 0 mutes and is noted as 2, other
    // values unmute and are noted as 1. The note is made even without the device, and resume()
    // mutes again when it is 2.
    m_muteRequest = mute != 0 ? 1 : 2;
    if (!hasAudioDevice() || m_audioClientId < 0) return false;
    if (mute == 0) {
        m_with.audio->getAudioOutputControl().muteOn(m_audioClientId);
    } else {
        m_with.audio->getAudioOutputControl().muteOff(m_audioClientId);
    }
    return true;
}

bool MHEGClient::audioFreeze(DIRU_Freeze_t freeze) {
    MhegResourceLock hold(*m_with.access);
    return hasAudioDevice() && m_with.audio->getMp2AudioPlayer().freezeAudio(freeze != 0);
}

bool MHEGClient::audioStop() {
    MhegResourceLock hold(*m_with.access);
    return hasAudioDevice() && m_with.audio->stopAudio(true);
}

void MHEGClient::audioFilePlaybackCompleteEvent() {
    // The call-back is copied and its slot cleared before it runs. It is thus called at most once
    // per clip, and may itself start a new clip without that clip's call-back being wiped.
    void (*done)(void*) = m_clipDone;
    void* data = m_clipData;
    m_clipDone = nullptr;
    m_clipData = nullptr;
    if (done != nullptr) done(data);
}

// ---- Component playback (the transport-stream player controller) ----

bool MHEGClient::setVideoSource(ZAZ_DeviceSource source) {
    if (m_video->getTransportStreamSource() == source) return true;
    m_video->hideVideo(AnyVideoIF::ClientID::MHEG);
    m_video->stopVideo();
    return m_video->setTransportStreamSource(source);
}

bool MHEGClient::setAudioSource(ZAZ_DeviceSource source) {
    if (m_with.audio->getTransportStreamSource() == source) return true;
    m_with.audio->stopAudio(true);
    return m_with.audio->setTransportStreamSource(source);
}

// The proxies are replaced under the resource lock by the arbitration's thread: each device check
// of the component player (called on the player's and the engine's threads) takes the MHEG side.
bool MHEGClient::holdsVideoDevice() const {
    MhegResourceLock hold(*m_with.access);
    return hasVideoDevice();
}

bool MHEGClient::holdsAudioDevice() const {
    MhegResourceLock hold(*m_with.access);
    return hasAudioDevice();
}

// Tests that the three proxies exist, not that the arbitration has given them their devices.
bool MHEGClient::holdsDevices() const {
    MhegResourceLock hold(*m_with.access);
    return m_audioProxy != nullptr && m_osdProxy != nullptr && m_videoProxy != nullptr;
}

// The supervisor's component is disabled first, so that it does not bring the broadcast's video
// back onto the decoder the player is using. restoreMediaPlayerStreams() enables it again.
bool MHEGClient::playVideoComponent(ZAZ_DeviceSource source, const ServiceComponent& component) {
    if (!holdsVideoDevice()) return false;
    if (ServiceSupervisor* supervisor = m_with.mainSupervisor ? m_with.mainSupervisor() : nullptr) {
        supervisor->disableComponent(ServiceComponent::VIDEO);
    }
    VideoStartTemplate start(*this);
    start.preStart();
    setVideoSource(source);
    // The decoder gets a pointer to the member, not to a copy, so the keys must stay unchanged
    // while the component plays.
    bool started = m_video->startDVBVideo(component.pid, component.streamType, &m_decryption);
    start.postStart(started);
    return started;
}

bool MHEGClient::playAudioComponent(ZAZ_DeviceSource source, const ServiceComponent& component) {
    if (!holdsAudioDevice()) return false;
    if (ServiceSupervisor* supervisor = m_with.mainSupervisor ? m_with.mainSupervisor() : nullptr) {
        supervisor->disableComponent(ServiceComponent::AUDIO);
    }
    AudioStartTemplate start(*this);
    start.preStart();
    setAudioSource(source);
    // An automatically selected component carries no choice of its own: the audio interface starts
    // the source it has selected. Otherwise the PID and the codec derived from the stream type are
    // given.
    if (component.autoSelected) return m_with.audio->startSelectedDVBAudio(&m_decryption);
    AudioStreamType codec =
        mapISOAudioStreamTypeToSolvane(ISO13818_1_StreamTypes(component.streamType), component.ac3, component.eac3);
    return m_with.audio->startDVBAudio(component.pid, codec, &m_decryption);
}

bool MHEGClient::playSubtitleComponent(ZAZ_DeviceSource source, const ServiceComponent& component) {
    if (ServiceSupervisor* supervisor = m_with.mainSupervisor ? m_with.mainSupervisor() : nullptr) {
        supervisor->disableComponent(ServiceComponent::SUBTITLE);
    }
    if (m_with.subtitles == nullptr || m_with.subtitleClient == nullptr) return false;
    // PIDs have 13 bits and end at 8191, so 8192 cannot be a real one and marks automatic
    // selection. The override and the source are set before the client is enabled, as they choose
    // what it starts with.
    m_with.subtitles->selectSourceOverride(component.autoSelected ? 8192u : component.pid, component.language);
    m_with.subtitles->subtitleSelectSource(source);
    return m_with.subtitleClient->enable(false, &m_decryption);
}

bool MHEGClient::stopVideoComponent() {
    MhegResourceLock hold(*m_with.access);
    return hasVideoDevice() && m_video->stopVideo();
}

bool MHEGClient::stopAudioComponent() {
    MhegResourceLock hold(*m_with.access);
    return hasAudioDevice() && m_with.audio->stopAudio(true);
}

bool MHEGClient::stopSubtitleComponent() {
    if (m_with.subtitleClient != nullptr) m_with.subtitleClient->disable();
    return true;
}

bool MHEGClient::setPcr(ZAZ_DeviceSource source, unsigned pid) {
    if (ServiceSupervisor* supervisor = m_with.mainSupervisor ? m_with.mainSupervisor() : nullptr) supervisor->disableStc();
    if (m_with.stc == nullptr) return false;
    // The steps run in this order and the first failure ends the chain: the old PID is cleared
    // before the source changes, so that it is not looked for in the new stream. The supervisor's
    // clock handling stays disabled until restoreMediaPlayerStreams().
    return m_with.stc->clearPcrPid() && m_with.stc->setTransportStreamSource(source) && m_with.stc->setPcrPid(pid);
}

// ---- The interaction channel's media player ----

void MHEGClient::prepareMediaPlayerStreams() {
    if (m_with.audio != nullptr) {
        m_audioSaved = m_with.audio->getSelectedSource(m_savedAudio);
        m_with.audio->clearSelectedSource();
    }
    if (m_with.subtitles != nullptr) {
        m_subtitleSaved = m_with.subtitles->getSelectedSource(m_savedSubtitle);
        m_with.subtitles->clearSelectedSource();
    }
}

// The counterpart of prepareMediaPlayerStreams(): the supervisor gets its clock and components
// back, then the player's choices are cleared and the saved ones preselected. Without a saved
// choice the selection stays empty.
void MHEGClient::restoreMediaPlayerStreams() {
    if (ServiceSupervisor* supervisor = m_with.mainSupervisor ? m_with.mainSupervisor() : nullptr) {
        supervisor->enableStc();
        supervisor->enableComponent(ServiceComponent::VIDEO);
        supervisor->enableComponent(ServiceComponent::AUDIO);
        supervisor->enableComponent(ServiceComponent::SUBTITLE);
    }
    if (m_with.audio != nullptr) {
        m_with.audio->clearSelectedSource();
        if (m_audioSaved) m_with.audio->preselectSource(m_savedAudio);
    }
    if (m_with.subtitles != nullptr) {
        m_with.subtitles->clearSelectedSource();
        if (m_subtitleSaved) m_with.subtitles->preselectSource(m_savedSubtitle);
    }
}

void MHEGClient::restoreMediaPlayerStreamsAfterSuspend() {
    restoreMediaPlayerStreams();
    if (ServiceSupervisor* supervisor = m_with.mainSupervisor ? m_with.mainSupervisor() : nullptr) supervisor->restartCurrent(false);
}

// The choices are saved afresh because they may have changed while the engine was suspended. They
// are cleared only if the player is still playing; otherwise they go on serving the broadcast.
void MHEGClient::mediaPlayerResume() {
    if (m_with.audio != nullptr) m_audioSaved = m_with.audio->getSelectedSource(m_savedAudio);
    if (m_with.subtitles != nullptr) m_subtitleSaved = m_with.subtitles->getSelectedSource(m_savedSubtitle);
    if (m_with.mediaPlayer == nullptr || !m_with.mediaPlayer->isPlaying()) return;
    if (m_with.audio != nullptr) m_with.audio->clearSelectedSource();
    if (m_with.subtitles != nullptr) m_with.subtitles->clearSelectedSource();
    m_with.mediaPlayer->reselectStreams();
}

bool MHEGClient::mediaPlayerSelectVideoStream(int componentTag) {
    if (m_with.mediaPlayer == nullptr) return false;
    bool selected = m_with.mediaPlayer->selectVideoStream(tagFor(componentTag));
    // Subtitles are selected along with the video, but the answer is the video stream's alone.
    m_with.mediaPlayer->selectSubtitleStream();
    return selected;
}

bool MHEGClient::mediaPlayerSelectAudioStream(int componentTag) {
    return m_with.mediaPlayer != nullptr && m_with.mediaPlayer->selectAudioStream(tagFor(componentTag));
}

bool MHEGClient::mediaPlayerDecryptionKeys(const DIRU_IcsDecryptionData* keys) {
    if (keys == nullptr) return false;
    ZAZ_DescramblerSelectSource(kMediaPlayerSource);
    // The old PIDs and keys are replaced even when the new set turns out incomplete. True needs at
    // least one PID, the IV and both the odd and the even key.
    m_decryption.encryptedPids.clear();
    if (keys->pids != nullptr && keys->pidCount > 0) m_decryption.encryptedPids.assign(keys->pids, keys->pids + keys->pidCount);
    copyKey(m_decryption.keys[0], keys->iv);
    copyKey(m_decryption.keys[1], keys->oddKey);
    copyKey(m_decryption.keys[2], keys->evenKey);
    return !m_decryption.encryptedPids.empty() && !m_decryption.keys[0].empty() && !m_decryption.keys[1].empty() &&
           !m_decryption.keys[2].empty();
}

bool MHEGClient::mediaPlayerPlay(DIRU_NonBufferedMediaPlayerRequestCallback request, DIRU_NonBufferedMediaPlayerStatusCallback status,
                                 void* userData) {
    MhegResourceLock hold(*m_with.access);
    if (m_with.mediaPlayer == nullptr) return false;
    // Saved and cleared before the player starts choosing its own streams. The MHEG side of the
    // lock is held through playStream(), which must not call a method here that takes it on the
    // same thread.
    prepareMediaPlayerStreams();
    return m_with.mediaPlayer->playStream(request, status, userData);
}

bool MHEGClient::mediaPlayerRequestComplete(void* request, unsigned bytes, bool endOfData) {
    return m_with.mediaPlayer != nullptr && m_with.mediaPlayer->requestComplete(request, bytes, endOfData);
}

bool MHEGClient::mediaPlayerFlush() {
    if (m_with.mediaPlayer == nullptr) return false;
    m_with.mediaPlayer->flush();
    return true;
}

// The streams are restored after the engine's side of the lock is given back, which the
// supervisor's component operations do not need.
bool MHEGClient::mediaPlayerStop() {
    // The controller stops its components through this client, each under the resource lock
    // (which is not recursive): it is stopped before the lock is taken.
    if (m_with.mediaPlayer != nullptr) m_with.mediaPlayer->stopStream();
    bool restore = false;
    {
        MhegResourceLock hold(*m_with.access);
        restore = hasVideoDevice();
        // Cleared only after the player has stopped, since its components were started with a
        // pointer to this data.
        m_decryption.encryptedPids.clear();
        for (SolvaneIcsDecryptionData::KeyBlock& block : m_decryption.keys) block.clear();
    }
    // Restored only if the engine still had the video device; when the arbitrator takes the
    // devices away, suspend() arranges the restoration itself.
    if (restore) restoreMediaPlayerStreams();
    return true;
}

bool MHEGClient::mediaPlayerPause(bool pause) {
    // The subtitles are frozen or released only after the player has accepted the change, so the
    // two do not drift apart on a refusal.
    if (m_with.mediaPlayer == nullptr || !m_with.mediaPlayer->pauseStream(pause)) return false;
    if (m_with.subtitles != nullptr) m_with.subtitles->freezeSubtitles(pause);
    return true;
}

bool MHEGClient::mediaPlayerGetPosition(unsigned long long& bytes) const {
    if (m_with.mediaPlayer == nullptr) return false;
    // Read into a local, so the caller's value is untouched on failure.
    uint64_t position = 0;
    if (!m_with.mediaPlayer->getPosition(position)) return false;
    bytes = position;
    return true;
}

void MHEGClient::mediaPlayerReselectStreams() {
    if (m_with.mediaPlayer != nullptr && m_with.mediaPlayer->isPlaying()) m_with.mediaPlayer->reselectStreams();
}

// ---- Preferences, PIN, IP settings ----

bool MHEGClient::getTVAspectRatio(TVAspectRatio& ratio) const {
    if (m_settings == nullptr) return false;
    ratio = m_settings->getTVAspectRatio();
    return true;
}

bool MHEGClient::isAudioDescriptionEnabled() const { return m_with.audio != nullptr && m_with.audio->isAudioDescriptionEnabled(); }

void MHEGClient::audioDescriptionPreferenceChanged() { DIRU_AudioDescriptionPreferenceChanged(); }

bool MHEGClient::areSubtitlesEnabled() const { return m_with.subtitleClient != nullptr && m_with.subtitleClient->isEnabledByUser(); }

void MHEGClient::subtitlePreferenceChanged() { DIRU_SubtitlePreferenceChanged(); }

bool MHEGClient::enableMhegPinProtection(bool enable) {
    SolvaneResourceLock hold(*m_with.access);
    // 2 means protection is on and 1 that it is available but off; isPinMechanismAvailable() would
    // answer false only for 0.
    m_pinState = enable ? 2 : 1;
    return true;
}

bool MHEGClient::isPinMechanismAvailable() const {
    MhegResourceLock hold(*m_with.access);
    return m_pinState != 0;
}

bool MHEGClient::isPinEnabled() const { return m_pinState == 2; }

// Slot 1 answers for device 1 and slot 0 for every other number.
IPParams MHEGClient::getIPSettings(uint32_t device) const { return device == 1 ? m_ipParams[1] : m_ipParams[0]; }

void MHEGClient::ipSettingsUpdated(const IPParams& params) {
    if (params.device == m_ipParams[0].device) {
        m_ipParams[0] = params;
    } else if (params.device == m_ipParams[1].device) {
        m_ipParams[1] = params;
    }
    // The engine is told in each case, also when the device matched neither slot and nothing was
    // stored.
    DIRU_ICStatusChanged();
}

// ---- Suspend and resume (the arbitrator) ----

void MHEGClient::suspend() {
    // Cleared first, so a scaling call-back on another thread stops asking the engine for windows
    // while it is being suspended.
    m_videoDeviceHeld.store(false);
    if (m_resourcesRequested && m_enabledByUI && m_enabledByServiceSupervisor) suspendEngineAndRelease();
    // Repeated here because suspendEngineAndRelease() is skipped when one of the three flags is
    // unset.
    if (m_with.audio != nullptr && m_audioClientId >= 0) m_with.audio->getAudioOutputControl().muteOff(m_audioClientId);
    if (m_video != nullptr) m_video->hideIframe();
    if (m_with.audio != nullptr) m_with.audio->getMp2AudioPlayer().audioFileStop(true);
    // The broadcast's streams come back on the call-back monitor's thread: the restart is posted
    // to the supervisor with a wait for room in its queue, and the supervisor's thread may be
    // waiting for the resource lock the arbitrator holds here (to start or stop subtitles).
    if (m_with.monitor != nullptr) {
        ZIDAD_Message message{{CALLBACK_RESTORE_STREAMS, reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(this)), 0}};
        if (!m_with.monitor->signalCallback(message)) restoreMediaPlayerStreamsAfterSuspend();
    } else {
        restoreMediaPlayerStreamsAfterSuspend();
    }
    if (m_video != nullptr) m_video->showVideo(AnyVideoIF::ClientID::MHEG);
    // Switched off before the recalculation is posted, so that it runs without the engine's
    // scaling.
    if (m_scalingHelper != nullptr) m_scalingHelper->enable(false);
    recalculateMhegVideoScaling();
    if (m_interruption != nullptr) m_interruption->deregisterListener(this);
}

// Mute, hidden video and the player's streams are put back before the engine runs again, so that
// it finds the devices as it left them. The helper is enabled before the recalculation, which then
// uses the engine's windows once more.
void MHEGClient::resume() {
    m_videoDeviceHeld.store(hasVideoDevice());
    if (m_muteRequest == 2 && m_with.audio != nullptr && m_audioClientId >= 0) m_with.audio->getAudioOutputControl().muteOn(m_audioClientId);
    if (m_videoRequest == 2 && m_video != nullptr) m_video->hideVideo(AnyVideoIF::ClientID::MHEG);
    mediaPlayerResume();
    if (m_scalingHelper != nullptr) m_scalingHelper->enable(true);
    DIRU_MhegResume();
    recalculateMhegVideoScaling();
    if (m_interruption != nullptr) m_interruption->registerListener(this);
}
