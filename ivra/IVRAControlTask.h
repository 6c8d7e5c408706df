// IVRAControlTask: the middleware's control task. It owns the control API's publishers and runs
// the thread "IVRAControlTask" with its queue: reports of the middleware threads that need the
// task's state or an order with other task work arrive as messages and are handled there, under
// the task mutex; reports that only inform listeners are published at once on the reporting
// thread. Every control API operation (through the facade IVRAControlInterface) runs on its
// caller's thread; an operation that touches state the task thread also uses takes the task
// mutex, and operations whose names end in "Locked" expect it held.
//
// The families of operations built on this core (selection, scanning, service lists, update,
// system, media, A/V, MHEG and guide control) join the task with their subsystems: a message
// type whose handler is not built yet is named absent once when it arrives and deleted.
#ifndef IVRA_IVRACONTROLTASK_H
#define IVRA_IVRACONTROLTASK_H

#include "ivra/AnyDlnaVolumeControl.h"
#include "ivra/AnyImageIFEventsObserver.h"
#include "ivra/AnyMediaFileReaderEventsObserver.h"
#include "ivra/AnyMouseEventObserver.h"
#include "ivra/AnyTimerServices.h"
#include "ivra/ControlTaskCollaborators.h"
#include "ivra/IVRATestMenu.h"
#include "ivra/IVRARect.h"
#include "slx/av/SubtitlePreference.h"
#include "slx/av/SubtitleSource.h"
#include "ivra/TunerServiceEntry.h"
#include "ivra/publishers/AudioFilePlaybackPublisher.h"
#include "ivra/publishers/CAPublisher.h"
#include "ivra/publishers/ChannelListChangePublisher.h"
#include "ivra/publishers/DvrPublisher.h"
#include "ivra/publishers/IPTunerEventPublisher.h"
#include "ivra/publishers/MediaFileInformationPublisher.h"
#include "ivra/publishers/ImageDecodedNotificationPublisher.h"
#include "ivra/publishers/InternetMonitorEventsPublisher.h"
#include "network/AnyInternetMonitorEventsObserver.h"
#include "ivra/publishers/MHEGAvailabilityPublisher.h"
#include "ivra/publishers/MHEGInterruptionStatusPublisher.h"
#include "ivra/publishers/MediaPlayerPublisher.h"
#include "ivra/publishers/NowNextUpdatePublisher.h"
#include "ivra/publishers/ReminderPublisher.h"
#include "ivra/publishers/RemovableDeviceStatePublisher.h"
#include "ivra/publishers/ScanPublisher.h"
#include "ivra/publishers/ScheduleUpdatePublisher.h"
#include "ivra/publishers/ServiceChangedMessagePublisher.h"
#include "ivra/publishers/ServiceListChangePublisher.h"
#include "ivra/publishers/ServiceListUpdatePublisher.h"
#include "ivra/publishers/ServiceStatusPublisher.h"
#include "ivra/publishers/SocketPublisher.h"
#include "ivra/publishers/TimeChangePublisher.h"
#include "ivra/publishers/TransportStreamMessagePublisher.h"
#include "ivra/publishers/TunerStatusPublisher.h"
#include "ivra/publishers/TuningUpdatePublisher.h"
#include "ivra/publishers/UpdateFinderPublisher.h"
#include "ivra/publishers/UpdateMonitorPublisher.h"
#include "ivra/publishers/VideoEventPublisher.h"
#include "ivra/relatedcontent/TrailerBookingPublisher.h"
#include "porting/media/zaz_device_source.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_scart.h"
#include "porting/system/zaz_settings.h"
#include "ivra/AnyWebUpdateMonitor.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_power.h"
#include "slx/acquisition/TimeConversion.h"
#include "slx/core/MultiLanguageString.h"
#include "slx/core/ParentalRatingCode.h"
#include "slx/av/AudioSource.h"
#include "slx/av/VideoDecoderConversionAndSignalling.h"
#include "slx/av/VideoDisplayTypes.h"
#include "slx/tables/VideoSource.h"
#include "utilities/Ratio.h"
#include "porting/system/zaz_keys.h"
#include "porting/system/zaz_mouse.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "slx/acquisition/AnyTunerObserver.h"
#include "porting/media/zaz_video.h"
#include "slx/acquisition/ArrayOfLanguageCode.h"
#include "slx/acquisition/ArrayOfRegionName.h"
#include "slx/acquisition/AnyControlTaskPoster.h"
#include "slx/acquisition/RCTClient.h"
#include "slx/acquisition/RCTEntry.h"
#include "slx/av/AnyAudioIFEventsObserver.h"
#include "slx/av/AnyVideoIFEventsObserver.h"
#include "slx/core/CountryIF.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/core/GenreCode.h"
#include "slx/core/TunerTypes.h"
#include "slx/descriptors/TargetRegion.h"
#include "slx/servicelist/Service.h"
#include "slx/tables/HDSimulcastServiceInformation.h"
#include "slx/tables/RCTLinkInfo.h"
#include "slx/core/SolvaneMHEGProfile.h"
#include "slx/core/SolvaneMhegSubtitleMode.h"
#include "slx/core/LNBConfiguration.h"
#include "slx/core/LNBInfoWithOrbitalPosition.h"
#include "slx/scan/AnyServiceFinder.h"
#include "slx/scan/LNBInfoRequestHandler.h"
#include "slx/selection/AnyMHEGAvailabilityObserver.h"
#include "slx/selection/AnyServiceInfoUpdateListener.h"
#include "slx/selection/AnyServiceStatusObserver.h"
#include "slx/selection/IVRAServiceStatus.h"
#include "slx/selection/ServiceInfoUpdatePublisher.h"
#include "slx/selection/ServiceStatusMessage.h"
#include "slx/servicelist/AnyServiceFinderObserver.h"
#include "slx/servicelist/AnyServiceListControlTask.h"
#include "slx/servicelist/ChannelListObserverStore.h"
#include "slx/servicelist/ServiceListObserverStore.h"
#include "slx/servicelist/ServiceListFileData.h"
#include "porting/tuners/zaz_tuner.h"
#include "utilities/CommandThread.h"
#include "utilities/MessageQueue.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class AbsentVideoClient;
struct ZAZ_OsdCapability;
class IVRAOSDHandler;
class AnyImageInterface;
class AnyMediaPlayerInterface;
class AnyVideoInterface;
class ContentProtectorAACS;
class ContentProtectorHDCP;
class AnyCridLocationProvider;
class AnyDvbLocatorReader;
class AnyMediaFileReader;
class CoreFileTypeHelper;
struct CoreDirectoryListEntry;
class FreeviewPlaybackFactory;
class AnyFreeviewPlaybackFactory;
class BookingSystem;
class ServiceSupervisor;
namespace Audio {
class Preferences;
}
namespace hal {
class AnyBitmapFont;
}
typedef std::vector<VideoSource> VectorOfVideoSource;
// The kind of file a media file query looks for (the media file reader's).
enum MediaFileType : int;
class DateTime;
class TimeKeeper;
class UpdateFinderMessage;
struct IPProxyParams;
struct IVRASoftwareVersionInfo;
struct ZAZ_FrontPanelData;
class EventWindow;
class Guidance;
class MultiLanguageComponent;
struct RCTIconInfo;
class ServiceEvent;
class ServiceEventList;
class TargetRegion;
struct EventCacheSettings;
struct RCTLinkInfo;
class AudioIF;
class AnyDlnaStack;
class AnyMHEGClient;
class AnySolvaneClient;
class AnyMediaPidRemapper;
class AnyServiceSupervisor;
class AnyGuidancePublisher;
class AnyIPSettingsPublisher;
class AnyMouseEventPublisher;
class AnyRemoteKeyPressPublisher;
class AnyReminderPoll;
class AnySetTop;
class AnyWebBrowserListener;
class AnyServiceList;
class AnyServiceListFactory;
class AnyRangeSearchIterator;
class ControlTaskReportPoster;
class MultiRangeSearchNITProcessor;
class NITServiceListUpdater;
class RangeSearchJob;
class Service;
class TerrestrialRangeSearchNITProcessor;
class VhfUhfRange;
struct RFScanParameters;
class ArrayOfInt;
class CECMessagePublisher;
class CommandPublisher;
class ExternalAVSourceStatePublisher;
class ExternalVideoStatusChangedPublisher;
class IVRAConditionalAccessInterface;
class IVRADvrInterface;
class IVRAMouseInterface;
class IVRAReminder;
class IVRAReminderManager;
class NetworkChangePublisher;
class RCTSectionPublisher;
class RCTSectionRelay;
class IVRATestMenu;
class IVRAPairingProtocolInterface;
class AnyMediaDataSource;
class AnyMediaDataSink;
class MediaPlayerStopPoster;
class InternetMonitorEventsPublisher;
class IVRAInternetMonitorInterface;
class IVRAIPSettingsChangerInterface;
class ServiceDeselectionParameters;
class ServicePreparer;
class PrimerSupervisor;
class ServiceList;
class ServiceSelection;
class ServiceSelectionParameters;
class SystemTimeClockIF;
class TeletextNotificationPublisher;
class TeletextSubtitleNotificationPublisher;
class UIAppClient;
class VODServiceManager;
class VideoWindowPair;

class SoftwareUpgrader;
class UpdateMonitorLink;
class WebUpdateMonitorLink;

