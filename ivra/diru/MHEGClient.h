// MHEGClient: the middleware's side of the MHEG-5 host interface. The engine's host functions reach
// the screen, keys, video, audio, subtitles, the interaction channel's media player, preferences,
// PIN state and IP settings through it; the middleware enables, disables, suspends and resumes the
// engine through it.
//
// Three flags (resources requested, enabled by the UI, enabled by the service supervisor) decide
// whether the engine holds its devices: all three set, the client holds an audio, an OSD and a
// video proxy and is a key client of priority 1 ("MHEG"); any cleared, the engine is suspended and
// the devices and the key client are given up. The resource arbitrator suspends and resumes it
// like any other resource client.
//
// Locking: the engine-side operations (video, audio, I-frames, the OSD lock, the media player)
// take the MHEG side of ResourceAccess; the enable and request operations its middleware side,
// handing it to the MHEG side while they suspend the engine. osdLock returns with the MHEG side
// held until osdUnlock. The client's own mutex guards the pending scaling recalculation and the
// current scaling windows; scaling work and the OSD's position run on the call-back monitor's
// thread (the control task reports scaling changes under its task mutex, which the arbitration
// takes inside the resource lock, so the client never takes the resource lock on that thread).
#ifndef IVRA_DIRU_MHEGCLIENT_H
#define IVRA_DIRU_MHEGCLIENT_H

#include "hal/zaze/Colour.h"
#include "ivra/AnyIPSettingsListener.h"
#include "ivra/IPParams.h"
#include "ivra/diru/AnyMediaComponentPlayer.h"
#include "ivra/publishers/AnyMHEGInterruptionStatusListener.h"
#include "slx/av/AnyAudioIFEventsObserver.h"
#include "slx/av/AnyOutputResolutionMonitor.h"
#include "slx/av/AnyResourceAndKeypressClient.h"
#include "slx/av/AnyVideoIFEventsObserver.h"
#include "slx/av/AnyZazVideoStatusListener.h"
#include "slx/av/AudioSource.h"
#include "slx/av/SolvaneIcsDecryptionData.h"
#include "slx/av/SubtitleSource.h"
#include "slx/av/VideoWindowPair.h"
#include "slx/selection/AnyMHEGClient.h"
#include "utilities/AnyCallbackHandler.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class AnyCallbackMonitor;
class AnyIPSettingsPublisher;
class AnyMHEGInterruptionStatusPublisher;
class AnyMHEGMediaPlayerIF;
class AnyTuner;
class AnyVideoIF;
class ApplicationDisplaySettings;
class AudioIF;
class AudioProxy;
class AudioResourceManager;
class KeypressManager;
class MHEGScalingHelper;
class OSDProxy;
class OSDResourceManager;
class ResourceAccess;
class ResourceArbitrator;
class ServiceList;
class ServiceSupervisor;
class SubtitleClient;
class SubtitleIF;
class SystemTimeClockIF;
class VideoProxy;
class VideoResourceManager;

