// ServiceSupervisor: everything that happens to the selection on one tuner. It tunes the tuner to
// the multiplex of the selected service, follows the multiplex's PMT and SDT, has its service
// runner start and stop the components, shows replacement services, and reports every turn of
// events to its status observers.
//
// All the work runs on the supervisor's thread "ServiceSupervisor<tuner>", which serves one queue
// of 256 messages: the control task, the tuner, the SI hubs, the decoders, the PMT timer and the
// MHEG host only post to it. The synchronous component operations run on their callers' threads
// and are serialised with the thread by the component lock, which guards the five component lists
// and every call into the runner. The observer lock is held while observers are called.
#ifndef SLX_SERVICESUPERVISOR_H
#define SLX_SERVICESUPERVISOR_H

#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/AnyTunerObserver.h"
#include "slx/acquisition/DecodeStatusMessage.h"
#include "slx/acquisition/PMTClient.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/av/AnyAudioIFEventsObserver.h"
#include "slx/av/AnyVideoIFEventsObserver.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/core/DIRU_ServiceSelectionParameters.h"
#include "slx/core/OpaqueData.h"
#include "slx/selection/AnyServiceRunnerOwner.h"
#include "slx/selection/AnyServiceSupervisor.h"
#include "slx/selection/AnyServiceStatusObserver.h"
#include "slx/selection/AnySynchronousServiceComponentSelector.h"
#include "slx/selection/DIRU_MHEGServiceObserver.h"
#include "slx/selection/ServiceNetworkTypePublisher.h"
#include "slx/selection/ServiceRunner.h"
#include "slx/selection/VbiCopyProtectionOutput.h"
#include "slx/servicelist/Service.h"
#include "slx/tables/SDTSubtableConstIterator.h"
#include "utilities/Active.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/MessageQueue.h"
#include "utilities/TimerHandle.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

class AnyCopyProtectionOutput;
class AnyEITActivity;
class AnyMHEGAvailabilityObserver;
class AnyMHEGClient;
class AnyPMTCache;
class AnyRCTHub;
class AnySDTCache;
class AnyServiceSelector;
class AnySetTop;
class AnySolvaneClient;
class AnySubtitleClient;
class AnySubtitleIF;
class ComponentSelectionParameters;
class MultiLanguageComponent;
class ServiceList;
class WaitingServiceComponentSelector;

