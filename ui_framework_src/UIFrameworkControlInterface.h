// UIFrameworkControlInterface: the bridge between the middleware and the UI. It listens to the
// control task's publishers and turns every event into one UI message posted to the UI thread,
// addressed to the UI target that asked for that kind of work (a scan, a selection, an update
// search, ...) or, without one, to the application. The UI's requests for such work come through
// it too: each records the asking target, registers with the publisher that reports the outcome
// (the first time) and then calls the control facade.
//
// Threads: events arrive on the publishers' threads with the publisher's mutex held; requests
// run on the UI thread. The bridge never waits for the UI thread from an event (a blocking post
// into a full queue is kept by the UI thread's queue, a remote key meeting a full queue is
// answered "not handled" at once) and holds its own lock only to copy or change the stored
// targets, never while it posts or calls a publisher or the facade. It never registers with or
// deregisters from a publisher inside that publisher's call-back.
//
// A target handle that is empty, or whose slot has been cleared, means no target: the message
// goes to the application. A publisher the control facade does not have (DLNA; the remote key
// publisher before the UI application client exists) is skipped with one trace line.
#ifndef UI_FRAMEWORK_SRC_UIFRAMEWORKCONTROLINTERFACE_H
#define UI_FRAMEWORK_SRC_UIFRAMEWORKCONTROLINTERFACE_H

#include "ivra/AnyIPSettingsListener.h"
#include "ivra/AnyResultCallback.h"
#include "ivra/AnyTestMenuListener.h"
#include "ivra/IPParams.h"
#include "ivra/AnyWebBrowserListener.h"
#include "ivra/publishers/AnyCommandListener.h"
#include "ivra/publishers/AnyDlnaListener.h"
#include "ivra/publishers/AnyDvrListener.h"
#include "ivra/publishers/AnyExternalVideoStatusChangedListener.h"
#include "ivra/publishers/AnyGuidanceListener.h"
#include "ivra/publishers/AnyIPTunerEventListener.h"
#include "ivra/publishers/AnyImageDecodedNotificationListener.h"
#include "ivra/publishers/AnyInternetMonitorEventsListener.h"
#include "ivra/publishers/AnyMHEGAvailabilityListener.h"
#include "ivra/publishers/AnyMHEGInterruptionStatusListener.h"
#include "ivra/publishers/AnyMediaFileInformationObserver.h"
#include "ivra/publishers/AnyMediaPlayerListener.h"
#include "ivra/publishers/AnyMouseDeviceEventListener.h"
#include "ivra/publishers/AnyMouseEventListener.h"
#include "ivra/publishers/AnyNowNextUpdateListener.h"
#include "ivra/publishers/AnyReminderListener.h"
#include "ivra/publishers/AnyRemoteKeyPressListener.h"
#include "ivra/publishers/AnyRemovableDeviceStateListener.h"
#include "ivra/publishers/AnyScanListener.h"
#include "ivra/publishers/AnyScheduleUpdateListener.h"
#include "ivra/publishers/AnyServiceChangedMessageListener.h"
#include "ivra/publishers/AnyServiceListUpdateListener.h"
#include "ivra/publishers/AnyServiceStatusListener.h"
#include "ivra/publishers/AnySocketListener.h"
#include "ivra/publishers/AnyTeletextNotificationListener.h"
#include "ivra/publishers/AnyTeletextSubtitleNotificationListener.h"
#include "ivra/publishers/AnyTransportStreamMessageListener.h"
#include "ivra/publishers/AnyTuningUpdateListener.h"
#include "ivra/publishers/AnyUpdateFinderListener.h"
#include "ivra/publishers/AnyUpdateMonitorListener.h"
#include "ivra/publishers/AnyVideoEventListener.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "ivra/relatedcontent/AnyTrailerBookingListener.h"
#include "porting/system/zaz_test_menu.h"
#include "slx/scan/AnyNetworkChangeListener.h"
#include "slx/selection/AnyServiceInfoUpdateListener.h"
#include "ui_framework_src/AnyUIHbbTvListener.h"
#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"
#include "utilities/QuoltString.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadSemaphore.h"

