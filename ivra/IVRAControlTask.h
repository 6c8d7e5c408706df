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

#include "ivra/AnyTimerServices.h"
#include "ivra/ControlTaskCollaborators.h"
#include "ivra/TunerServiceEntry.h"
#include "ivra/publishers/AudioFilePlaybackPublisher.h"
#include "ivra/publishers/CAPublisher.h"
#include "ivra/publishers/ChannelListChangePublisher.h"
#include "ivra/publishers/DvrPublisher.h"
#include "ivra/publishers/IPTunerEventPublisher.h"
#include "ivra/publishers/ImageDecodedNotificationPublisher.h"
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
#include "ivra/publishers/ServiceStatusPublisher.h"
#include "ivra/publishers/SocketPublisher.h"
#include "ivra/publishers/TimeChangePublisher.h"
#include "ivra/publishers/TransportStreamMessagePublisher.h"
#include "ivra/publishers/TunerStatusPublisher.h"
#include "ivra/publishers/TuningUpdatePublisher.h"
#include "ivra/publishers/UpdateFinderPublisher.h"
#include "ivra/publishers/UpdateMonitorPublisher.h"
#include "ivra/publishers/VideoEventPublisher.h"
#include "porting/system/zaz_mouse.h"
#include "slx/acquisition/AnyTunerObserver.h"
#include "utilities/CommandThread.h"
#include "utilities/MessageQueue.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class AnyDlnaStack;
class AnyGuidancePublisher;
class AnyIPSettingsPublisher;
class AnyMouseEventPublisher;
class AnyReminderPoll;
class AnySetTop;
class AnyWebBrowserListener;
class ArrayOfInt;
class CECMessagePublisher;
class CommandPublisher;
class ExternalAVSourceStatePublisher;
class ExternalVideoStatusChangedPublisher;
class IVRAConditionalAccessInterface;
class IVRADvrInterface;
class IVRAReminder;
class NetworkChangePublisher;
class RCTSectionPublisher;
class TeletextNotificationPublisher;
class TeletextSubtitleNotificationPublisher;
class UIAppClient;
class VideoWindowPair;

class IVRAControlTask : public AnyTunerObserver, public AnyTimerServices, public ZidadThreadTarget {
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
    bool postMessage(AnyMessage* message);
    // Posts a report that must not be lost (a service status or a lock result): into the queue
    // when there is room and no earlier report waits, otherwise kept, in order, until the task
    // thread has made room. Never waits; takes the message in every case.
    void postReport(AnyMessage* message);
    // Reports kept for want of room (tests).
    unsigned pendingReports() const;

    // Timer services.
    TimerServicesHandle* startTimer(AnyTimeoutHandler& handler, int id, int delayMs) override;
    void setTimer(unsigned, void*) {}

    // Reminders: polled by the task thread once the manager is set.
    void setReminderManager(AnyReminderPoll& manager) { m_reminderManager.store(&manager); }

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
    // the reporting thread.
    void audioDecodingStartedEvent() {}
    void audioDecodingErrorEvent() {}
    void audioFilePlaybackCompleteEvent();
    void videoDecodingStoppedEvent();
    void videoDecodingRestartedEvent();
    void videoDecodingErrorEvent();
    void videoAttributeChangedEvent(ZAZ_VideoAspectRatio aspectRatio, ZAZ_VideoAFD afd);
    void videoShowingEvent(bool showing);
    void videoScalingEvent(bool scaled, const VideoWindowPair& windows);
    void videoDecodeStartedEvent(ZAZ_VideoAspectRatio aspectRatio);
    void imageDecodedEvent(bool success, UString name, void* data);
    void reminderEventStarting(const IVRAReminder* reminder);
    void reminderEventFinishing(const IVRAReminder* reminder);
    void mouseEvent(ZAZ_MouseEventData event);
    void usbMouseDetected();
    void usbMouseUnplugged();