class IVRAControlTask : public AnyServiceStatusObserver,
                        public AnyDlnaVolumeControl,
                        public AnyServiceInfoUpdateListener,
                        public AnyMHEGAvailabilityObserver,
                        public AnyTunerObserver,
                        public AnyTimerServices,
                        public AnyServiceListControlTask,
                        public AnyControlTaskPoster,
                        public AnyAudioIFEventsObserver,
                        public AnyVideoIFEventsObserver,
                        public AnyServiceFinderObserver,
                        public AnyMouseEventObserver,
                        public AnyInternetMonitorEventsObserver,
                        public AnyMediaFileReaderEventsObserver,
                        public AnyImageIFEventsObserver,
                        public ZidadThreadTarget {
public:
    enum : int {
        QUEUE_LENGTH = 256,
        THREAD_STACK = 0x10000,
        RECEIVE_WAIT_MS = 500,
        REMINDER_POLL_INTERVAL_MS = 1000,
        PREPARER_STACK = 4096,
        PREPARER_QUEUE_LENGTH = 256
    };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 2;
    static const ZIDAD_TaskPriority PREPARER_PRIORITY = 1;

    // One row of the message table: the type, the message class, the handler, and the member
    // that handles it, or null with the subsystem whose handler is not built yet.
    struct MessageRoute {
        int type;
        const char* message;
        const char* handler;
        void (IVRAControlTask::*handle)(AnyMessage& message);
        const char* absentSubsystem;
    };
    // The message table, in type order.
    static const MessageRoute* messageRoutes(unsigned& count);

    // The source that owns a free decoder set.
    enum : int { NO_SOURCE = 50 };

    // Stores the collaborators and reads the number of tuners from the root; starts nothing.
    IVRAControlTask(AnySetTop& setTop, const ControlTaskCollaborators& collaborators);
    // Ends the thread (messages still queued are deleted), then takes down what initialise built.
    ~IVRAControlTask() override;

    // Creates the mutex and queue, starts "IVRAControlTask" and "ServicePreparer" and sets up the
    // per-tuner records; false at the first step that fails (what exists stays for the
    // destructor).
    bool initialise();
    void threadMain() override;

    // Posts without waiting; false when the queue refuses (full): the message stays the caller's.
    bool postMessage(AnyMessage* message) override;
    // The task's own queue, for senders that wait for room (the DVR's messages).
    MessageQueue& messageQueue() { return m_queue; }

    // Observers of the application's service list and of the channel list (at most 16 each; one
    // already attached is not added twice); true.
    bool attach(AnyServiceListObserver& observer);
    bool detach(AnyServiceListObserver& observer);
    bool attach(AnyChannelListObserver& observer);
    bool detach(AnyChannelListObserver& observer);
    // Posts a report that must not be lost (a service status or a lock result): into the queue
    // when there is room and no earlier report waits, otherwise kept, in order, until the task
    // thread has made room. Never waits; takes the message in every case.
    void postReport(AnyMessage* message);
    // Reports kept for want of room (tests).
    unsigned pendingReports() const;
    // Messages waiting in the task's queue (diagnostics and benchmarks).
    unsigned queueDepth();

    // Timer services.
    TimerServicesHandle* startTimer(AnyTimeoutHandler& handler, int id, int delayMs) override;

    // Reminders: polled by the task thread once the manager is set. The manager proper (start-up
    // step 40) is also handed to the application and has its blank-data counter reset when a
    // service is selected; a bare poll face (tests) is only polled.
    void setReminderManager(AnyReminderPoll& manager) { m_reminderManager.store(&manager); }
    void setReminderManager(IVRAReminderManager& manager);
    // False, the pointer untouched, when no manager is set.
    bool reminderManager(IVRAReminderManager*& manager) const;

    // The index of the tuner in the root's tuner collection; 0 when it is not there.
    unsigned getTunerIndex(AnyTuner& tuner) const;
    unsigned getNumberOfTuners() const { return m_numberOfTuners; }
    bool hasSecondaryDecoderSet() const { return m_collaborators.hasSecondDecoderSet; }

    // Tuner idle processing: a tuner nothing uses is offered to the EIT cache for background
    // acquisition; re-evaluated after every handled message.
    void setTunerIdleProcessingEnabled(bool enabled);
    void startTunerIdleProcessingLocked(int tuner);
    void stopTunerIdleProcessingLocked(int tuner);
    bool isTunerInUseLocked(int tuner) const;
    // Ends a preparation's or manual tuning's hold on the tuner (message 0x800).
    bool releaseTuner(int tuner);
    bool isTunerReservedLocked(int tuner) const;
    bool isTunerReserved(int tuner) const;
    // The selection record of a tuner (a copy, under the task mutex).
    TunerServiceEntry tunerServiceEntry(int tuner) const;

    // The now/next update filter: present and following changes of that service (-1 every
    // service) are published; none while it is unset.
    void setNowNextUpdateFilter(int serviceHandle);
    void cancelNowNextUpdateFilter();

    // Whether the caller's thread holds the task mutex (checks of the Locked operations, tests).
    bool isTaskMutexHeldByCaller() const { return m_mutexOwner.load() == std::this_thread::get_id(); }
    bool isMhegApplicationInterruptible() const { return m_mhegApplicationInterruptible; }

    // ---- Service selection (IVRAControlTaskSelection.cpp) ----
    // A selection request: checks the service, moves the decoder set to the tuner and posts the
    // activation (message 4); on the task thread only the tuner's newest request is acted on.
    bool selectService(const ServiceSelectionParameters& parameters, bool force, int tuner, DecoderSet decoderSet);
    // On the selected tuner and the selected video decoder set.
    bool selectService(const ServiceSelectionParameters& parameters, bool force);
    bool selectService(int serviceHandle, bool force);
    // Counts and posts the activation, without checks; false when the queue refused it.
    bool selectServiceInternal(const ServiceSelectionParameters& parameters, bool force, int tuner, DecoderSet decoderSet);
    bool prepareService(int serviceHandle, int tuner);
    bool prepareService(int serviceHandle);
    bool deselectService(const ServiceDeselectionParameters& parameters, int tuner);
    bool deselectService(const ServiceDeselectionParameters& parameters);
    bool deselectVODService();
    // Ends the tuner's selection at once, on the task thread.
    void deselectServiceSynchronouslyLocked(int tuner, const ServiceDeselectionParameters& parameters);

    // The supervisors' status reports (their threads): posted as message 10, never lost.
    void update(Status status, int serviceHandle, int actualServiceHandle, int tunerId, DecoderSet decoderSet,
                const ArrayOfServiceComponent& components, AnyOpaqueDeletableData* callerData) override;
    // The supervisors' service information, passed to the task's publisher.
    void serviceInfoUpdate(int source, DecoderSet decoderSet, unsigned videoPid, unsigned videoStreamType, unsigned pcrPid,
                           const MultiLanguageComponent& audio, const MultiLanguageComponent& subtitles,
                           const MultiLanguageComponent& teletext) override;
    ServiceInfoUpdatePublisher* getServiceInfoUpdatePublisher() { return &m_serviceInfoUpdatePublisher; }

    // The API status of the selected tuner, its requested service, and the main supervisor's
    // current service (0 without one).
    IVRAServiceStatus queryServiceStatus() const;
    int queryCurrentServiceHandle() const;
    int getCurrentService() const;

    // Decoder sets: each real set belongs to one source at a time (a tuner, or recording playback).
    bool allocateDecodersToSource(DecoderSet decoderSet, ZAZ_DeviceSource source);
    void deallocateDecodersFromSource(ZAZ_DeviceSource source);
    bool videoDecoderIsValid(DecoderSet decoderSet) const;
    bool selectVideoDecoder(DecoderSet decoderSet);
    DecoderSet getSelectedVideoDecoder() const;
    bool changeVideoDecoder(int tuner, DecoderSet decoderSet, bool disableOutput);
    bool selectTuner(int tuner);
    int getSelectedTuner() const;
    // The first tuner presenting on decoder set 0, else the one found last time.
    int getPrimaryTunerLocked() const;
    int getPrimaryTuner() const { return getPrimaryTunerLocked(); }

    // The video of the selected video decoder set.
    bool showVideo();
    bool hideVideo();
    bool isVideoShowing() const;
    bool videoToBack();
    bool videoToFront();

    // The tuner's own suspension and monitor; false for an index out of range.
    bool suspendTuner(int tuner);
    bool resumeTuner(int tuner);
    bool suspendTunerMonitor(int tuner);
    bool resumeTunerMonitor(int tuner);
    bool releaseTuner() { return releaseTuner(m_selectedTuner.load()); }

    void setPrimaryService(int tuner, int serviceHandle);
    void setPrimerServices(const ArrayOfInt& services, int tuner);

    // Streams named by URL ("rtsp://", "rtp://", "udp://") on the selected tuner, and their trick
    // play in thousandths of normal speed.
    bool selectVODService(const char* url);
    bool setVODTrickMode(int speed);
    bool getVODTrickMode(int& speed);
    bool setVODPosition(int position);
    bool getVODPosition(int& position);
    bool getVODDuration(int& duration);
    // The port a stream URL names, or the scheme's default.
    static unsigned short streamPort(const char* url);

    // Asks the attached web browser listener and waits for its answer; 0 without one.
    int webBrowserLaunch(const char* data);
    int webBrowserSupport(const char* data);

    // The supervisors (null before initialise, or for a tuner out of range).
    AnyServiceSupervisor* getServiceSupervisor(unsigned tuner) const;
    AnyServiceSupervisor* selectedServiceSupervisor() const;
    AnyServiceSupervisor* mainServiceSupervisor() const;
    // The tuner's primer supervisor; null when the profile configures no primers.
    PrimerSupervisor* getPrimerSupervisor(unsigned tuner) const;
    AnyMediaPidRemapper* pidRemapper() const;

    // ---- MHEG control (IVRAControlTaskMheg.cpp) ----
    // Forwards to the MHEG client, answering what it answers; false without one.
    bool mhegOn();
    bool mhegOff();
    bool mhegRestart();
    bool mhegOnForServiceSuperVisor();
    bool mhegOffForServiceSuperVisor();
    bool isMhegEnabled();
    bool isMhegEnabledByServiceSuperVisor();
    bool enableMhegKeypressHandler(bool enable);
    bool enableMhegPinProtection(bool enable);
    bool mhegCamApplicationAvailable(unsigned int module, UString name, SolvaneMHEGProfile profile);
    bool mhegCamApplicationUnavailable(unsigned int module);
    bool selectMhegProfile(SolvaneMHEGProfile profile);
    bool queryMhegProfile(SolvaneMHEGProfile& profile);
    bool isMhegProfileSupported(SolvaneMHEGProfile profile);
    bool mhegAllowDisplayScaling();
    // Offers the key to MHEG only while MHEG is enabled.
    bool mhegHandleKeypress(ZAZ_keypressId& key);
    // A supervisor's report of the MHEG availability of its tuner's service.
    void mhegAvailable(int tuner, bool available) override;
    bool queryMHEGAvailability(bool& available);
    void selectMhegSubtitleMode(SolvaneMhegSubtitleMode mode);
    bool queryMhegSubtitleMode(SolvaneMhegSubtitleMode& mode);

    // Tuner observer (the tuner's thread): the tuner status publisher at once, with the tuner's
    // index; lock results also as a transport stream report for the task thread.
    void tuneStarted(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockInProgress(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceededAnalog(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockFailedAnalog(const TransportStreamAddress& address, AnyTuner& tuner) override;

    // Audio, video, image, media file reader, reminder and mouse reports: published at once on
    // the reporting thread. The audio reports come from the audio interface's clip player, which
    // the task observes from initialise on.
    void audioDecodingStartedEvent() override {}
    void audioDecodingErrorEvent() override {}
    void audioFilePlaybackCompleteEvent() override;
    void mediaFileReadProgressEvent() override { m_mediaFileInformationPublisher.mediaFileReadProgress(); }
    void mediaFileReadCompletedEvent() override { m_mediaFileInformationPublisher.mediaFileReadCompleted(); }
    void mediaFileReadStopCompletedEvent() override { m_mediaFileInformationPublisher.mediaFileReadStopCompleted(); }
    void videoDecodingStoppedEvent();
    void videoDecodingRestartedEvent();
    void videoDecodingErrorEvent();
    void videoAttributeChangedEvent(ZAZ_VideoAspectRatio aspectRatio, ZAZ_VideoAFD afd);
    void videoShowingEvent(bool showing);
    void videoScalingEvent(bool scaled, const VideoWindowPair& windows);
    void videoDecodeStartedEvent(ZAZ_VideoAspectRatio aspectRatio);
    void imageDecodedEvent(bool success, UString name, void* data) override;
    void reminderEventStarting(const IVRAReminder* reminder);
    void reminderEventFinishing(const IVRAReminder* reminder);
    void mouseEvent(ZAZ_MouseEventData event) override;
    void usbMouseDetected() override;
    void usbMouseUnplugged() override;

    // Publishers owned by the task.
    AnyScanPublisher* getScanPublisher() { return &m_scanPublisher; }
    AnyTuningUpdatePublisher* getTuningUpdatePublisher() { return &m_tuningUpdatePublisher; }
    AnyServiceStatusPublisher* getServiceStatusPublisher() { return &m_serviceStatusPublisher; }
    AnySocketPublisher* getSocketPublisher() { return &m_socketPublisher; }
    // The same publisher for the network remote socket manager, which raises it.
    SocketPublisher& socketPublisher() { return m_socketPublisher; }
    AnyMHEGAvailabilityPublisher* getMHEGAvailabilityPublisher() { return &m_mhegAvailabilityPublisher; }
    AnyMHEGInterruptionStatusPublisher* getMHEGInterruptionStatusPublisher() { return &m_mhegInterruptionStatusPublisher; }
    AnyUpdateFinderPublisher* getUpdateFinderPublisher() { return &m_updateFinderPublisher; }
    AnyUpdateMonitorPublisher* getUpdateMonitorPublisher() { return &m_updateMonitorPublisher; }
    AnyUpdateFinderPublisher* getWebUpdateFinderPublisher() { return &m_webUpdateFinderPublisher; }
    AnyUpdateMonitorPublisher* getWebUpdateMonitorPublisher() { return &m_webUpdateMonitorPublisher; }
    AnyNowNextUpdatePublisher* getNowNextUpdatePublisher() { return &m_nowNextUpdatePublisher; }
    AnyScheduleUpdatePublisher* getScheduleUpdatePublisher() { return &m_scheduleUpdatePublisher; }
    AnyVideoEventPublisher* getVideoEventPublisher() { return &m_videoEventPublisher; }
    AnyServiceChangedMessagePublisher* getServiceChangedMessagePublisher() { return &m_serviceChangedMessagePublisher; }
    AnyAudioFilePlaybackPublisher* getAudioFilePlaybackPublisher() { return &m_audioFilePlaybackPublisher; }
    AnyImageDecodedNotificationPublisher* getImageDecodedNotificationPublisher() { return &m_imageDecodedPublisher; }
    AnyRemovableDeviceStatePublisher* getRemovableDeviceStatePublisher() { return &m_removableDeviceStatePublisher; }
    MediaPlayerPublisher* getMediaPlayerPublisher() { return &m_mediaPlayerPublisher; }
    AnyReminderPublisher* getReminderPublisher() { return &m_reminderPublisher; }
    AnyDvrPublisher* getDvrPublisher() { return &m_dvrPublisher; }
    AnyCAPublisher* getCAPublisher() { return &m_caPublisher; }
    AnyIPTunerEventPublisher* getIPTunerEventPublisher() { return &m_ipTunerEventPublisher; }
    AnyTunerStatusPublisher* getTunerStatusPublisher() { return &m_tunerStatusPublisher; }
    AnyChannelListChangePublisher* getChannelListChangePublisher() { return &m_channelListChangePublisher; }
    AnyServiceListChangePublisher* getServiceListChangePublisher() { return &m_serviceListChangePublisher; }
    AnyTimeChangePublisher* getTimeChangePublisher() { return &m_timeChangePublisher; }
    AnyTransportStreamMessagePublisher* getTransportStreamMessagePublisher() { return &m_transportStreamMessagePublisher; }
    AnyTrailerBookingPublisher* getTrailerBookingPublisher() { return &m_trailerBookingPublisher; }
    AnyMediaFileInformationPublisher* getMediaFileInformationPublisher() { return &m_mediaFileInformationPublisher; }
    // The media player publisher's record of the last file details (a copy of its six texts and
    // duration, taken under the publisher's lock), and its emptying.
    MediaFileDetails getLastMediaFileDetails() const;
    void clearMediaFileDetails() { m_mediaPlayerPublisher.clearMediaFileDetails(); }

    // The hidden test menu and the publisher of the internet monitor's reports: the task's own.
    IVRATestMenu* getTestMenu() { return &m_testMenu; }
    InternetMonitorEventsPublisher* getInternetMonitorEventsPublisher() { return &m_internetMonitorEventsPublisher; }
    // The internet monitor's report, on the monitor's thread: published at once.
    void internetStatusUpdatedEvent(const InternetParams& status) override {
        m_internetMonitorEventsPublisher.internetStatusUpdatedEvent(status);
    }
    // The IP settings changer the root gave; null (named once as missing) without one.
    IVRAIPSettingsChangerInterface* getIPSettingsChanger();

    // The factory pairing-data protocol's starter; null before initialise.
    IVRAPairingProtocolInterface* pairingProtocolInterface();
    // Collaborators of subsystems this build does not contain: each answers null (the media data
    // path) and names the missing part once.
    // The media data source and sink the task owns (null without the media object factory).
    AnyMediaDataSource* getMediaDataSource();
    AnyMediaDataSink* getMediaDataSink();
    // The internet monitor's face the root gave; null (named once as missing) without one.
    IVRAInternetMonitorInterface* getInternetMonitorInterface();

    // Publishers registered with the task or given to it (null until then, or not built).
    ExternalVideoStatusChangedPublisher* getExternalVideoStatusChangedPublisher() const { return m_externalVideoStatusChangedPublisher; }
    CommandPublisher* getCommandPublisher() const { return m_commandPublisher; }
    RCTSectionPublisher* getRCTSectionPublisher() const { return m_rctSectionPublisher; }
    NetworkChangePublisher* getNetworkChangePublisher() const { return m_networkChangePublisher; }
    ExternalAVSourceStatePublisher* getExternalAVSourceStatePublisher() const { return m_externalAVSourceStatePublisher; }
    CECMessagePublisher* getCECMessagePublisher() const { return m_cecMessagePublisher; }
    AnyIPSettingsPublisher* getIPSettingsPublisher() const { return m_collaborators.ipSettingsPublisher; }
    AnyGuidancePublisher* getGuidancePublisher() const { return m_collaborators.guidancePublisher; }
    AnyMouseEventPublisher* getMousePublisher() const { return m_collaborators.mousePublisher; }
    AnyDlnaStack* getDlnaInterface() const { return m_collaborators.dlnaStack; }
    // One process-wide instance each, made on first use.
    static TeletextNotificationPublisher* getTeletextNotificationPublisher();
    static TeletextSubtitleNotificationPublisher* getTeletextSubtitleNotificationPublisher();

    // Each replaces any earlier registration.
    void registerExternalVideoStatusChangedPublisher(ExternalVideoStatusChangedPublisher* publisher) {
        m_externalVideoStatusChangedPublisher = publisher;
    }
    void registerCommandPublisher(CommandPublisher* publisher) { m_commandPublisher = publisher; }
    // Also the publisher the RCT section relays of the tuners pass their sections to.
    void registerRCTSectionPublisher(RCTSectionPublisher* publisher);
    void registerNetworkChangePublisher(NetworkChangePublisher* publisher) { m_networkChangePublisher = publisher; }
    void registerExternalAVSourceStatePublisher(ExternalAVSourceStatePublisher* publisher) { m_externalAVSourceStatePublisher = publisher; }
    void registerCECMessagePublisher(CECMessagePublisher* publisher) { m_cecMessagePublisher = publisher; }
    void registerTeletextNotificationPublisher(TeletextNotificationPublisher* publisher) { m_teletextNotificationPublisher = publisher; }
    void registerTeletextSubtitleNotificationPublisher(TeletextSubtitleNotificationPublisher* publisher) {
        m_teletextSubtitleNotificationPublisher = publisher;
    }

    // ---- Programme guide control (IVRAControlTaskGuide.cpp) ----
    // The event cache is off until enableEventCache: false when already on or when the cache
    // refuses the settings; the schedule cache too unless the settings ask for now/next only.
    bool enableEventCache(const EventCacheSettings& settings);
    // False when off; switches both caches off and empties the EIT cache on the hub thread.
    bool disableEventCache();
    void setEventServices(const ArrayOfInt& handles);
    void setEventWindow(const EventWindow& window);
    void clearEventWindow();
    bool setTunerForEventAcquisition(unsigned tuner);
    void setEITThreadDelay(int ms);
    void suspendEitCache();
    void resumeEitCache();
    void suspendEITFilters();
    void resumeEITFilters();
    void clearEitCache();
    // 1 p/f actual, 2 p/f other, 4 schedule actual, 8 schedule other have been received.
    int queryEITAvailability() const;
    ArrayOfLanguageCode getEventLanguages() const;
    void setScheduleUpdateFilter(const DateTime& start, unsigned duration, const ArrayOfInt& handles);
    void cancelScheduleUpdateFilter();
    // The window queries run under the task mutex.
    bool querySchedule(const DateTime& start, unsigned duration, int handle, ServiceEventList& events);
    bool queryNowNextFromSchedule(const DateTime& start, unsigned duration, int handle, ServiceEventList& events);
    bool queryScheduleForGenre(const DateTime& start, unsigned duration, int handle, ServiceEventList& events, GenreCode genre,
                               unsigned eitType);
    // Event id first, service handle second.
    bool querySchedule(int eventId, int handle, ServiceEvent& event);
    // Present and following event of the service, and the genre of one of them (task mutex:
    // not from a handler on the task thread).
    virtual bool queryNowNext(int handle, ServiceEvent& present, ServiceEvent& following) const;
    int getGenreForEvent(int handle, int eventId) const;
    // The scheduled broadcasts of a programme CRID (a relative one is completed as "crid://",
    // the authority and the CRID) from its locations in the recording profile's CRID location
    // provider: each "dvb://" location and every locator of a "#" location whose service and event
    // are known, appended after the events the list held. With a series CRID, only events that
    // carry it, and a lone locator's event not when the list held it already. False, the list
    // untouched, when nothing was appended (without the recording profile, always).
    bool queryScheduleProgrammeCrid(const UString& authority, const UString& crid, ServiceEventList& events, UString seriesCrid);
    // The broadcasts of every programme ("crid://" location) of a series that carry the series
    // CRID; true when the list then holds any event.
    bool queryScheduleSeriesCrid(const UString& authority, const UString& crid, ServiceEventList& events);
    ServiceEventList* getRecommendations(const ServiceEvent* event);
    // The HD versions of the event named by its event linkages (0x0D, and 0x0E with a service
    // named by its ids or by a logical channel number); false, the list untouched, when none.
    virtual bool queryHdSimulcastAlternative(const ServiceEvent& event, ServiceEventList& events);
    // The handle of the event's service; -1 when the list has none.
    int getServiceHandle(const ServiceEvent& event);
    // The event's guidance in the language priorities, else its service's.
    bool getGuidance(const ServiceEvent& event, Guidance& guidance);
    // Sends the now/next and schedule notices the queue refused earlier (task thread).
    void flushEventNotices();

    // ---- Service queries (IVRAControlTaskServiceQueries.cpp) ----
    // Run on the caller's thread without the task mutex; outputs written only on success unless
    // the source says otherwise.
    bool queryService(int handle, Service& service) const;
    bool queryServiceName(int handle, UString& name) const;
    bool queryServiceShortName(int handle, UString& name) const;
    bool queryServiceRawName(int handle, quolt::String& name) const;
    bool queryServiceProvider(int handle, UString& provider) const;
    bool queryCurrentEventServiceName(int handle, UString& name) const;
    bool queryCurrentEventServiceShortName(int handle, UString& name) const;
    bool queryChannelNetworkName(int channelHandle, UString& name) const;
    bool queryServiceDefaultAuthority(int handle, UString& authority) const;
    bool queryServiceDefaultAuthority(unsigned originalNetworkId, unsigned serviceId, UString& authority) const;
    bool queryServiceRelocated(int handle, int& oldOriginalNetworkId, int& oldTransportStreamId, int& oldServiceId) const;
    bool queryServiceGuidanceInformation(int handle, UString& text, unsigned char& type, bool& mode) const;
    bool queryServiceId(int handle, int& serviceId) const;
    bool queryServiceOriginalNetworkId(int handle, int& originalNetworkId) const;
    bool queryServiceTransportStreamId(int handle, int& transportStreamId) const;
    bool queryServiceNetworkId(int handle, int& networkId) const;
    bool queryServiceChannelHandle(int handle, int& channelHandle) const;
    bool queryServiceLogicalChannelNumber(int handle, int& number) const;
    bool queryServiceType(int handle, ServiceType& type) const;
    bool queryServiceCountry(int handle, CountryCode& country) const;
    bool queryServiceNetworkType(int handle, NetworkType& type) const;
    bool queryServiceChannel(int handle, int& channel) const;
    bool areServicesOnSameChannel(int handleA, int handleB) const;
    bool queryServiceFrequency(int handle, int& frequency);
    bool getServiceHandleFromDvbService(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId, int& handle) const;
    // Whether the service of the DVB triple is an HD television service (service type 0x19,
    // advanced codec HD); false for an unknown triple.
    bool isServiceHD(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId) const;
    bool queryServicePids(int handle, unsigned& videoPid, unsigned& isoVideoStreamType, ZAZ_VideoStreamType& videoStreamType,
                          unsigned& pcrPid, MultiLanguageComponent& audio, MultiLanguageComponent& subtitle,
                          MultiLanguageComponent& teletext) const;
    // Always false with 8192 (no PID).
    bool queryServiceVideoPID(int handle, int& pid) const;
    bool queryServiceAudioPID(int handle, int& pid) const;
    bool queryServicePCRPID(int handle, int& pid) const;
    bool queryServiceVisible(int handle, bool& visible) const;
    bool queryServiceNumericSelection(int handle, bool& selectable) const;
    bool queryServiceIsbProtected(int handle, bool& flag) const;
    bool queryServiceXMLProtected(int handle, bool& flag) const;
    bool queryServiceCiPlusProtected(int handle, bool& flag) const;
    bool queryServiceEncryption(int handle, bool& flag) const;
    bool queryServiceEITPresentFollowingStatus(int handle, bool& flag) const;
    bool queryHDSimulcastLogicalChannelPresent(int handle, bool& present) const;
    bool queryHDSimulcastLogicalChannelServiceVisible(int handle, bool& visible) const;
    bool queryHDSimulcastLogicalChannelLcn(int handle, int& lcn) const;
    bool queryNordigSimulcastReplacementServiceId(int handle, int& serviceId) const;
    bool isHDSimulcastReplacedService(int handle) const;
    void setHDSimulcastReplacedService(int handle, bool replaced);
    void getHDSimulcastServiceInformation(VectorOfHDSimulcastServiceInformation& info) const;
    bool queryServiceTargetRegions(int handle, ArrayOfTargetRegion& regions) const;
    void queryRegionNames(const TargetRegion& region, ArrayOfRegionName& names) const;
    bool getServiceUIDeletedState(int handle, bool& deleted, bool& second) const;
    bool updateServiceChannelNo(int handle, int& channelNumber);
    // The broadcast texts' languages: the NIT hub, the SDT hub, the EIT cache, then the task.
    void setLanguageSelectionPriorities(const ArrayOfLanguageCode& languages);

    // ---- Related content (IVRAControlTaskRelatedContent.cpp) ----
    // Handle 0 is the current service.
    bool queryRCTLinkInfo(int handle, ArrayOfRCTLinkInfo& links);
    bool queryRCTIconInfo(int handle, int iconId, RCTIconInfo& icon);

    // The UI application client (not built: null).
    UIAppClient* getUIAppClient() const;
    // The UI application client's remote key press publisher (null without the client).
    AnyRemoteKeyPressPublisher* getRemoteKeyPressPublisher() const { return m_collaborators.remoteKeyPressPublisher; }
    UIAppClient* getResourceManagerInterface() const { return nullptr; }
    // No conditional access interface exists: false, the argument unchanged.
    bool conditionalAccess(IVRAConditionalAccessInterface*&) const { return false; }
    // Whether a recording back end is available (none in this build).
    bool isDvrEnabled() const { return m_dvr.load() != nullptr; }

    // ---- Audio, subtitle and teletext control (IVRAControlTaskAudio.cpp) ----
    // A changed preference or source is applied at once: the main decoder set's supervisor
    // restarts the current service (waiting for room in its queue, never under the task mutex)
    // and the MHEG client reselects its media player's streams.
    bool selectAudioPid(int pid, AudioStreamType type);
    bool deselectAudioPid();
    bool freezeAudio(ZAZ_FreezeMode mode);
    bool selectAudioDeviceSource(ZAZ_DeviceSource source);
    void getAvailableAudioSources(ArrayOfAudioSource& sources);
    bool selectAudioSource(const Audio::Source& source);
    void setAudioPreference(const Audio::Preferences& preferences);
    void getAudioPreference(Audio::Preferences& preferences);
    void setPreferredAudioLanguage(const LanguageCode& language);
    bool setServiceSelectedAudioSource(int serviceHandle, const Audio::Source& source);
    bool getSelectedAudioChannelInfo(AudioChannelInfo& info);
    bool getAudioChannelInfo(AudioChannelInfo& info);
    bool getAudioStreamType(AudioStreamType& type);
    bool setAudioChannelMode(AudioChannelMode mode);
    bool getAudioChannelMode(AudioChannelMode& mode);
    void setPreferredADLanguage(const LanguageCode& language);
    bool selectADSource(const Audio::Source& source);
    void getAvailableADSources(ArrayOfAudioSource& sources);
    bool startAudioDescription();
    bool stopAudioDescription();
    void setADRelativeVolume(int offset);
    bool setVolume(unsigned volume) override;
    unsigned getVolume() const override;
    bool muteOn() override;
    bool muteOff() override;
    // This client's own mute request only.
    bool isMuted() const override { return m_muted.load(); }
    // The current service's codecs and streams, once the primary tuner's service status is
    // established (no request pending and a status reported); else false.
    bool queryAC3Availability(bool& available);
    bool queryEAC3Availability(bool& available);
    bool queryAACAvailability(bool& available);
    bool queryHEAACAvailability(bool& available);
    bool queryHEAACLevel2Availability(bool& available);
    bool isAC3DualMono(bool& dualMono);
    bool queryADAvailability(bool& available);
    bool querySubtitleAvailability(bool& available);
    bool subtitlesOn();
    bool subtitlesOff();
    bool getAvailableSubtitleSources(ArrayOfSubtitleSource& sources);
    bool selectSubtitleSource(const SubtitleSource& source);
    void getSubtitlePreference(SubtitlePreference& preference);
    void setSubtitlePreference(const SubtitlePreference& preference);
    void setSubtitleLanguagePreference(const LanguageCode& language);
    LanguageCode subtitleLanguagePreference() const;
    void setSubtitleContentPreference(SubtitlingTypeContent content);
    bool selectSubtitlePid(int pid);
    bool deselectSubtitlePid();
    bool selectSubtitleDeviceSource(ZAZ_DeviceSource source);
    bool registerSubtitleOSDHandler(IVRAOSDHandler* handler);
    bool deRegisterSubtitleOSDHandler();
    bool setTeletextPreference(const TeletextPreference& preference);
    bool getTeletextPreference(TeletextPreference& preference);
    bool setTeletextLanguageGroupPreference(TeletextLanguageGroup group);
    TeletextLanguageGroup getTeletextLanguageGroupPreference() const { return m_teletextGroup.load(); }
    bool selectTeletextSource(const TeletextSource& source);
    bool setTeletextFont(hal::AnyBitmapFont* font);
    void getAvailableTeletextSources(ArrayOfTeletextSource& sources) { sources.clear(); }
    bool queryTeletextAvailability(bool& available);
    void teletextOn() {}
    void teletextOff() {}
    bool isTeletextEnabled() const { return false; }
    // Whether a subtitle preference was applied since the last rebuild (read by setTVAspectRatio).
    bool subtitlePreferenceApplied() const { return m_subtitlePreferenceApplied.load(); }

    // ---- Video and output control (IVRAControlTaskVideo.cpp) ----
    bool selectVideoPid(int pid, ZAZ_VideoStreamType type);
    bool deselectVideoPid();
    bool selectVideoDeviceSource(ZAZ_DeviceSource source);
    bool selectPcrPid(int pid);
    bool setPCR(unsigned pid) { return selectPcrPid(static_cast<int>(pid)); }
    bool clearPcrPid();
    bool clearPCR() { return clearPcrPid(); }
    bool getDecoderClock(DecoderSet decoderSet, unsigned& low, unsigned& high);
    AnyVideoInterface* requestVideo();
    void releaseVideo(AnyVideoInterface* video);
    bool setVideoPosition(const IVRARect& input, const IVRARect& output);
    bool getVideoPosition(IVRARect& input, IVRARect& output);
    bool setNativeResolution(unsigned width, unsigned height);
    unsigned getVideoDecodeWidth();
    unsigned getVideoDecodeHeight();
    bool isVideoDecodingPresent(DecoderSet decoderSet);
    bool isVideoProgressive();
    bool videoFreeze(bool freeze);
    void setVideoFrozenStatus(bool frozen) { m_videoFrozen.store(frozen); }
    bool getVideoFrozenStatus() const { return m_videoFrozen.load(); }
    void getAvailableVideoSources(VectorOfVideoSource& sources);
    void selectVideoSource(const VideoSource& source);
    bool videoEncodingMode(ZAZ_VideoEncodingMode mode);
    bool getVideoEncodingCapability(unsigned* capability);
    bool getVideoEncodingMode(ZAZ_VideoEncodingMode& mode);
    bool getTVAspectRatio(TVAspectRatio& ratio);
    bool setTVAspectRatio(TVAspectRatio ratio);
    bool getVideoAspectRatio(ZAZ_VideoAspectRatio& ratio);
    bool getVideoExactAspectRatio(float& ratio);
    bool setVideoScalingEnabled(bool enabled);
    bool setAFDEnabled(bool enabled);
    bool setVideoDisplayFormat(VideoDisplayFormat format);
    bool getVideoConversionScheme(VideoConversion& scheme);
    bool setVideoConversionScheme(const VideoConversion& scheme);
    bool performDisplayScalingInDecoder(bool inDecoder);
    bool setDisplayScalingMode(DisplayScalingConversionMode mode);
    bool setVideoDecoderConversionAndSignalling(const VideoDecoderConversionAndSignalling& value);
    int setHdmiOutputResolution(ZAZ_HDMIOutputResolution resolution, bool keepSound, bool flag);
    uint32_t getSupportedHDMIOutputResolutions();
    ZAZ_HDMIOutputResolution getCurrentHDMIOutputResolution();
    ZAZ_HDMIOutputResolution getBestHDMIOutputResolution();
    bool setHDMIAudioOutput(AudioOutputType type);
    bool muteHDMI();
    bool unmuteHDMI();
    int getSPDIFMaximumAudioDelay();
    int getSPDIFDefaultAudioDelay();
    int getSPDIFAudioDelay();
    bool setSPDIFAudioDelay(int delay);
    bool setSPDIFAudioOutput(AudioOutputType type);
    bool setCopyProtectionSPDIF_SCMS(bool first, bool second);
    bool setScartOn(int scart);
    bool setScartOff(int scart);
    bool setScartVideoOutputMode(int scart, ZAZ_ScartVideoOutputMode mode);
    // The content protectors of the outputs, kept by the root's content management (set by it).
    void setContentProtectors(ContentProtectorHDCP* hdcp, ContentProtectorAACS* aacs0, ContentProtectorAACS* aacs1);
    ContentProtectorHDCP* contentProtectorHDCP() const { return m_hdcp; }
    ContentProtectorAACS* contentProtectorAACS(int tuner) const { return tuner == 0 || tuner == 1 ? m_aacs[tuner] : nullptr; }
    int setCopyProtectionHDMI_HDCP_SRM(const uint8_t* srm, int length);
    bool setCopyProtectionAACS(const ZAZ_AACSSettings& settings);
    void setHDCPDefaultBehaviour(bool enabled);
    bool queryVBICopyProtectionCGMSA(uint32_t& cgmsa);
    bool queryNordigContentProtectionLevel(uint8_t& level);
    bool getOSDScreenResolution(unsigned plane, int& width, int& height);
    bool getOSDCapability(ZAZ_OsdCapability* capability);

    // ---- Media, files and removable devices (IVRAControlTaskMedia.cpp) ----
    // The image and media player interfaces, the media file reader and the booking components
    // belong to subsystems this build does not contain: the requests answer null and the forwards
    // false or nothing.
    AnyImageInterface* requestImageInterface(bool withoutFrameBuffers);
    bool releaseImageInterface(AnyImageInterface* image);
    bool calculateImagePlanePixelAspectRatio(Ratio& ratio);
    int getImageWidth();
    int getImageHeight();
    AnyMediaPlayerInterface* requestMediaPlayerInterface();
    void releaseMediaPlayerInterface(AnyMediaPlayerInterface* player);
    bool isMediaPlayerInUse() const { return m_mediaPlayer != nullptr; }
    AnyMediaPlayerInterface* getMediaPlayerInterface() const { return m_mediaPlayer; }
    bool stopMediaPlayer();
    bool disableInteractiveMediaOSDPlanes();
    void setFileTypeHelper(CoreFileTypeHelper* helper);
    bool startMediaFileQuery(UString path, const char* osPath, bool recursive, MediaFileType type, AnyImageInterface* image, int characterTable,
                             AnyMediaPlayerInterface* player);
    bool stopMediaFileQuery(bool acknowledge);
    void setMaxFileCount(int count);
    void setFileInformCount(int count);
    CoreDirectoryListEntry* getMediaFileBuffer(int& length);
    void fileReadFromBufferCompleted();
    bool audioFileLoad(const unsigned char* data, long length);
    bool audioFilePlay(int count);
    bool audioFileStop(bool playbackEnded);
    bool createFreeviewPlaybackComponents(FreeviewPlaybackFactory& factory);
    // The recording profile's booking system and CRID location provider, handed over by its
    // plug-in at start and taken back at its stop (null without the profile).
    void setRecordingProfile(BookingSystem* bookings, AnyCridLocationProvider* locations, const AnyDvbLocatorReader* locators = nullptr) {
        m_profileBookings.store(bookings);
        m_profileLocations.store(locations);
        m_profileLocators.store(locators);
    }
    AnyCridLocationProvider* locationProvider() const { return m_profileLocations.load(); }
    BookingSystem* bookingSystem() const { return m_profileBookings.load(); }
    // The profile's factory, which starts the booking system with the UI application's glue.
    void setRecordingProfileFactory(AnyFreeviewPlaybackFactory* factory) { m_profileFactory.store(factory); }
    AnyFreeviewPlaybackFactory* freeviewPlaybackFactory() const { return m_profileFactory.load(); }
    bool displayIFrame(const unsigned char* data, long length);
    bool hideIFrame();

    // The web browser listener: attach keeps the first one; both return the one attached before.
    AnyWebBrowserListener* attach(AnyWebBrowserListener* listener);
    AnyWebBrowserListener* detach(AnyWebBrowserListener* listener);

    // The process-wide notify hook.
    void setNotifyFunction(void (*function)(const char*));
    void callNotifyFunction(const char* text) const;

    // Operations the facade delegates to: the upgrade from removable storage (false when no image
    // is loaded or its activation failed), the scan's alternative frequencies (from the scan's service finder proxy; false,
    // outputs untouched, without one), and whether the flash files' backup exists.
    bool upgradeSoftware(unsigned* percentDone);
    bool getAlternativesForFrequency(ArrayOfInt& frequencies, int& count);
    bool backUpFileExists();
    // The nine values of the country's VHF/UHF range; false without the terrestrial tuner.
    bool getRadioFrequencyPlans(int& firstVhf, int& lastVhf, int& vhfCount, int& firstUhf, int& lastUhf, int& uhfCount,
                                int& firstFullBand, int& lastFullBand, int& fullBandCount);
    // The details of an RF channel of the plan, from the network helper.
    bool getRFChannelDetails(int channel, RFChannelDetails& details);
    // The DVR interface (none without a recording back end).
    // The recording API; null until recording management has started (recording features on).
    IVRADvrInterface* dvr() const { return m_dvr.load(); }
    // Also hands the application's service list, when one is registered, to the new interface.
    void setDvr(IVRADvrInterface* dvr);

    // ---- Software update control (IVRAControlTaskUpdate.cpp) ----
    // The update monitors are the software update subsystem's (ControlTaskCollaborators); without
    // one a search request still runs its steps on the task thread, starts nothing and is
    // reported as finding at 100 %, so that the UI closes its progress.
    // An over-air search on the tuner: false for a tuner out of range or while an over-air or
    // internet search runs; otherwise posts the start (message 8).
    bool searchForUpdate(unsigned tuner, bool useData);
    // Posts the stop of the running over-air search; false when none runs.
    bool stopSearchForUpdate();
    bool isAnyOadScanInProgress() const;
    bool isOadScanInProgress(unsigned tuner) const;
    // The found update's descriptions and version, only while an over-air search runs.
    unsigned getUpdateDescriptionCount() const;
    bool getUpdateDescription(unsigned index, LanguageCode& language, UString& text) const;
    bool getUpdateSoftwareVersion(int& version) const;
    void clearUpdateInformation();
    // The porting layer's activation of the newly written image; true when it answered 1.
    bool activateUpdate();
    bool activateWebUpdate();
    // An internet search: false while an over-air or internet search runs (a menu search, trigger
    // 2, first stops the running internet search); otherwise posts the start (message 39).
    bool searchForWebUpdate(WebUpdateTriggerType trigger, WebSearchType type);
    bool stopSearchForWebUpdate();
    bool isAnyWebScanInProgress() const;
    bool isWebScanInProgress() const;
    bool isAnyWebUpdateServerAvailable() const;
    bool isWebAutoUpdateSuccess() const;
    void clearWebAutoUpdateSuccessFlag();
    bool getWebUpdateSoftwareVersion(int& version) const;
    void clearWebUpdateInformation();
    // The upgrade from an image file on removable storage: the software upgrader, made on the
    // first search, searches the directory (size: the running version; found: taken as forced;
    // result: the image's version), cancels at the next block or stops and frees the image.
    bool searchForSoftwareUpgrade(const char* directory, long size, const char* name, bool* found, long* result);
    bool cancelUpgradeSoftwareOperation();
    bool stopUpgradeSoftwareOperation();
    // Versions of the running software; all true.
    bool queryVersions(IVRASoftwareVersionInfo& info);
    bool querySoftwarePostfix(unsigned char& postfix);
    bool queryDCFName(UString& name);

    // ---- Time, power and system control (IVRAControlTaskSystem.cpp) ----
    // Time, through the time keeper (the stored time and the cached offset details through the
    // root's); without one the answers are empty and the settings go nowhere.
    DateTime getCurrentDateTime() const;
    DateTime getStoredDateTime() const;
    void setTimezone(Timezone timezone);
    void overrideTimezoneOffset(bool on);
    // An offset in seconds east of UTC, overriding the broadcast one (passed as signed BCD hhmmss).
    void setOverrideTimezoneOffsetValue(int seconds);
    DateTime localDateTime(const DateTime& utc, TimeConversionAmbiguity* ambiguity) const;
    DateTime utcDateTime(const DateTime& local, TimeConversionStatus* status, TimeConversionAmbiguity ambiguity) const;
    bool isLocalTimeOffsetKnown() const;
    bool isBroadcastTimeKnown() const;
    void setCurrentDateTime(const DateTime& time);
    void enableCurrentDateTimeAutoUpdate(bool enabled);
    bool isCurrentDateTimeAutoUpdateEnabled() const;
    bool getCachedLocalTimeOffsetDetails(unsigned short& dateOfChange, unsigned& timeOfChange, unsigned short& nextTimeOffset,
                                         unsigned short& localTimeOffset, int& polarity);
    // Passive standby through the root object (which writes the tuner traits first): returns
    // when the box wakes, by a wake-up key or at the end of the seconds, with the root's answer.
    // The caller's thread waits all that time; no lock is held.
    bool enterStandbyMode(unsigned long seconds);
    int powerUpReason();
    bool activeStandby(ZAZ_HardwareActiveStandbyAction action);
    // Deep standby; on success the box halts and the call does not return.
    bool enterLowPowerMode(unsigned timeout);
    int queryLowPowerExitType();
    bool queryLowPowerKeypress(ZAZ_keypressId& key);
    unsigned queryLowPowerModeVersion();
    void setPowerUpMode(char mode);
    void initialiseLowPowerLocalKeys();
    // Restarts of the box: they return only when the restart failed.
    void systemReset();
    void warmReset();
    void startHDD();
    void stopHDD();
    // The application's persistent blocks 100 to 65535; any other block is refused (false)
    // without touching the storage.
    enum : int { FIRST_APPLICATION_BLOCK = 100, LAST_APPLICATION_BLOCK = 65535 };
    bool writeToPersistentStorage(int block, unsigned long key, unsigned long offset, unsigned long size, const void* data);
    bool readFromPersistentStorage(int block, unsigned long key, unsigned long offset, unsigned long size, void* data);
    // Removes every value of the block.
    bool removeFromPersistentStorage(int block);
    // Clears the whole storage (the MHEG store first, when there is one); the storage's answer.
    bool resetPersistentStorage();
    bool restorePersistentStorage();
    // Porting-layer switches: true only when the porting layer answers 1, unless said otherwise.
    bool setFrontPanelDisplay(ZAZ_FrontPanelData* data, bool flag);
    bool setLed(unsigned led, unsigned state);
    bool setKeyRepeatParameters(unsigned delayMs, unsigned periodMs);
    bool setKeyRepeatOn(ZAZ_keypressId key);
    bool setKeyRepeatOff(ZAZ_keypressId key);
    bool isKeyRepeatOn(ZAZ_keypressId key);
    bool uploadHWConfig();
    bool downloadHWConfig(const char* path);
    void reReadHWConfiguration();
    bool backUpFlashFiles(bool flag);
    bool recoverFlashFiles(bool flag);
    // The porting layer's result as it is.
    int clearBackedUpFlashFiles();
    bool virtualRemoteInit();
    bool IsStartUrlValid();
    bool UpdateProfileFiles(const char* path);
    bool isIPTVEnabled();
    bool IsiPhoneConnected();
    void setHttpProxySettings(const IPProxyParams& parameters);
    // The MHEG client's DSM-CC filtering (nothing without an MHEG client).
    void suspendDsmccFilters(int tuner);
    void resumeDsmccFilters(int tuner);
    // The root's network remote socket manager; false without one.
    bool sendSocket(unsigned port, const UString& text);
    // The remote test server's reply (nothing without a server).
    void sendReplyToKalvixer(const UString& text);
    // Passed to the internet monitor's log posts (named missing without a monitor).
    void postConnectivityLog(UString& text);
    void postChannelInfoLog(UString& text);
    void postPortalUrlLog(UString& text);
    void postExtendedTvLog(UString& text);
    void playBeep();
    bool setDefaultSITextTable(int table);
    void setURIMacrovisionUsage(bool enabled);
    int getRetentionLimit() const { return -1; }
    // The main supervisor's answer; false without one.
    bool isRetentionLimitEnable() const;
    void setParentalRating(ParentalRatingCode rating) { m_parentalRating.store(rating); }
    ParentalRatingCode getParentalRating() const { return m_parentalRating.load(); }
    // Status 0 connected read-only, 1 connected read-write, 2 disconnected, published on the
    // removable device state publisher with kind 2 for a device type other than 0 (else 0);
    // other statuses publish nothing.
    void notifyRemovableDeviceStateChange(ZAZ_RemovableDeviceStatus status, const char* name, ZAZ_RemovableDeviceType type,
                                          unsigned drive, fs_type_t fs);
    void setIsFtiCompleted(bool, bool) {}
    bool setLowPowerState(bool) { return false; }
    bool getBrowserUserAgent(char*) { return false; }
    bool dropPrivileges(bool) { return true; }

    // ---- Service list control (IVRAControlTaskServiceList.cpp) ----
    // The factory of the UI's service list view (null without one).
    const AnyServiceListFactory* uiServiceListFactory() const { return m_collaborators.serviceListFactory; }
    // Keeps the first list registered, and hands it to the DVR interface when there is one;
    // later calls are ignored.
    void registerIVRAServiceList(AnyServiceList* list);
    AnyServiceList* uiServiceList() const;
    // The lock under which the UI's list owner changes the list (a scan merged on a thread of its
    // own, say): readers on other threads (the test queries) take it. The first one registered is
    // kept; null until one is.
    void registerIVRAServiceListLock(std::recursive_mutex* lock);
    std::recursive_mutex* uiServiceListLock() const { return m_uiServiceListLock.load(); }
    // Tells the service-list observers and the EIT cache that the UI's list changed.
    void uiServiceListChanged();
    // The UI's list with the service list through the flash stream storage; a write is followed
    // by a backup (when it worked and tuner traits exist) and the channel-list observers are told
    // whatever it gave.
    bool writeServiceList(AnyServiceList& list);
    bool readServiceList(AnyServiceList& list);
    bool removeServiceFromList(int handle);
    bool addDownloadedServiceToList(const TransportStreamAddress& address, Service& service, const UString& name);
    // Services learnt outside a scan, announced to the scan listeners like a scan's.
    void newServiceWillBeAdded(const TransportStreamAddress& address);
    void newServiceAdded(const TransportStreamAddress& address, Service& service);
    void newServicesDownloadCompleted();
    // A service added by hand: its handle (-1 when the list did not take it).
    int addServiceToCommonServiceList(TransportStreamAddress address, int serviceId, quolt::String name, int originalNetworkId,
                                      int transportStreamId);
    // One line of an IP channel list; the line "END OF CHANNEL LIST" ends it. Always true.
    bool createIPChannel(const char* line, int* number);
    // The IP channel records collected so far (null when none are).
    CountedPointerOfVectorOfServiceListFileData ipChannels() const;
    // The application's service-list control, as the list's own code calls it.
    void markServiceUIDeletedState(int handle, bool deleted, bool all, bool mark) override;
    bool setAddressFromRFChannelDetails(const RFChannelDetails& details, TransportStreamAddress& address) const override;
    bool isNITServiceUpdateRequired() override;
    // Services from the NITs the NIT hub holds, numbered for the network type and the country.
    void updateServiceListFromNITs(NetworkType type);

    // ---- Service queries the numbering and the lists use besides those of the guide ----
    bool queryServiceTransportStreamAddress(int handle, TransportStreamAddress& address) const;
    // Tuner 0's cached signal figures for the address; false for an address without network type.
    bool querySignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal, ZAZ_TuneToParams& tuning) const;

    // ---- Scan control (IVRAControlTaskScan.cpp) ----
    // A start while a scan exists waits this long, without the task mutex, for the task thread to
    // end it, and fails when it has not.
    enum : int { SCAN_START_WAIT_MS = 1500 };
    // A range scan: a new iterator over the range and a scan request (message 3) to the task
    // thread, which starts the job; false while a scan exists (after the wait), for a range
    // ending before its start, or when no iterator covers the range.
    bool startRFChannelScan(const RFScanParameters& parameters, bool fullScan, bool networkScan, bool multipleNetworks,
                            const ArrayOfInt& symbolRates, bool usePredefinedFrequencyList);
    bool startRFChannelScanLocked(const RFScanParameters& parameters, bool fullScan, bool networkScan, bool multipleNetworks,
                                  const ArrayOfInt& symbolRates, bool usePredefinedFrequencyList);
    // A terrestrial scan over channels of the country's plan (-1: the plan's first or last).
    bool startRFChannelScan(int firstChannel, int lastChannel, bool fullScan, NetworkType networkType);
    // A scan from parameters alone: the flags and symbol rates they carry.
    bool startRFChannelScan(const RFScanParameters& parameters);
    // Satellite fast-scan acquisition through the fast-scan finder; false, mode unchanged, while
    // there is none (start-up makes none).
    bool setSatelliteFastScanAcquisitionMode(bool on, ArrayOfLNBInfoWithOrbitalPosition& lnbs, int lnbId, PreferredNetwork network);
    // A scan over a list of channels (those without an address are left out).
    bool startRFChannelScan(const ArrayOfRFChannelDetails& channels, bool networkScan);
    // Stops the scan, ending with status 2 (reportFinished) or 3 (aborted); false without one.
    bool stopRFChannelScan(bool reportFinished);
    void startBackgroundServiceListUpdates();
    void stopBackgroundServiceListUpdates();
    CountryCode getCountry() const { return static_cast<CountryCode>(m_country.load()); }
    // Stores the country and passes it on to everything that follows it; then the plan options of
    // the country (Ireland both, France and Norway both with the full band, others option 1).
    void setCountry(CountryCode country);
    void setTuning(bool option1, bool option2, bool fullBand);
    void getTuning(bool& option1, bool& option2, bool& fullBand) const;
    void setFullBandSearchRequest(bool requested);
    bool isFullBandSupported() const;
    void setCurrentNetwork(NetworkType type);
    bool isAutoSearchTestWaitEnabled() const { return false; }
    bool queryNetworkScanAvailability() const;
    unsigned getNumberOfTranspondersInNIT() const;
    VhfUhfRange getVhfUhfRange() const;
    bool getFirstTunerFrequency(RFChannelDetails& details);
    bool getLastTunerFrequency(RFChannelDetails& details);
    int getFrequencySearchStartIndex() const;
    bool getFrequencySearchRFChannelDetails(int index, RFChannelDetails& details) const;
    bool getFrequencySearchChannelIndex(int frequency, int& index, NetworkType type) const;
    bool getRFChannelDetailsUsingTsidAndOnid(int tsid, int onid, RFChannelDetails& details) const;
    bool queryServiceHandleUsingRfChannelDetails(const RFChannelDetails& details, int serviceId, int& handle) const;
    bool getCurrentTransportStreamAddress(TransportStreamAddress& address) const;
    bool getSignalParameters(ZAZ_SignalParams& signal, int tuner) const;
    bool getTunerLockInfo(ZAZ_TuneToParams& tuning, int tuner) const;
    bool getTunerErrorStatus(ZAZ_TunerError& error, int tuner) const;
    bool setTunerAntennaVoltage(ZAZ_Voltage voltage);
    // Manual tuning of the selected tuner; the tuner is held while tuned by hand.
    bool setCurrentTunerChannel(const RFChannelDetails& details, bool bypassCache);
    bool setCurrentTunerChannel(const RFChannelDetails& details);
    bool getCurrentTunerChannel(RFChannelDetails& details) const;
    bool setAlternativeFrequencyScaningStarted(bool started);
    bool setModulatorChannelNumber(int channel);
    int getModulatorChannelNumber() const;
    bool deleteAlternativeFrequencyList();
    bool clearNitVersionList(NetworkType type);
    bool setParsingServiceDetailsEnabled(bool enabled);
    void clearServiceListUpdateRequiredFlags();
    int getSizeOfChannelListFromServiceList() const;
    void clearTunerCache();
    void updateTunerCache();
    // The finder's record of an SDT version seen; true.
    bool setSDTVersion(unsigned transportStreamId, unsigned originalNetworkId, unsigned version);
    // Asks the SDT hub to hand its SDTs over again.
    void sdtRefresh();
    // The orbital position of tuner 0's multiplex from the satellite delivery descriptor of its
    // NIT entry, without sign (east tells the side); false when no NIT names the multiplex so.
    bool getCurrentSatellitePosition(int& position, bool& east) const;
    // The network name of the current service's network from the NIT hub (the multilingual name
    // first); false when none is known.
    bool getCurrentNetworkName(UString& name) const;
    // LNB configurations: this receiver keeps none.
    void setLNBConfiguration(int, const LNBConfiguration&) {}
    void clearLNBConfigurations() {}
    // The IP channel list of the service-list file manager, which this build does not make: a
    // start answers true without action, a stop of the IP list and a fake-version update false.
    bool startNetworkServiceScan(NetworkType type);
    bool stopNetworkServiceScan(NetworkType type);
    bool forceUpdateByFakeVersion();
    AnyServiceListUpdatePublisher* getServiceListUpdatePublisher() { return &m_serviceListUpdatePublisher; }
    // The service finder's report outside a scan (its thread): published as a tuning update.
    void foundServices(int tuner, const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                       const UString& networkName) override;
    void foundNoServices(int, const TransportStreamAddress&) override {}
    void findComplete() override {}
    // RF details of a multiplex: the delivery system's, the channel number being the service
    // list's channel handle for a multiplex not numbered by RF channel.
    bool setRFChannelDetailsFromAddress(const TransportStreamAddress& address, RFChannelDetails& details) const;

private:
    IVRAControlTask(const IVRAControlTask&) = delete;
    IVRAControlTask& operator=(const IVRAControlTask&) = delete;

    std::atomic<BookingSystem*> m_profileBookings{nullptr};
    std::atomic<AnyCridLocationProvider*> m_profileLocations{nullptr};
    std::atomic<AnyFreeviewPlaybackFactory*> m_profileFactory{nullptr};
    std::atomic<const AnyDvbLocatorReader*> m_profileLocators{nullptr};

    // The task mutex taken as a scope, recording its owner.
    class TaskLock {
    public:
        explicit TaskLock(const IVRAControlTask& task);
        ~TaskLock();

    private:
        const IVRAControlTask& m_task;
    };

    void dispatchLocked(AnyMessage& message);
    void pollRemindersIfDue();
    void moveKeptReportsIntoQueue();
    void traceDeepestQueue();

    // Handlers of the core's own message types.
    void handleEventUpdateMessageLocked(AnyMessage& message);
    void handleTransportStreamMessageLocked(AnyMessage& message);
    void handleDvrMessageLocked(AnyMessage& message);
    void handleTimeoutWithHandlerMessageLocked(AnyMessage& message);
    void handleMhegApplicationLaunchedMessageLocked(AnyMessage& message);
    void handleReleaseTunerMessageLocked(AnyMessage& message);
    // An end of stream of the media player interface that should stop it (from its ninth in a
    // row on): stopped here when it is still the interface handed out.
    void handleMediaPlayerEndOfStreamMessageLocked(AnyMessage& message);
    void stopPendingMediaPlayer();
    void handleRelatedContentMessageLocked(AnyMessage& message);
    void handleNoRelatedContentMessageLocked(AnyMessage& message);
    // The RCT client and the tuner's section relay to the hub of tuner (none: -1), away from the
    // others.
    void moveRelatedContentClient(int tuner);

    // Software update control (IVRAControlTaskUpdate.cpp).
    void handleDoUpdateFinderMessageLocked(AnyMessage& message);
    void handleUpdateFinderMessageLocked(AnyMessage& message);
    void handleUpdateMonitorMessageLocked(AnyMessage& message);
    void handleDoWebUpdateFinderMessageLocked(AnyMessage& message);
    void handleWebUpdateFinderMessageLocked(AnyMessage& message);
    void handleWebUpdateMonitorMessageLocked(AnyMessage& message);
    void startUpdateMonitoringLocked();
    void stopOadScanLocked();
    void stopWebScanLocked();
    // The time keeper with its stored time and offset details (the root's), null without one.
    TimeKeeper* fullTimeKeeper() const;

    // Selection (IVRAControlTaskSelection.cpp).
    bool initialiseSelection();
    bool initialisePrimerSupervisors(const ServiceList& list, AnySolvaneClient& video);
    void destroySelection();
    void handleActivateServiceMessageLocked(AnyMessage& message);
    void handlePrepareServiceMessageLocked(AnyMessage& message);
    void handleServiceStatusMessageLocked(AnyMessage& message);
    void applyServiceStatusLocked(const ServiceStatusMessage& report);
    void handleDeselectServiceMessageLocked(AnyMessage& message);
    bool inRange(int tuner) const { return tuner >= 0 && static_cast<unsigned>(tuner) < m_numberOfTuners; }
    // Range searches and over-air software scans hold tuners; they join with scan and update
    // control.
    bool isRangeSearchRunningLocked() const;
    bool isSoftwareScanRunningLocked(int tuner) const;
    bool allocateDecodersToSourceLocked(DecoderSet decoderSet, ZAZ_DeviceSource source);
    void deallocateDecodersFromSourceLocked(ZAZ_DeviceSource source);
    AnySolvaneClient* videoClient() const;
    bool showVideoLocked();
    bool hideVideoLocked();
    AudioIF* audioFor(DecoderSet decoderSet) const;
    SystemTimeClockIF* clockFor(DecoderSet decoderSet) const;
    bool serviceAddress(int serviceHandle, TransportStreamAddress& address) const;
    void publishMhegAvailabilityIfDueLocked(int tuner, int serviceHandle);
    int webBrowserRequest(const char* data, bool launch);

    // Scan control (IVRAControlTaskScan.cpp).
    bool initialiseScan();
    void destroyScan();
    void destroyRangeSearchLocked();
    void failRangeSearchLocked();
    bool postRangeSearchRequestLocked(const ArrayOfInt& symbolRates, bool fullScan, bool networkScan, bool multipleNetworks,
                                      bool usePredefinedFrequencyList);
    void handleDoRangeSearchMessageLocked(AnyMessage& message);
    void handleServiceListMessageLocked(AnyMessage& message);
    void restoreServiceListLocked();
    void endScanLocked(bool rangeSearch);
    void startBackgroundServiceListUpdatesLocked();
    void stopBackgroundServiceListUpdatesLocked();
    void setTuningLocked(bool option1, bool option2, bool fullBand);

    // Service lists (IVRAControlTaskServiceList.cpp).
    void handleServiceListFileMessageLocked(AnyMessage& message);
    // Audio and video control.
    ServiceSupervisor* mainSupervisorObject() const;
    // Restarts the main supervisor's current service, then has the MHEG client reselect its media
    // player's streams.
    void applyAndRestart();
    // Builds the task's subtitle preference from the stored language and content and applies it.
    void rebuildSubtitlePreference();
    // Under the task mutex: whether the primary tuner's service status is established.
    bool isServiceStatusKnownLocked() const;
    SystemTimeClockIF* selectedClock() const;
    void handleVideoIfScalingMessageLocked(AnyMessage& message);
    // Guide, service queries and related content.
    class AuthoritySource;
    void installGuide();
    void removeGuide();
    bool lookupService(int handle, Service& service) const;
    bool lookupDvbService(int handle, DIRU_DVBService& dvb) const;
    bool getRCTEntries(int handle, ArrayOfRCTEntry& entries);
    // Adds the event of the service when the now/next or schedule data holds it, valid.
    void appendLinkedEvent(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, std::vector<ServiceEvent>& events);
    // The scheduled event a DVB locator names (false when its service or event is unknown).
    bool scheduledEventOfLocator(const AnyDvbLocatorReader& reader, const std::string& locator, ServiceEvent& event);

    // MHEG (IVRAControlTaskMheg.cpp).
    void handleMhegInterruptionStatusMessageLocked(AnyMessage& message);
    void handleMhegApplicationIsInterruptibleMessageLocked(AnyMessage& message);

    AnySetTop& m_setTop;
    const ControlTaskCollaborators m_collaborators;
    const unsigned m_numberOfTuners;

    mutable ZidadMutex m_mutex;
    mutable std::atomic<std::thread::id> m_mutexOwner;
    MessageQueue m_queue;
    unsigned m_deepestQueue = 0;  // the task thread's own: the deepest queue it woke to (verbose trace)
    ZidadThread m_thread;

    // Reports kept for want of room in the queue, oldest first; guarded by m_reportsLock, which is
    // never held while waiting.
    mutable std::mutex m_reportsLock;
    std::deque<AnyMessage*> m_keptReports;

    ScanPublisher m_scanPublisher;
    TuningUpdatePublisher m_tuningUpdatePublisher;
    ServiceStatusPublisher m_serviceStatusPublisher;
    SocketPublisher m_socketPublisher;
    MHEGAvailabilityPublisher m_mhegAvailabilityPublisher;
    MHEGInterruptionStatusPublisher m_mhegInterruptionStatusPublisher;
    UpdateFinderPublisher m_updateFinderPublisher;
    UpdateMonitorPublisher m_updateMonitorPublisher;
    UpdateFinderPublisher m_webUpdateFinderPublisher;
    UpdateMonitorPublisher m_webUpdateMonitorPublisher;
    NowNextUpdatePublisher m_nowNextUpdatePublisher;
    ScheduleUpdatePublisher m_scheduleUpdatePublisher;
    VideoEventPublisher m_videoEventPublisher;
    ServiceChangedMessagePublisher m_serviceChangedMessagePublisher;
    AudioFilePlaybackPublisher m_audioFilePlaybackPublisher;
    ImageDecodedNotificationPublisher m_imageDecodedPublisher;
    MediaPlayerPublisher m_mediaPlayerPublisher;
    InternetMonitorEventsPublisher m_internetMonitorEventsPublisher;
    IVRATestMenu m_testMenu;
    RemovableDeviceStatePublisher m_removableDeviceStatePublisher;
    ReminderPublisher m_reminderPublisher;
    DvrPublisher m_dvrPublisher;
    std::atomic<IVRADvrInterface*> m_dvr{nullptr};
    CAPublisher m_caPublisher;
    IPTunerEventPublisher m_ipTunerEventPublisher;
    TunerStatusPublisher m_tunerStatusPublisher;
    ChannelListChangePublisher m_channelListChangePublisher;
    ServiceListChangePublisher m_serviceListChangePublisher;
    TimeChangePublisher m_timeChangePublisher;
    TransportStreamMessagePublisher m_transportStreamMessagePublisher;
    TrailerBookingPublisher m_trailerBookingPublisher;
    MediaFileInformationPublisher m_mediaFileInformationPublisher;
    // The observers of the application's service list and of the channel list: the two change
    // publishers, attached by initialise, and whoever attaches through the task.
    ChannelListObserverStore m_channelListObservers;
    ServiceListObserverStore m_serviceListObservers;
    // The related content client, registered with the RCT hub of the primary service's tuner,
    // and beside it, per tuner, the relay of that hub's raw sections to the RCT section publisher.
    RCTClient m_rctClient;
    std::vector<std::unique_ptr<RCTSectionRelay>> m_rctSectionRelays;
    // Guarded by m_rctLock (a leaf): the tuner whose hub holds the client, -1 none, and whether the
    // client and the relays are ready for a hub (from initialise on).
    std::mutex m_rctLock;
    int m_rctTuner = -1;
    bool m_rctReady = false;
    // The analogue copy protection's handle, opened by initialise.
    void* m_vbi = nullptr;

    CommandThread m_preparerThread;

    ExternalVideoStatusChangedPublisher* m_externalVideoStatusChangedPublisher;
    CommandPublisher* m_commandPublisher;
    RCTSectionPublisher* m_rctSectionPublisher;
    NetworkChangePublisher* m_networkChangePublisher;
    ExternalAVSourceStatePublisher* m_externalAVSourceStatePublisher;
    CECMessagePublisher* m_cecMessagePublisher;
    TeletextNotificationPublisher* m_teletextNotificationPublisher;
    TeletextSubtitleNotificationPublisher* m_teletextSubtitleNotificationPublisher;
    AnyWebBrowserListener* m_webBrowserListener;

    std::atomic<AnyReminderPoll*> m_reminderManager;
    std::atomic<IVRAReminderManager*> m_reminderManagerObject;
    bool m_reminderPolled;
    ZIDAD_Time_t m_lastReminderPoll;

    // Guarded by the task mutex.
    std::vector<TunerServiceEntry> m_tunerEntries;
    // Per tuner, the status reports that came while a newer request waited, oldest first. The
    // newest request decides: one that keeps the selection (the same service again) takes them as
    // its own; any other drops them with the selection they belong to.
    std::vector<std::vector<ServiceStatusMessage>> m_reportsBehindRequests;
    std::vector<unsigned char> m_tunerReserved;
    bool m_tunerIdleProcessingEnabled;
    std::atomic<DecoderSet> m_selectedVideoDecoderSet;
    std::atomic<bool> m_mhegApplicationInterruptible;  // written on the task's thread, read from any
    bool m_nowNextFilterSet;
    int m_nowNextFilterService;
    bool m_threadStarted;

    // Service selection, made by initialise when the root has a service list and the hubs.
    // Answers service selection's LNB questions (none on this receiver).
    LNBInfoRequestHandler m_lnbInformation;
    ServiceInfoUpdatePublisher m_serviceInfoUpdatePublisher;
    std::unique_ptr<AbsentVideoClient> m_absentVideo;
    std::unique_ptr<ServiceSelection> m_selection;
    std::vector<ServiceSupervisor*> m_supervisors;  // owned by m_selection
    std::unique_ptr<VODServiceManager> m_vod;
    std::vector<std::unique_ptr<ServicePreparer>> m_preparers;
    std::vector<std::unique_ptr<PrimerSupervisor>> m_primerSupervisors;
    AnyMHEGClient* m_mheg;
    // Guarded by the task mutex.
    bool m_decoderSetFree[2];
    ZAZ_DeviceSource m_decoderSetOwner[2];
    std::atomic<int> m_selectedTuner;
    SolvaneMhegSubtitleMode m_mhegSubtitleMode;

    // Service list control. The UI's list is set once; the IP channel records are collected under
    // the task mutex.
    std::atomic<AnyServiceList*> m_uiServiceList;
    std::atomic<std::recursive_mutex*> m_uiServiceListLock{nullptr};
    CountedPointerOfVectorOfServiceListFileData m_ipChannels;
    // Scan control: the receiver's country (65535 until set).
    std::atomic<int> m_country;
    ServiceListUpdatePublisher m_serviceListUpdatePublisher;
    // Guarded by the task mutex: the job (null while no scan runs), its iterator and the
    // addresses of a list scan, the plan options and the scan reports' state.
    std::unique_ptr<RangeSearchJob> m_rangeSearch;
    std::unique_ptr<AnyRangeSearchIterator> m_rangeSearchIterator;
    ArrayOfTransportStreamAddress m_scanAddresses;
    // Whether a job exists, for the finder's thread, which must not take the task mutex.
    std::atomic<bool> m_rangeSearchRunning;
    bool m_planOption1;
    bool m_planOption2;
    bool m_fullBandInUse;
    bool m_fullBandSearchRequested;
    bool m_fastScanMode;
    // Read without the task lock: the UI bridge asks for it from scan and tuning events, which
    // publishers deliver under their own locks while the task may hold its lock to attach to them.
    std::atomic<bool> m_networkScanOfLastReport;
    unsigned m_transportStreamsInNIT;
    bool m_transportStreamsInNITRead;
    NetworkType m_currentNetwork;
    std::unique_ptr<TerrestrialRangeSearchNITProcessor> m_terrestrialNitProcessor;
    std::unique_ptr<MultiRangeSearchNITProcessor> m_nitProcessor;
    std::unique_ptr<ControlTaskReportPoster> m_reportPoster;
    std::unique_ptr<NITServiceListUpdater> m_nitUpdater;
    // The way to the mouse controller, through which the task observes the mouse (null without
    // a controller).
    std::unique_ptr<IVRAMouseInterface> m_mouseInterface;
    // The factory pairing-data protocol's starter, made as the task initialises.
    std::unique_ptr<IVRAPairingProtocolInterface> m_pairingProtocol;
    // Audio, subtitle and teletext control. The client id under which the control API mutes.
    int m_audioOutputClient;
    std::atomic<bool> m_muted;
    std::atomic<bool> m_subtitlePreferenceApplied;
    std::atomic<TeletextLanguageGroup> m_teletextGroup;
    // The stored subtitle language and content preference, guarded by m_subtitleLock.
    mutable std::mutex m_subtitleLock;
    LanguageCode m_subtitleLanguage;
    SubtitlingTypeContent m_subtitleContent;

    // Video and output control.
    std::atomic<bool> m_videoFrozen;
    // The RF modulator's channel (0 while none is set), set by scan control.
    std::atomic<int> m_modulatorChannel;
    ContentProtectorHDCP* m_hdcp;
    ContentProtectorAACS* m_aacs[2];

    // The media player interface in use (at most one; owned), the poster it reports through and
    // the number of its hand-out, under m_mediaPlayerMutex (never held while taking the task
    // mutex is awaited by another holder: the player's stop takes the task mutex through the
    // resource arbitration, so the task mutex is never held around it); the hand-out whose stop
    // an end of stream asked for, done by the task thread outside the task mutex.
    std::mutex m_mediaPlayerMutex;
    std::atomic<AnyMediaPlayerInterface*> m_mediaPlayer;
    MediaPlayerStopPoster* m_mediaPlayerPoster = nullptr;
    unsigned m_mediaPlayerHandOut = 0;
    std::atomic<unsigned> m_mediaPlayerStopPending{0};
    // The media data source and sink (owned; made by the media object factory in initialise).
    AnyMediaDataSource* m_mediaDataSource = nullptr;
    AnyMediaDataSink* m_mediaDataSink = nullptr;
    // The media file reader (owned; made by the media object factory in initialise).
    AnyMediaFileReader* m_mediaFileReader = nullptr;
    // The image interfaces' four frame buffers of the image plane's size, made on the first
    // request and kept while an interface uses them.
    uint32_t* m_imageBuffers[4] = {nullptr, nullptr, nullptr, nullptr};
    unsigned m_imageBufferSize = 0;
    // Guide control and service queries.
    std::atomic<bool> m_eventCacheEnabled;
    mutable std::mutex m_languagesLock;  // guards m_languages; a leaf
    ArrayOfLanguageCode m_languages;
    AuthoritySource* m_authoritySource = nullptr;  // owned; made and deleted by installGuide and removeGuide

    // Software update control: the over-air search's tuner, and the found update's descriptions
    // and version of each search (read by API calls that may come from an update listener on the
    // task thread, so they have a lock of their own).
    struct FoundUpdate {
        std::vector<MultiLanguageString> descriptions;
        int softwareVersion = 0;
    };
    std::atomic<unsigned> m_searchTuner{0};
    // The tuner of a search start posted and not yet taken by the task, or -1. Under the task
    // mutex: a stop asked before the task took the start must still reach it.
    int m_postedSearchTuner = -1;
    mutable std::mutex m_updateLock;  // guards the two records below; a leaf
    FoundUpdate m_overAirUpdate;
    FoundUpdate m_webUpdate;
    // Publishes the one event a progress report stands for and keeps its descriptions.
    void takeUpdateProgressLocked(UpdateFinderMessage& report, FoundUpdate& found, bool web);
    // System control: the parental rating the application stores here.
    std::atomic<ParentalRatingCode> m_parentalRating{0};

    // Software update: the over-air and internet update monitors that initialise makes when the
    // collaborators bring none, and the upgrader from removable storage, made on its first search.
    AnyUpdateMonitor* updateMonitor() const;
    AnyWebUpdateMonitor* webUpdateMonitor() const;
    SoftwareUpgrader* softwareUpgrader(bool make);
    std::unique_ptr<WebUpdateMonitorLink> m_webUpdateLink;
    std::unique_ptr<UpdateMonitorLink> m_updateLink;
    std::mutex m_upgraderLock;  // guards m_softwareUpgrader
    std::unique_ptr<SoftwareUpgrader> m_softwareUpgrader;
};

#endif