#include <atomic>
#include <vector>

class DlnaPublisher;

class AnyMessage;
class AnyUIMessageDispatcher;
class ArrayOfInt;
class ArrayOfRFChannelDetails;
class DateTime;
class IVRAControlInterface;
class IVRATestMenu;
class UINowNextListeners;
struct InternetParams;
struct RFScanParameters;


class UIFrameworkControlInterface : public AnyScanListener,
                                    public AnyDlnaListener,
                                    public AnyServiceStatusListener,
                                    public AnyUpdateFinderListener,
                                    public AnyUpdateMonitorListener,
                                    public AnyNowNextUpdateListener,
                                    public AnyScheduleUpdateListener,
                                    public AnyMHEGAvailabilityListener,
                                    public AnyMHEGInterruptionStatusListener,
                                    public AnyVideoEventListener,
                                    public AnyTuningUpdateListener,
                                    public AnyRemoteKeyPressListener,
                                    public AnyServiceChangedMessageListener,
                                    public AnySocketListener,
                                    public AnyExternalVideoStatusChangedListener,
                                    public AnyServiceInfoUpdateListener,
                                    public AnyTeletextSubtitleNotificationListener,
                                    public AnyTeletextNotificationListener,
                                    public AnyImageDecodedNotificationListener,
                                    public AnyRemovableDeviceStateListener,
                                    public AnyMediaPlayerListener,
                                    public AnyReminderListener,
                                    public AnyNetworkChangeListener,
                                    public AnyWebBrowserListener,
                                    public AnyTestMenuListener,
                                    public AnyDvrListener,
                                    public AnyCommandListener,
                                    public AnyIPSettingsListener,
                                    public AnyInternetMonitorEventsListener,
                                    public AnyGuidanceListener,
                                    public AnyMediaFileInformationObserver,
                                    private AnyUIHbbTvListener,
                                    public AnyTransportStreamMessageListener,
                                    public AnyTrailerBookingListener,
                                    public AnyIPTunerEventListener,
                                    public AnyMouseDeviceEventListener,
                                    public AnyMouseEventListener,
                                    public AnyServiceListUpdateListener {
public:
    // The tuner targets: one per tuner device id 0 and 1.
    static const int TunerTargets = 2;

    // Registers with every publisher the facade has (the on-demand ones wait for their request).
    UIFrameworkControlInterface(IVRAControlInterface& control, AnyUIMessageDispatcher& dispatcher);
    // Deregisters from everything it is registered with and releases the stored targets.
    ~UIFrameworkControlInterface() override;

    // Events (publisher threads).
    void scanChannelStarted(const RFChannelDetails& channel) override;
    void scanChannelFinished(const ChannelServices& services, bool keepAll) override;
    void scanAborted() override;
    void scanFinished() override;
    void scanFailed() override;
    void ipSettingsUpdated(const IPParams& params) override;
    // Posted only while a target asked for internet status messages.
    void internetStatusUpdatedEvent(const InternetParams& params) override;
    void trailerBooking(const RelatedContent& content) override;
    void trailerBookingFinished() override;
    void dmrRequest(const IVRADlnaDmrRequestPtr& request) override;
    void dlnaDeviceDetected() override;
    void dlnaDeviceRemoved() override;
    void dlnaBrowseComplete(IVRADlnaAsyncBrowsePtr& browse) override;
    void serviceStatus(int serviceHandle, int actualServiceHandle, int tunerDeviceId, DecoderSet set, IVRAServiceStatus status) override;
    void updateFinding(int percent) override;
    void updateLoading(int percent) override;
    void updateComplete() override;
    void updateAuthenticationError() override;
    void updateWriteError() override;
    void webUpdateFinding(int percent) override;
    void webUpdateLoading(int percent) override;
    void webUpdateComplete() override;
    void webUpdateAuthenticationError() override;
    void webUpdateWriteError() override;
    void updateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, const RFChannelDetails& channel,
                       IVRASoftwareUpdateDownloadType downloadType, const VectorOfIVRASoftwareUpdateMessageText& texts,
                       const VectorOfIVRASoftwareUpdateSchedule& schedules, const IVRASoftwareUpdateProprietaryData& proprietaryData,
                       unsigned int updatePid, unsigned int updateProgramNumber, bool hasUserValue, unsigned int userValue) override;
    void webUpdateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, IVRASoftwareUpdateDownloadType downloadType,
                          const VectorOfIVRASoftwareUpdateMessageText& texts) override;
    void nowNextUpdated(int serviceHandle, IVRAEventType type) override;
    void scheduleUpdated(int serviceHandle, IVRAEventType type) override;
    void mhegAvailability(int serviceHandle, int tunerDeviceId, DecoderSet set, bool available) override;
    void mhegIsInterruptible(bool interruptible) override;
    void videoScalingEvent(bool scaled) override;
    void videoShowingEvent(bool showing) override;
    void videoAttributeChangedEvent(ZAZ_VideoAspectRatio aspectRatio, ZAZ_VideoAFD afd) override;
    void videoDecodingErrorEvent() override;
    void videoDecodingRestartedEvent() override;
    void videoDecodingStoppedEvent() override;
    void tuningUpdated(int tuner, const ChannelServices& services) override;
    // Posted without blocking: a refused key is answered "not handled" at once.
    void remoteKeyPress(ZAZ_keypressId key, AnyRemoteKeyPressResultCallback& result) override;
    void serviceChanged(int tuner, int newServiceHandle, bool suppressInformation) override;
    void socketMessage(unsigned int port, const UString& data) override;
    void externalVideoStatusChanged(bool active, unsigned int source) override;
    void serviceInfoUpdate(int tunerDeviceId, DecoderSet set, unsigned video, unsigned videoStreamType, unsigned pcr,
                           const MultiLanguageComponent& audio, const MultiLanguageComponent& subtitles,
                           const MultiLanguageComponent& teletext) override;
    void teletextSubtitleNotification(bool enabled, unsigned int page) override;
    void teletextNotification(bool enabled, unsigned int page) override;
    void teletextAciNotification(TeletextAciState state) override;
    void teletextAciMenu(const VectorOfUString& items, unsigned int timeout) override;
    void teletextAciSelectMenuItem(int item);
    void teletextAciServices(const VectorOfIVRATeletextAciService& services) override;
    void playbackComplete();
    void imageDecodeSuccessful(UString path, void* userData) override;
    void imageDecodeFailed(UString path, void* userData) override;
    void deviceConnectedReadOnly(const char* name, unsigned int n, RemovableDeviceType type, FileSystemFormatType format) override;
    void deviceConnectedReadWrite(const char* name, unsigned int n, RemovableDeviceType type, FileSystemFormatType format) override;
    void deviceDisconnected(const char* name, unsigned int n, RemovableDeviceType type) override;
    void mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType streamType) override;
    void mediaPlayerSubtitleEvent(const UString& text, unsigned int duration) override;
    void mediaFileDetails(MediaFileDetails& details) override;
    void reminderStarted(const IVRAReminder& reminder) override;
    void reminderFinished(const IVRAReminder& reminder) override;
    void networkChangeNotification(int changeId, int version, int networkId, NetworkChangeType type, bool invariantPresent, int tsid,
                                   int onid) override;
    void newNetworkMessage(int changeId, int version, int networkId, const UString& text, NetworkChangeType type, const DateTime& start,
                           const DateTime& end) override;
    void cancelNetworkMessage(int changeId, int version, int networkId) override;
    void findTransportStream(bool search, int tsid, int onid, bool invariantPresent) override;
    // Reached through the test menu a request opened.
    void menuExecuteAction(ZAZ_TestMenuAction action, const ZAZ_TestMenuActionData* data) override;
    void commandReceived(UString& command) override;
    void dvrStatus(const IVRAReminder* reminder, int recordingId, unsigned int timeslipSeconds, DOREVO_RecordingsMode mode,
                   DvrStatus status) override;
    void backgroundServiceListUpdate(BackgroundServiceListUpdateType type, NetworkType networkType) override;
    void transportStreamLocked(const TransportStreamAddress& address) override;
    void transportStreamLockFailed(const TransportStreamAddress& address) override;
    void transportStreamLostLock(const TransportStreamAddress& address) override;
    void promptForGuidance(const UString& restriction, GuidanceHandler& handler) override;
    void mediaFileReadProgress() override;
    void mediaFileReadCompleted() override;
    void mediaFileReadStopCompleted() override;
    void IPTunerStatusCallback(IPTunerStatusMessage* status) override;
    void usbMouseDetected() override;
    void usbMouseUnplugged() override;
    void mouseEvent(ZAZ_MouseEventData data) override;
    // Posted without blocking; a refused question is answered failed() by its message.
    void webBrowserLaunch(const char* url, AnyResultCallback& result) override;
    void webBrowserSupport(const char* mimeType, AnyResultCallback& result) override;

    // The HbbTV user-interface glue's calls (its own thread). The text entry comes through the
    // listener face that hbbTvListener() hands out.
    void hbbtvTextEntry(int entryType, char* text, int maxLength, void* callback, void* userData) override;
    AnyUIHbbTvListener& hbbTvListener() { return *this; }
    void hbbtvNoInternetConnectionWarning(int value);
    void hbbtvNotifyAppCreated(const quolt::String& url, int appType);
    void hbbtvNotifyAppTerminated(bool creationError, int appType);
    void hbbtvNotifyAppHostChanged(UString host);
    void hbbtvNotifyAppDocDone(UString text);
    void hbbtvNotifyAppContentError(int code);
    void hbbtvNotifyBrowserInitDone();
    // Waits until the UI thread has answered; never to be called on the UI thread.
    void hbbtvDeselectService();
    void hbbtvSelectChannel(int serviceHandle);
    void hbbtvSelectNextChannel();
    void hbbtvSelectPreviousChannel();
    void hbbtvRecordNow(int n);
    void hbbtvStopRecording();
    void hbbtvPause();
    void hbbtvResume();
    void hbbtvNotifySpeedChanged();
    void hbbtvStopTimeshift();
    void hbbtvHideProgressIndicatorMessage();
    void hbbtvShowProgressIndicatorMessage(int value);

    // Requests (UI thread). Each that takes a target replaces the stored target of its kind.
    bool startRFChannelScan(CountedPointerOfUIMessageTargetPtr target, int firstChannel, int lastChannel, bool fullScan,
                            NetworkType networkType);
    bool startRFChannelScan(CountedPointerOfUIMessageTargetPtr target, const RFScanParameters& parameters);
    bool startRFChannelScan(CountedPointerOfUIMessageTargetPtr target, const ArrayOfRFChannelDetails& channels, bool networkScan);
    bool setTargetHandleForChannelScanMessages(CountedPointerOfUIMessageTargetPtr target);
    bool stopRFChannelScan();
    // Ends the scan publisher registration; false when there was none.
    bool finishedRFChannelScan();
    bool startNetworkServiceScan(NetworkType networkType);
    bool stopNetworkServiceScan(NetworkType networkType);
    void scanChannelFinishedWithPercentage(const ChannelServices& services, int percentage, bool keepAll);
    void scanFinishedWithPercentage(int percentage);

    // The target is recorded for the tuner selected now, before the facade selects.
    bool selectService(CountedPointerOfUIMessageTargetPtr target, int serviceHandle, bool force);
    bool prepareService(CountedPointerOfUIMessageTargetPtr target, int serviceHandle);
    void registerForAllServiceStatusMessages(CountedPointerOfUIMessageTargetPtr target);
    void setPrimerServices(const ArrayOfInt& services, int tuner);
    void setNowNextUpdateFilter(CountedPointerOfUIMessageTargetPtr target, int serviceHandle);
    void cancelNowNextUpdateFilter(CountedPointerOfUIMessageTargetPtr target);
    void cancelNowNextUpdateFilter();
    void setScheduleUpdateFilter(CountedPointerOfUIMessageTargetPtr target, const DateTime& start, unsigned int duration,
                                 const ArrayOfInt& services);

    bool searchForUpdate(CountedPointerOfUIMessageTargetPtr target, unsigned int tuner, bool useData);
    // Always trigger type 2, search type 2.
    bool searchForWebUpdate(CountedPointerOfUIMessageTargetPtr target);

    void registerForIPSettingsMessages(CountedPointerOfUIMessageTargetPtr target);
    // Forwarded to the facade's IP settings changer; false (none, 0) without one. The outcome of
    // a change comes back as an IP settings message.
    bool staticIPSettings(const IPParams& params);
    bool dynamicIPSettings(const IPDevice& device);
    bool dynamicIPSettings(const IPDevice& device, const IPParams& params);
    bool disableIPDevice(IPDevice device);
    const IPParams* getIPSettings(const IPDevice& device) const;
    int getNumberOfDevices() const;
    // Clears the IP settings target when it is the given one; another target stays.
    void deregisterForIPSettingsMessages(CountedPointerOfUIMessageTargetPtr target);
    bool registerForInternetStatusMessages(CountedPointerOfUIMessageTargetPtr target);
    void deregisterFromInternetStatusMessages(CountedPointerOfUIMessageTargetPtr target);
    void registerForUsbMouseMessages(CountedPointerOfUIMessageTargetPtr target);
    // Clears the USB mouse target when it is the given one; another target stays.
    void deregisterForUsbMouseMessages(CountedPointerOfUIMessageTargetPtr target);

    // Media file details go to the target from now on; registers with the media player publisher
    // when the registration at construction failed.
    void registerForMediaDetailsMessages(CountedPointerOfUIMessageTargetPtr target);
    // Stops the media file details; the player's status and subtitles keep coming. Whatever the
    // flag, the destructor deregisters from the media player publisher when registered.
    void deregisterForMediaDetailsMessages(CountedPointerOfUIMessageTargetPtr target);
    void clearMediaFileDetails();
    MediaFileDetails getLastMediaFileDetails();
    bool isDvrEnabled() const;
    // The target that receives the test menu's actions (menuExecuteAction).
    void setTestMenuTarget(CountedPointerOfUIMessageTargetPtr target);
    // Makes target the receiver of the test menu's actions and opens the menu with this object as
    // its listener: the menu's result. The destructor closes a menu it opened that is still open.
    bool testMenuOpen(CountedPointerOfUIMessageTargetPtr target, IVRATestMenu& menu);
    void registerForTrailerBookingMessages(CountedPointerOfUIMessageTargetPtr target);
    void deregisterForTrailerBookingMessages(CountedPointerOfUIMessageTargetPtr target);
    bool setExternalSourceStatusTarget(CountedPointerOfUIMessageTargetPtr target);
    void clearExternalSourceStatusTarget();

    // What the bridge holds now (tests, diagnostics).
    bool isScanRegistered() const { return m_scanRegistered; }
    bool isTrailerBookingRegistered() const { return m_trailerBookingRegistered; }
    bool isMediaDetailsWanted() const { return m_mediaDetailsWanted.load(); }
    bool isMediaPlayerRegistered() const { return m_mediaPlayerRegistered; }
    unsigned trailerBookingTargets() const;