class ServiceSupervisor : public AnyTunerObserver,
                          public AnyTimeoutHandler,
                          public PMTClient,
                          public SDTClient,
                          public Active,
                          public DIRU_MHEGServiceObserver,
                          public AnyVideoIFEventsObserver,
                          public AnyAudioIFEventsObserver,
                          public AnySynchronousServiceComponentSelector,
                          public AnyServiceSupervisor,
                          public AnyServiceRunnerOwner {
public:
    enum : unsigned { QUEUE_SIZE = 256, MAX_OBSERVERS = 16, STACK_SIZE = 0x8000 };
    enum : int { PMT_TIMER_ID = 0, PMT_TIMEOUT_MS = 3000, TERMINATE_RETRY_MS = 100 };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 2;

    // eit, rct, setTop and mheg may be null (no guide, no related content, no MHEG engine).
    ServiceSupervisor(ServiceList& serviceList, ZAZ_DeviceSource tunerId, AnyTuner& tuner, AnySolvaneClient& videoClient,
                      AnyMHEGClient* mheg, AnyPMTCache& pmtHub, AnyEITActivity* eit, AnySDTCache& sdtHub, AnyRCTHub* rct,
                      AnyServiceSelector& selector, AnySetTop* setTop);
    // Deactivates (hiding the video), ends the thread, then deletes the runner and the selector.
    ~ServiceSupervisor() override;

    // Before initialise: where the CGMS-A bits go (the VBI copy protection by default), and the
    // subtitle interface of the main decoder set (none by default).
    void setCopyProtectionOutput(AnyCopyProtectionOutput& output) { m_copyProtection = &output; }
    void setSubtitleInterface(AnySubtitleIF* subtitles) { m_mainSubtitles = subtitles; }
    // Before initialise: the subtitle client that presents the main decoder set's subtitles
    // (none by default: subtitle starts and stops then do nothing).
    void setSubtitleClient(AnySubtitleClient* client) { m_subtitleClient = client; }
    // Before initialise: who hears the MHEG availability of the presented service, with this
    // supervisor's tuner (the control task; none by default).
    void setMHEGAvailabilityObserver(AnyMHEGAvailabilityObserver* observer) { m_mhegAvailabilityObserver = observer; }

    // AnyServiceSupervisor.
    bool initialise() override;
    void attach(AnyServiceStatusObserver& observer) override;
    void detach(AnyServiceStatusObserver& observer) override;
    void registerNetworkTypeListener(AnyServiceNetworkTypeListener& l) override { m_networkTypePublisher.registerListener(l); }
    void deregisterNetworkTypeListener(AnyServiceNetworkTypeListener& l) override { m_networkTypePublisher.deregisterListener(l); }
    void registerServiceInfoListener(AnyServiceInfoUpdateListener& l) override;
    void deregisterServiceInfoListener(AnyServiceInfoUpdateListener& l) override;
    bool activate(const ServiceSelectionParameters& parameters, AudioIF* audio, SystemTimeClockIF* clock,
                  DecoderSet decoderSet) override;
    bool deactivate(const ServiceDeselectionParameters& parameters) override;
    bool changeDecoders(AudioIF* audio, SystemTimeClockIF* clock, DecoderSet decoderSet, bool disableOutput) override;
    bool restartCurrent(bool fullRestart) override;
    void setCountry(CountryCode country) override;
    bool canDecryptActual() const override;
    bool isQuietTune() const override { return m_quietTune.load(); }

    bool updateServiceCiPlusProtectedFlag(int serviceHandle, bool ciPlusProtected);
    bool selectComponents(const ComponentSelectionParameters& parameters);
    CountryCode getCountry() const { return m_country.load(); }
    DecoderSet activeDecoderSet() const;
    bool hideVideoForDeselectedService() const;
    int getCurrentService() const { return m_currentServiceHandle.load(); }
    bool getCurrentService(Service& service) const;
    int activeServiceHandle() const;
    ServiceNetworkTypePublisher& getServiceNetworkTypePublisher() { return m_networkTypePublisher; }
    ServiceInfoUpdatePublisher& getServiceInfoUpdatePublisher();
    int getNordigContentProtectionLevel() const { return m_nordigLevel.load(); }
    bool isRetentionLimitEnable() const { return m_macrovision.load() != 0 && m_cgmsa.load() != 0; }
    bool isLogicalServiceStatusRunning() const;

    // Components, on the caller's thread.
    WaitingServiceComponentSelector* waitingSelector() { return m_waitingSelector; }
    AnySynchronousServiceComponentSelector& immediateSelector() { return *this; }
    bool selectVideoComponent(unsigned programNumber, int componentTag) override;
    bool selectAudioComponent(unsigned programNumber, int componentTag) override;
    bool selectSubtitleComponent(unsigned programNumber) override;
    void enableComponent(ServiceComponent::Type type);
    void disableComponent(ServiceComponent::Type type);
    void enableStc();
    void disableStc();
    bool queryServicePids(int serviceHandle, unsigned& videoPid, unsigned& videoStreamType, unsigned& pcrPid,
                          MultiLanguageComponent& audio, MultiLanguageComponent& subtitles, MultiLanguageComponent& teletext) const;
    bool isPidInUse(int pid) const override;
    void selectSubtitleDeviceSource(ZAZ_DeviceSource source);
    void selectVideoSource(const VideoSource& source);
    void getAvailableVideoSources(VectorOfVideoSource& sources) const;
    CAStackType getCaStackType() const;
    bool setServiceSpeed(TrickMode mode) { return m_tuner.setTrickMode(mode); }
    bool getServiceSpeed(TrickMode& mode) const { return m_tuner.getTrickMode(mode); }
    bool setServicePosition(int position) { return m_tuner.setPosition(position); }
    bool getServicePosition(int& position) const { return m_tuner.getPosition(position); }
    bool getServiceDuration(int& duration) const { return m_tuner.getDuration(duration); }

    // AnyServiceRunnerOwner.
    void setVideoDecodeStatus(DecodeStatus status) override { m_videoDecodeStatus.store(status); }
    // On the main decoder set: the subtitle client's enable (a broadcast, no data) or disable.
    // The runner asks under the component lock; the request is queued there and carried out
    // once the lock is released (see m_componentLock).
    void requestSubtitleStart() const override;
    void requestSubtitleStop() const override;

    // DIRU_MHEGServiceObserver (the MHEG host's thread).
    void mhegAvailable(bool available) override;

    // AnyTunerObserver (the tuner's thread).
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceededAnalog(const TransportStreamAddress&, AnyTuner&) override {}
    void lockFailedAnalog(const TransportStreamAddress&, AnyTuner&) override {}

    // PMTClient and SDTClient (the hubs' threads).
    void update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int numPmtsInPat) override;
    void remove(const TransportStreamAddress& address, unsigned programme) override;
    void update(const CountedPointerOfSDT& sdt, bool fresh) override;

    // AnyTimeoutHandler (the timer thread).
    void timeout(int id) override;

    // AnyVideoIFEventsObserver and AnyAudioIFEventsObserver (the decoders' notification threads).
    void videoDecodeStartedEvent(ZAZ_VideoAspectRatio) override { postDecodeStatus(DecodeStatusMessage::VIDEO, DECODE_STARTED); }
    void videoScalingEvent(bool, const VideoWindowPair&) override {}
    void videoShowingEvent(bool) override {}
    void videoAttributeChangedEvent(ZAZ_VideoAspectRatio, ZAZ_VideoAFD) override {}
    void videoDecodingErrorEvent() override { postDecodeStatus(DecodeStatusMessage::VIDEO, DECODE_ERROR); }
    void videoDecodingRestartedEvent() override { postDecodeStatus(DecodeStatusMessage::VIDEO, DECODE_RESTARTED); }
    void videoDecodingStoppedEvent() override { postDecodeStatus(DecodeStatusMessage::VIDEO, DECODE_STOPPED); }
    void audioDecodingStartedEvent() override { postDecodeStatus(DecodeStatusMessage::AUDIO, DECODE_STARTED); }
    void audioDecodingErrorEvent() override { postDecodeStatus(DecodeStatusMessage::AUDIO, DECODE_ERROR); }
    void audioFilePlaybackCompleteEvent() override {}

    // For tests: the activations posted and not yet taken, and whether the thread has a PMT
    // time-out waiting that met a full queue.
    int pendingActivations() const { return m_pendingActivations.load(); }

