// DvrController: the DVR's active object with the thread "DvrController": brings the recording
// drive up and validates its index in steps, runs deferred recording stops and reports stop
// timer expiries; on its callers' threads it starts and stops recordings (through the recording
// monitor and the recordings manager), runs the one playback of recorded material with the
// decoders and clock, and reports playback events to the control task as DvrMessages.
//
// The available flag, the running playback's id and its speed are atomics: the callers' threads,
// the controller's thread and the DVR module's thread read and write them.
#ifndef DVR_DVRCONTROLLER_H
#define DVR_DVRCONTROLLER_H

#include "dvr/AnyDvrStatusObserver.h"
#include "dvr/DvrRecordingMonitor.h"
#include "dvr/DvrRecordingsManager.h"
#include "dvr/DvrStatus.h"
#include "slx/core/LanguageCode.h"
#include "slx/tables/ServiceComponent.h"
#include "utilities/Active.h"
#include "utilities/MessageQueue.h"

#include <atomic>
#include <mutex>
#include <vector>

class AnyServiceList;
class AnySolvaneClient;
class AudioIF;
class ServiceList;
class SystemTimeClockIF;

class DvrController : public Active {
public:
    enum : int {
        PMT_UPDATE_MESSAGE = 2048,
        START_UP_MESSAGE = 2049,
        VALIDATE_DISKS_MESSAGE = 2050,
        RECORD_STOP_MESSAGE = 2051
    };
    enum : int { QUEUE_SIZE = 256, RECEIVE_MS = 1000, STACK_SIZE = 0x28000, PLAYBACK_SOURCE = 6 };

    DvrController(AudioIF& mainAudio, SystemTimeClockIF& mainClock, SystemTimeClockIF* secondClock, const ServiceList& serviceList,
                  MessageQueue& controlTaskQueue, AnySolvaneClient& videoClient, DvrRecordingsManager& recordingsManager);
    ~DvrController() override;

    // Starts the thread and the recordings manager; with an internal drive posts the start-up.
    bool initialise();
    void threadMain() override;
    // False for the terminate message only.
    virtual bool processMessage(AnyMessage& message);
    bool post(AnyMessage* message);

    // Recording.
    virtual DvrStatus startRecording(const VectorOfDvrStream& streams, const IVRAReminder& event, DateTime localNow, DateTime utcNow,
                                     unsigned timeslipSizeSecs, unsigned tuner, DvrRecordingType type, bool flag);
    // False until the module has reported the recording's start, and when the module refuses the
    // stop (the recording runs on with its stop timer); else the observers' answer.
    virtual bool stopRecording(int recordingId);
    virtual bool notifyRecordIsStopped(int recordingId);
    virtual bool retrospectiveRecording(int recordingId, const IVRAReminder& event, DateTime now);
    virtual bool retrospectiveRecordingCrop(int recordingId) { return m_manager.retrospectiveRecordingCrop(recordingId); }
    virtual bool changeRecordingEndTime(int recordingId, DateTime newEnd, DateTime now);
    virtual bool changeRecordingEventName(int recordingId, const char* name) { return m_manager.changeRecordingEventName(recordingId, name); }

    // Playback.
    virtual bool startPlayback(int recordingId, bool mainDecoders, int speed, int startPosition, LanguageCode language, bool flag);
    bool stopPlayback();
    bool setSpeed(int speed);
    bool getSpeed(int recordingId, int& speed);
    bool getPlaybackTime(int& playbackTime, int& position);
    bool setPlaybackTime(int seconds);
    int currentPlaybackId() const { return s_currentPlaybackId.load(); }

    // Recordings and drives.
    virtual bool recordingQuery(int id, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats);
    bool recordingQueryNext(int afterId, int& id, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats);
    int recordingQueryTotal(int* ordinaryCount, int* timeshiftCount);
    virtual bool recordingErase(int id);
    virtual unsigned getAssociatedData(int id, unsigned char* buffer, unsigned length);
    virtual bool setAssociatedData(int id, const unsigned char* data, unsigned length);
    bool isFormatted(int drive);
    bool formatDvrDisk(int drive) { return m_manager.formatDvrDisk(drive) == 0; }

    void startUpDvrSubSystem();
    void updateDvrSubSystem();
    // The same on the controller's thread: for callers that must not wait for the drive.
    bool requestUpdateDvrSubSystem();
    bool isAvailable() const { return m_available.load(); }
    bool getDvrAvailableStatusForSecondValidation() const { return m_secondValidationDone.load(); }
    void resetDvrAvailableStatusForSecondValidation();
    AnyServiceList* registerIVRAServiceList(AnyServiceList* list);

    // The playback event codes; -1 for events that are ignored.
    static int statusOfPlaybackEvent(int event);
    static void playCallback_wrap(int recordingId, int event, void* userData, unsigned timeslipSizeSecs, DOREVO_RecordingsMode mode);
    virtual bool informUIapp(const IVRAReminder* event, int recordingId, DvrStatus reason, int timeslipSizeSecs, DOREVO_RecordingsMode mode);
    // A recorded stream as a component of the service, for the status observers; false when the
    // service is unknown.
    bool mapDvrStreamToServiceComponent(const DvrStream& stream, int serviceHandle, ServiceComponent& component) const;

    // Status observers, told in registration order; there is no removal. False for null.
    bool registerDvrStatusObserver(AnyDvrStatusObserver* observer);
    // Each walks the observers in order and stops at the first refusal, which makes the result
    // false; notifyDvrAvailable tells every observer.
    virtual bool notifyRecordingStart(const VectorOfDvrStream& streams, const IVRAReminder& event, unsigned tuner, int recordingId, bool timeshift);
    virtual bool notifyRecordingStop(int recordingId);
    virtual bool notifyPlaybackStart(int recordingId, bool timeshift);
    virtual bool notifyPlaybackStop(int recordingId);
    bool notifyDvrAvailable(bool available);

    DvrRecordingsManager& recordingsManager() { return m_manager; }
    DvrRecordingMonitor& monitor() { return m_monitor; }

protected:
    DvrRecordingsManager& m_manager;
    MessageQueue& m_controlTaskQueue;
    MessageQueue m_queue;

private:
    std::vector<AnyDvrStatusObserver*> observers() const;
    // The drive is ready: the flag set, then the observers told.
    void becomeAvailable();

    std::atomic<bool> m_available;
    std::atomic<bool> m_secondValidationDone;
    std::atomic<AudioIF*> m_playbackAudio;
    const ServiceList& m_serviceList;
    AudioIF& m_mainAudio;
    SystemTimeClockIF& m_mainClock;
    SystemTimeClockIF* m_secondClock;
    AnySolvaneClient& m_videoClient;
    std::atomic<int> m_playbackDecoder;
    DvrRecordingMonitor m_monitor;
    std::atomic<AnyServiceList*> m_ivraServiceList;
    std::atomic<int> m_playbackSpeed;
    mutable std::mutex m_observersMutex;
    std::vector<AnyDvrStatusObserver*> m_observers;
    static std::atomic<int> s_currentPlaybackId;
};

#endif