private:
    UIFrameworkControlInterface(const UIFrameworkControlInterface&) = delete;
    UIFrameworkControlInterface& operator=(const UIFrameworkControlInterface&) = delete;

    // The answer of the UI thread to an HbbTV deselection.
    class ServiceResult : public AnyResultCallback {
    public:
        ServiceResult() : m_ok(false) {}
        bool initialise();
        void failed() override;
        void success() override;
        void addParam(bool) override {}
        void addParam(int) override {}
        void addParam(const char*) override {}
        // Waits for the answer.
        bool isOkay();

    private:
        std::atomic<bool> m_ok;
        ZidadSemaphore m_semaphore;
    };

    // A counted copy of a stored handle, taken under the bridge's lock.
    CountedPointerOfUIMessageTargetPtr copyOf(const CountedPointerOfUIMessageTargetPtr& stored) const;
    // Replaces a stored handle; the old one is released outside the lock.
    void replace(CountedPointerOfUIMessageTargetPtr& stored, const CountedPointerOfUIMessageTargetPtr& target);
    // Clears a stored handle that names the same slot as target.
    void clearIfSame(CountedPointerOfUIMessageTargetPtr& stored, const CountedPointerOfUIMessageTargetPtr& target);
    // The handle of a tuner's target, empty for a tuner id without one.
    CountedPointerOfUIMessageTargetPtr tunerTarget(int tunerDeviceId) const;
    void post(AnyMessage* message, bool blocking = true);
    void postScan(const CountedPointerOfUIMessageTargetPtr& target, const ChannelServices* services, const RFChannelDetails& channel,
                  int reason, int percentage);
    void postScanEnd(int reason, int percentage);
    void postUpdateFinder(int state, int percent);
    void postWebUpdateFinder(int state, int percent);
    void postHbbtvChannelChange(int targetChannel);
    void postHbbtvPvr(int operation);
    void registerScan();
    void registerServiceStatus();
    void registerMhegAvailability();

    IVRAControlInterface& m_control;
    AnyUIMessageDispatcher& m_dispatcher;
    // Guards the stored handles, the now/next list and the trailer booking targets.
    mutable ZidadMutex m_lock;
    CountedPointerOfUIMessageTargetPtr m_scanTarget;
    bool m_scanRegistered;
    CountedPointerOfUIMessageTargetPtr m_tunerTargets[TunerTargets];
    bool m_serviceStatusRegistered;
    CountedPointerOfUIMessageTargetPtr m_updateSearchTarget;
    bool m_updateFinderRegistered;
    CountedPointerOfUIMessageTargetPtr m_webUpdateSearchTarget;
    bool m_webUpdateFinderRegistered;
    bool m_nowNextRegistered;
    CountedPointerOfUIMessageTargetPtr m_externalSourceTarget;
    bool m_externalSourceWanted;
    CountedPointerOfUIMessageTargetPtr m_scheduleTarget;
    bool m_scheduleRegistered;
    bool m_mhegAvailabilityRegistered;
    std::atomic<bool> m_mediaDetailsWanted;
    // Whether the media player publisher holds this object (read by the UI thread only).
    bool m_mediaPlayerRegistered;
    CountedPointerOfUIMessageTargetPtr m_mediaDetailsTarget;
    CountedPointerOfUIMessageTargetPtr m_ipSettingsTarget;
    CountedPointerOfUIMessageTargetPtr m_internetStatusTarget;
    std::atomic<bool> m_internetStatusWanted;
    bool m_transportStreamRegistered;
    CountedPointerOfUIMessageTargetPtr m_usbMouseTarget;
    bool m_trailerBookingRegistered;
    std::vector<CountedPointerOfUIMessageTargetPtr> m_trailerBookingTargets;
    CountedPointerOfUIMessageTargetPtr m_testMenuTarget;
    // The test menu opened with this object as its listener (UI thread only).
    IVRATestMenu* m_testMenu;
    bool m_internetMonitorRegistered;
    UINowNextListeners* m_nowNextListeners;
    bool m_dvrRegistered;
    bool m_remoteKeysRegistered;
    // The DLNA stack's publisher, null without the stack.
    DlnaPublisher* m_dlnaPublisher = nullptr;
};

#endif