    // Publishers owned by the task.
    AnyScanPublisher* getScanPublisher() { return &m_scanPublisher; }
    AnyTuningUpdatePublisher* getTuningUpdatePublisher() { return &m_tuningUpdatePublisher; }
    AnyServiceStatusPublisher* getServiceStatusPublisher() { return &m_serviceStatusPublisher; }
    AnySocketPublisher* getSocketPublisher() { return &m_socketPublisher; }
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
    void registerRCTSectionPublisher(RCTSectionPublisher* publisher) { m_rctSectionPublisher = publisher; }
    void registerNetworkChangePublisher(NetworkChangePublisher* publisher) { m_networkChangePublisher = publisher; }
    void registerExternalAVSourceStatePublisher(ExternalAVSourceStatePublisher* publisher) { m_externalAVSourceStatePublisher = publisher; }
    void registerCECMessagePublisher(CECMessagePublisher* publisher) { m_cecMessagePublisher = publisher; }
    void registerTeletextNotificationPublisher(TeletextNotificationPublisher* publisher) { m_teletextNotificationPublisher = publisher; }
    void registerTeletextSubtitleNotificationPublisher(TeletextSubtitleNotificationPublisher* publisher) {
        m_teletextSubtitleNotificationPublisher = publisher;
    }

    // The UI application client (not built: null).
    UIAppClient* getUIAppClient() const { return nullptr; }
    UIAppClient* getResourceManagerInterface() const { return nullptr; }
    // No conditional access interface exists: false, the argument unchanged.
    bool conditionalAccess(IVRAConditionalAccessInterface*&) const { return false; }
    // Whether a recording back end is available (none in this build).
    bool isDvrEnabled() const { return false; }

    // The web browser listener: attach keeps the first one; both return the one attached before.
    AnyWebBrowserListener* attach(AnyWebBrowserListener* listener);
    AnyWebBrowserListener* detach(AnyWebBrowserListener* listener);

    // The process-wide notify hook.
    void setNotifyFunction(void (*function)(const char*));
    void callNotifyFunction(const char* text) const;

    // Operations the facade delegates to: the upgrade from removable storage (false: no software
    // upgrader), the scan's alternative frequencies (false, outputs untouched: no service
    // finder), and whether the flash files' backup exists.
    bool upgradeSoftware(unsigned* percentDone);
    bool getAlternativesForFrequency(ArrayOfInt& frequencies, int& count);
    bool backUpFileExists();
    // The nine values of the country's VHF/UHF range: no frequency plan is known to this build, so
    // false with every count 0.
    bool getRadioFrequencyPlans(int& firstVhf, int& lastVhf, int& vhfCount, int& firstUhf, int& lastUhf, int& uhfCount,
                                int& firstFullBand, int& lastFullBand, int& fullBandCount);
    // The details of an RF channel of the plan: false, none being known.
    bool getRFChannelDetails(int channel, RFChannelDetails& details);
    // The DVR interface (none without a recording back end).
    IVRADvrInterface* dvr() const { return nullptr; }

private:
    IVRAControlTask(const IVRAControlTask&) = delete;
    IVRAControlTask& operator=(const IVRAControlTask&) = delete;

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

    // Handlers of the core's own message types.
    void handleEventUpdateMessageLocked(AnyMessage& message);
    void handleTransportStreamMessageLocked(AnyMessage& message);
    void handleDvrMessageLocked(AnyMessage& message);
    void handleTimeoutWithHandlerMessageLocked(AnyMessage& message);
    void handleMhegApplicationLaunchedMessageLocked(AnyMessage& message);
    void handleReleaseTunerMessageLocked(AnyMessage& message);

    AnySetTop& m_setTop;
    const ControlTaskCollaborators m_collaborators;
    const unsigned m_numberOfTuners;

    mutable ZidadMutex m_mutex;
    mutable std::atomic<std::thread::id> m_mutexOwner;
    MessageQueue m_queue;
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
    RemovableDeviceStatePublisher m_removableDeviceStatePublisher;
    ReminderPublisher m_reminderPublisher;
    DvrPublisher m_dvrPublisher;
    CAPublisher m_caPublisher;
    IPTunerEventPublisher m_ipTunerEventPublisher;
    TunerStatusPublisher m_tunerStatusPublisher;
    ChannelListChangePublisher m_channelListChangePublisher;
    ServiceListChangePublisher m_serviceListChangePublisher;
    TimeChangePublisher m_timeChangePublisher;
    TransportStreamMessagePublisher m_transportStreamMessagePublisher;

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
    bool m_reminderPolled;
    ZIDAD_Time_t m_lastReminderPoll;

    // Guarded by the task mutex.
    std::vector<TunerServiceEntry> m_tunerEntries;
    std::vector<unsigned char> m_tunerReserved;
    bool m_tunerIdleProcessingEnabled;
    int m_selectedTuner;
    DecoderSet m_selectedVideoDecoderSet;
    bool m_mhegApplicationInterruptible;
    bool m_nowNextFilterSet;
    int m_nowNextFilterService;
    bool m_threadStarted;
};

#endif