protected:
    void threadMain() override;

private:
    class ActivateMessage;
    class DeactivateMessage;
    class DataServiceAvailableMessage;
    class RestartCurrentMessage;
    class ChangeDecodersMessage;
    class CiPlusUpdateMessage;
    class ComponentLock;

    ServiceSupervisor(const ServiceSupervisor&) = delete;
    ServiceSupervisor& operator=(const ServiceSupervisor&) = delete;

    bool post(AnyMessage* message, bool blocking);
    void postDecodeStatus(DecodeStatusMessage::Decoder decoder, DecodeStatus status);
    void handleMessage(AnyMessage* message);

    void handleActivate(ActivateMessage& message);
    void activateInternal(const ServiceSelectionParameters& parameters, bool newerWaiting, bool statusSent);
    void startActual(const Service& service);
    void stop(bool keepApplication, bool hideVideo);
    void stopActiveService(bool keepApplication, bool hideVideo);
    void handleDeactivate(DeactivateMessage& message);
    void handleRestart(bool fullRestart);
    void handleChangeDecoders(ChangeDecodersMessage& message);
    void attachDecoders(DecoderSet decoderSet, AudioIF* audio);
    void detachDecoders();
    void resetType(ServiceComponent::Type type, bool withDefault);

    void handleTransportStream(int status, const TransportStreamAddress& address);
    bool pmtIsRelevant(unsigned programme) const;
    void handlePMTUpdate(const CountedPointerOfPMT& pmt);
    // The actual service's PMT the components run from, within one lock of the selection: the
    // same table handed again (the PMT hub's kept PMT and then the one it read afresh on a
    // re-select on the same multiplex) starts nothing again.
    CountedPointerOfPMT m_runningPmt;
    // The hub's update hands the running PMT again (a restart runs it all the same).
    bool isRunningPmt(const CountedPointerOfPMT& pmt) const;
    void processPMT(const CountedPointerOfPMT& pmt);
    void runComponentsLocked(const CountedPointerOfPMT& pmt);
    void runComponentLocked(const ServiceComponent& component, const CountedPointerOfPMT& pmt);
    void updateServiceScrambledStatus(const CountedPointerOfPMT& pmt);
    void updateServiceNordigContentProtectedStatus(const CountedPointerOfPMT& pmt);
    void updateServiceRelatedContentStatus(const CountedPointerOfPMT& pmt);
    void handleDecodeStatus(DecodeStatusMessage::Decoder decoder, DecodeStatus status);
    void handlePMTRemoved(unsigned programme);
    void handleTimeout(int id);
    void setPMTTimer();
    void cancelPMTTimer();

    void processSDT(const CountedPointerOfSDT& sdt);
    bool isServiceRunning(unsigned runningStatus) const;
    bool isNordigCountry() const;
    void returnToLogicalService(const Service& logical);
    bool processServiceReplacement(const SDTSubtableConstIterator& entry);
    void processCAServiceReplacement(const SDTSubtableConstIterator& entry);
    bool attemptServiceReplacement(const DIRU_DVBService& service);
    void nordigPmtCheck();
    void updateServiceContentProtectionStatus(const SDTSubtableConstIterator& entry);

    void handleSelectComponents(const ComponentSelectionParameters& parameters);
    bool selectComponent(const ServiceComponent& component);
    void handleDataServiceAvailable();
    void showSplashIFrame();
    void showRadioBackground();
    void showStillPictureLocked();
    void hideStillPicture();
    // Carries out the queued subtitle requests in order, without the component lock, until the
    // queue is empty; only the holder that claimed the queue calls it.
    void runSubtitleRequests() const;

    // Reports to every observer; callerData null: the held caller data of the current request.
    void sendStatusMessage(AnyServiceStatusObserver::Status status, const ArrayOfServiceComponent& components,
                           AnyOpaqueDeletableData* callerData = nullptr);
    void sendStatusMessage(AnyServiceStatusObserver::Status status) { sendStatusMessage(status, ArrayOfServiceComponent()); }
    bool currentTransportStream(TransportStreamAddress& address) const;

    AnyServiceStatusObserver* m_observers[MAX_OBSERVERS];
    unsigned m_observerCount;
    mutable ZidadMutex m_observerLock;
    ServiceList& m_serviceList;
    ZAZ_DeviceSource m_tunerId;
    AnyTuner& m_tuner;
    AudioIF* m_audio;
    AnySubtitleIF* m_subtitles;
    AnySubtitleIF* m_mainSubtitles;
    AnySubtitleClient* m_subtitleClient;
    SystemTimeClockIF* m_clock;
    AnySolvaneClient& m_videoClient;
    AnyMHEGClient* m_mheg;
    AnyPMTCache& m_pmtHub;
    AnySDTCache& m_sdtHub;
    AnyEITActivity* m_eit;
    AnyRCTHub* m_rct;
    AnySetTop* m_setTop;
    MessageQueue m_queue;
    DIRU_ServiceSelectionParameters m_mhegWords;
    bool m_mhegWordsGiven;
    bool m_componentsGiven;
    std::atomic<bool> m_quietTune;
    bool m_directAddress;
    TransportStreamAddress m_requestedAddress;
    ArrayOfServiceComponent m_givenComponents;
    mutable std::mutex m_streamMutex;  // guards the current transport stream and its flag
    TransportStreamAddress m_currentTransportStream;
    bool m_currentTransportStreamValid;
    std::atomic<int> m_pendingActivations;
    Solvane::TimerHandle* m_pmtTimer;
    std::atomic<bool> m_parkedPmtTimeout;
    // The thread's own id, and what it posted to itself while its queue was full (it cannot wait
    // for room it alone makes): handled after the message in hand, touched by that thread only.
    std::atomic<std::thread::id> m_threadId;
    std::deque<AnyMessage*> m_parkedOwnPosts;
    std::atomic<CountryCode> m_country;
    std::atomic<bool> m_supervising;
    bool m_stopped;
    std::atomic<bool> m_active;
    bool m_mhegObserverRegistered;
    OpaqueData m_callerData;
    std::atomic<DecoderSet> m_decoderSet;
    bool m_decodersAttached;
    DecoderSet m_attachedDecoderSet;
    AudioIF* m_attachedAudio;
    bool m_dataServiceAvailable;
    bool m_splashShown;
    // The built-in still picture is on screen (behind a data service or a radio service), put
    // there by this supervisor: it goes when the next service starts or this one stops.
    std::atomic<bool> m_stillShown;
    std::atomic<ServiceReplacementType> m_replacementType;
    // Lock order: the resource lock (ResourceAccess, the middleware side or the MHEG side), then
    // the component lock, then the locks of the decoder interfaces the runner drives. The resource
    // lock is taken before the component lock where the resource managers give the decoders back
    // to the broadcast (the video and audio selections below run with it held), so nothing is
    // called under the component lock that takes the resource lock: the subtitle client's enable
    // and disable take it, and the runner's subtitle starts and stops only queue them (in
    // m_subtitleRequests, under this lock). The component lock is held through ComponentLock,
    // whose release carries the queue out, in order, on the thread that left it unclaimed, with
    // the component lock free. A holder that queued nothing finds the queue empty or already
    // claimed, so the resource managers' thread never carries out another thread's request.
    mutable ZidadMutex m_componentLock;
    enum class SubtitleRequest { START, STOP };
    mutable std::deque<SubtitleRequest> m_subtitleRequests;
    // A thread is carrying the queue out (under the component lock).
    mutable bool m_subtitleRequestsClaimed;
    unsigned m_currentProgramNumber;
    ArrayOfServiceComponent m_criteria;
    ArrayOfServiceComponent m_requested;
    ArrayOfServiceComponent m_selected;
    ArrayOfServiceComponent m_playing;
    ArrayOfServiceComponent m_checkpoint;
    ServiceRunner* m_runner;
    WaitingServiceComponentSelector* m_waitingSelector;
    DIRU_DVBService m_caReplacementService;
    std::atomic<int> m_currentServiceHandle;
    bool m_hideVideoForDeselectedService;
    std::atomic<DecodeStatus> m_audioDecodeStatus;
    std::atomic<DecodeStatus> m_videoDecodeStatus;
    bool m_pmtSeen, m_sdtBeforePmt, m_sdtAfterPmt, m_pmtChecked, m_nordigCheckPending;
    SDTSubtableConstIterator m_rememberedSdtEntry;
    std::atomic<int> m_nordigLevel;
    std::atomic<int> m_macrovision;
    std::atomic<unsigned> m_cgmsa;
    ServiceNetworkTypePublisher m_networkTypePublisher;
    AnyServiceSelector& m_selector;
    VbiCopyProtectionOutput m_vbiOutput;
    AnyCopyProtectionOutput* m_copyProtection;
    AnyMHEGAvailabilityObserver* m_mhegAvailabilityObserver;
};

#endif