class MHEGClient : public AnyMHEGClient,
                   public AnyAudioIFEventsObserver,
                   public AnyVideoIFEventsObserver,
                   public AnyCallbackHandler,
                   private AnyResourceAndKeypressClient,
                   public AnyZazVideoStatusListener,
                   public AnyMediaComponentPlayer,
                   public AnyOutputResolutionMonitorListener,
                   public AnyMHEGInterruptionStatusListener,
                   public AnyIPSettingsListener {
public:
    // The codes posted to the call-back monitor.
    enum : uintptr_t { CALLBACK_VIDEO_SCALING = 0, CALLBACK_VIDEO_STATUS = 1, CALLBACK_OSD_SCALING = 2, CALLBACK_RESTORE_STREAMS = 3 };
    enum { PALETTE_SIZE = 256, MHEG_PALETTE_SIZE = 188, FIRST_KEY = 512, LAST_KEY = 620 };

    // The main service supervisor of the control task, asked for at each use (null before the
    // control task exists).
    typedef std::function<ServiceSupervisor*()> SupervisorAccess;

    struct Collaborators {
        KeypressManager* keys = nullptr;
        ResourceArbitrator* arbitrator = nullptr;
        ResourceAccess* access = nullptr;
        AudioResourceManager* audioManager = nullptr;
        OSDResourceManager* osdManager = nullptr;
        VideoResourceManager* videoManager = nullptr;
        AudioIF* audio = nullptr;
        SubtitleIF* subtitles = nullptr;
        SubtitleClient* subtitleClient = nullptr;
        SystemTimeClockIF* stc = nullptr;
        const AnyTuner* tuner = nullptr;
        const ServiceList* serviceList = nullptr;
        AnyCallbackMonitor* monitor = nullptr;
        AnyMHEGMediaPlayerIF* mediaPlayer = nullptr;  // may be null
        AnyOutputResolutionMonitor* outputResolution = nullptr;
        AnyIPSettingsPublisher* ipSettings = nullptr;  // may be null
        SupervisorAccess mainSupervisor;
        // Whether the set-top's descrambler device is ready (null: taken as ready).
        std::function<bool()> descramblerDevice;
        // The engine's 188 colours (alpha, red, green, blue); null leaves them transparent.
        const zaze::Colour* mhegPalette = nullptr;
    };

    // Every reference but the media player and the IP settings publisher must be given.
    explicit MHEGClient(const Collaborators& with);
    ~MHEGClient() override;

    // Stores the display settings; needs the descrambler device and descrambling algorithm 14,
    // observes the audio clip player and registers with the audio output control.
    bool initialise(ApplicationDisplaySettings& settings);
    void attachScalingHelper(MHEGScalingHelper& helper) { m_scalingHelper = &helper; }
    // The control task's interruption-status publisher, registered with while MHEG runs; null
    // (before the control task goes) deregisters from the one set before.
    void setInterruptionStatusPublisher(AnyMHEGInterruptionStatusPublisher* publisher);
    void enableKeypressHandler(bool enable) { m_keyForwarding = enable; }
    void recalculateMhegOsdScaling();
    void mhegLifecycleAssert(bool) {}

    // The host key id the engine is given for a porting-layer key id; -1 for none.
    static DIRU_KeypressId hostKeyFor(int key);
    // The engine's profile number for the middleware's, and back; -1 for an unknown value.
    static int engineProfileFor(int solvaneProfile);
    static int solvaneProfileFor(int engineProfile);
    // The porting-layer type of an I-frame's stream type and the check of its data.
    static bool isIframe(const unsigned char* data, unsigned long length, DIRU_VideoStreamType type);

    // AnyMHEGClient.
    bool selectMhegProfile(SolvaneMHEGProfile profile) override;
    bool getMhegProfile(SolvaneMHEGProfile& profile) const override;
    bool isMhegProfileSupported(SolvaneMHEGProfile profile) const override;
    void requestResources() override;
    void releaseResources() override;
    bool enabledByUI() override;
    bool disabledByUI() override;
    bool restartApplication() override;
    bool enabledByServiceSupervisor() override;
    bool disabledByServiceSupervisor() override;
    bool isMhegEnabled() const override;
    bool isMhegEnabledByServiceSuperVisor() const override;
    bool handleKeypress(ZAZ_keypressId& key) override;
    bool setDesktopColour(MHEG_colour colour) override;
    MHEG_colour getDesktopColour() const override { return m_desktopColour; }
    bool keypressHandlerEnable(bool enable) override;
    void getOsdResolution(unsigned* width, unsigned* height) const override;
    zaze::ColourModel getOsdColourModel() const override { return m_osdColourModel; }
    int osdLock(void** buffer, int* pitch) override;
    void osdUnlock(const URect& changed) override;
    void adjustPointToGraphicPosition(int* x, int* y) override;
    bool allowDisplayScaling() override;
    void recalculateMhegVideoScaling() override;
    void videoScalingChanged(const VideoWindowPair& displayWindows) override;
    bool videoStart(const DIRU_DVBService* service, int componentTag) override;
    bool videoShow() override;
    bool videoHide() override;
    void videoPreferenceChanged() override;
    bool freezeVideo(ZAZ_FreezeMode mode) override;
    void suspendDsmccFilteringByUI(int) override {}
    void resumeDsmccFilteringByUI(int) override {}
    bool iframeLoad(const unsigned char* data, unsigned long length, DIRU_VideoStreamType type) override;
    bool iframeShow() override;
    bool iframeHide() override;
    bool imagePlanePosition(const DIRU_DisplayWindow&, const DIRU_DisplayWindow&) override { return false; }
    bool imagePlaneIframeLoad(const unsigned char*, unsigned long, DIRU_VideoStreamType) override { return false; }
    bool imagePlaneIframeShow() override { return false; }
    bool imagePlaneIframeHide() override { return false; }
    bool audioStart(const DIRU_DVBService* service, int componentTag) override;
    bool audioPlaySample(unsigned long loops, void (*done)(void*), void* data) override;
    bool audioFileLoad(const unsigned char* data, unsigned long length) override;
    bool audioMute(DIRU_Mute_t mute) override;
    bool audioFreeze(DIRU_Freeze_t freeze) override;
    bool audioStop() override;
    bool isAudioMuted() const override { return m_muteRequest == 2; }
    bool mediaPlayerSelectVideoStream(int componentTag) override;
    bool mediaPlayerSelectAudioStream(int componentTag) override;
    bool mediaPlayerDecryptionKeys(const DIRU_IcsDecryptionData* keys) override;
    bool mediaPlayerPlay(DIRU_NonBufferedMediaPlayerRequestCallback request, DIRU_NonBufferedMediaPlayerStatusCallback status,
                         void* userData) override;
    bool mediaPlayerRequestComplete(void* request, unsigned bytes, bool endOfData) override;
    bool mediaPlayerFlush() override;
    bool mediaPlayerStop() override;
    bool mediaPlayerPause(bool pause) override;
    bool mediaPlayerGetPosition(unsigned long long& bytes) const override;
    void mediaPlayerReselectStreams() override;
    bool getTVAspectRatio(TVAspectRatio& ratio) const override;
    bool camApplicationAvailable(unsigned int, UString, SolvaneMHEGProfile) override { return false; }
    bool camApplicationUnavailable(unsigned int) override { return false; }
    bool isAudioDescriptionEnabled() const override;
    void audioDescriptionPreferenceChanged() override;
    bool areSubtitlesEnabled() const override;
    void subtitlePreferenceChanged() override;
    bool enableMhegPinProtection(bool enable) override;
    bool isPinMechanismAvailable() const override;
    bool isPinEnabled() const override;
    IPParams getIPSettings(uint32_t device) const override;

    // AnyIPSettingsListener.
    void ipSettingsUpdated(const IPParams& params) override;

    // The resource client (the arbitrator's calls).
    void suspend() override;
    void resume() override;
    unsigned priority() const override { return 1; }
    const char* name() const override { return "MHEG"; }

    // AnyAudioIFEventsObserver.
    void audioDecodingStartedEvent() override {}
    void audioDecodingErrorEvent() override {}
    void audioFilePlaybackCompleteEvent() override;

    // AnyVideoIFEventsObserver.
    void videoDecodeStartedEvent(ZAZ_VideoAspectRatio ratio) override;
    void videoScalingEvent(bool fullScreen, const VideoWindowPair& windows) override;
    void videoShowingEvent(bool) override {}
    void videoAttributeChangedEvent(ZAZ_VideoAspectRatio ratio, ZAZ_VideoAFD afd) override;
    void videoDecodingErrorEvent() override {}
    void videoDecodingRestartedEvent() override {}
    void videoDecodingStoppedEvent() override {}

    // AnyCallbackHandler (the call-back monitor's thread).
    void handleCallback(const ZIDAD_Message& message) override;
    // AnyZazVideoStatusListener.
    void videoStatus(ZAZ_VideoStatus status, unsigned value) override;

    // AnyMediaComponentPlayer (the transport-stream player controller).
    bool setPcr(ZAZ_DeviceSource source, unsigned pid) override;
    bool playVideoComponent(ZAZ_DeviceSource source, const ServiceComponent& component) override;
    bool playAudioComponent(ZAZ_DeviceSource source, const ServiceComponent& component) override;
    bool playSubtitleComponent(ZAZ_DeviceSource source, const ServiceComponent& component) override;
    bool stopVideoComponent() override;
    bool stopAudioComponent() override;
    bool stopSubtitleComponent() override;

    // AnyOutputResolutionMonitorListener.
    void fullScreenOutputResolutionChanged() override;
    // AnyMHEGInterruptionStatusListener.
    void mhegIsInterruptible(bool interruptible) override { m_interruptible = interruptible; }

    // For tests and the console: what the client holds.
    bool holdsDevices() const;
    bool isKeyClient() const { return m_keyClient; }
    // The client as the key press manager and the arbitrator know it.
    AnyResourceAndKeypressClient& resourceClient() { return *this; }

private:
    MHEGClient(const MHEGClient&) = delete;
    MHEGClient& operator=(const MHEGClient&) = delete;

    class VideoStartTemplate;
    class AudioStartTemplate;

    // The state change (the caller holds the middleware side of the lock).
    void processState();
    bool hasVideoDevice() const;
    // hasVideoDevice() and hasAudioDevice() under the MHEG side of the resource lock.
    bool holdsVideoDevice() const;
    bool holdsAudioDevice() const;
    bool hasAudioDevice() const;
    bool hasOsdDevice() const;
    // The handle of a service of the presented multiplex, else -1.
    int presentedMultiplexService(const DIRU_DVBService* service) const;
    bool startBroadcastComponent(const DIRU_DVBService* service, int componentTag, bool video);
    bool setVideoSource(ZAZ_DeviceSource source);
    bool setAudioSource(ZAZ_DeviceSource source);
    void prepareMediaPlayerStreams();
    void restoreMediaPlayerStreams();
    void restoreMediaPlayerStreamsAfterSuspend();
    void mediaPlayerResume();
    bool getMHEGVideoScalingParameters(ZAZ_VideoAspectRatio aspect);
    void initialiseOsdScalingWindows();
    void updateOsdScalingWindows();
    void suspendEngineAndRelease();

    Collaborators m_with;
    AnyVideoIF* m_video;
    MHEGScalingHelper* m_scalingHelper;
    ApplicationDisplaySettings* m_settings;
    AnyMHEGInterruptionStatusPublisher* m_interruption;
    bool m_keyForwarding;
    int m_audioClientId;
    void (*m_clipDone)(void*);
    void* m_clipData;
    Audio::Source m_savedAudio;
    bool m_audioSaved;
    SubtitleSource m_savedSubtitle;
    bool m_subtitleSaved;
    std::unique_ptr<AudioProxy> m_audioProxy;
    std::unique_ptr<OSDProxy> m_osdProxy;
    std::unique_ptr<VideoProxy> m_videoProxy;
    // hasVideoDevice() as the last arbitration under the resource lock left it: the scaling is
    // computed on the decoders' threads and the call-back monitor's, which do not take that lock
    // (a decoder event may come on a thread that holds it) and may not read the proxy meanwhile.
    std::atomic<bool> m_videoDeviceHeld;
    bool m_keyClient;
    zaze::Colour m_palette[PALETTE_SIZE];
    unsigned m_osdWidth;
    unsigned m_osdHeight;
    zaze::ColourModel m_osdColourModel;
    bool m_resourcesRequested;
    bool m_enabledByUI;
    bool m_enabledByServiceSupervisor;
    // The engine's last mute and video requests (0 none yet, 1 audible or shown, 2 muted or
    // hidden), which resume applies again; before the first request resume changes nothing, so
    // that a resume without a running application leaves the broadcast's sound and picture.
    int m_muteRequest;
    int m_videoRequest;
    // The I-frame, copied when loaded: the engine's bytes may go before it is shown.
    std::vector<unsigned char> m_iframe;
    ZAZ_VideoStreamType m_iframeType;
    bool m_iframeLoaded;
    VideoWindowPair m_windows;
    bool m_interruptible;
    SolvaneIcsDecryptionData m_decryption;
    std::mutex m_mutex;
    bool m_recalculationPending;
    int m_pinState;
    IPParams m_ipParams[2];
    MHEG_colour m_desktopColour;
    bool m_observingClips;
    // Set between a successful osdLock and its osdUnlock (the engine thread only).
    bool m_osdLocked;
};

#endif
