// IVRADvrInterface: the recording API of the control facade. Every client that records, plays
// back or manages recordings calls it on its own thread; it forwards to the DVR controller, and
// through it to the recordings manager and the recording monitor. It is also the DVR's listener
// of removable devices (the set-top core forwards the publisher's events). No lock, no thread.
#ifndef DVR_IVRADVRINTERFACE_H
#define DVR_IVRADVRINTERFACE_H

#include "dvr/AnyDvrControlTask.h"
#include "dvr/AnyDvrStreamProvider.h"
#include "dvr/DvrController.h"
#include "porting/system/zaz_drives.h"
#include "utilities/UString.h"

#include <atomic>

class IVRADvrInterface {
public:
    enum : int { MODULE_TYPE_DEFAULT = 4, MODULE_TYPE_UNFORMATTED_STATISTICS = 1 };

    IVRADvrInterface(DvrController* controller, const AnyDvrStreamProvider* streamProvider, AnyDvrControlTask& controlTask,
                     bool secondDecoderSetAvailable);
    ~IVRADvrInterface();

    // Removable devices (type 1 is ignored for the connected state).
    void deviceConnectedReadOnly(const char* name, unsigned drive, int type, int format);
    void deviceConnectedReadWrite(const char* name, unsigned drive, int type, int format);
    void deviceDisconnected(const char* name, unsigned drive, int type);

    int getDvrModuleStatus();
    void setDvrModuleType(int type);
    int getDvrModuleType();
    void updateDvrSubSystem();
    bool startUpDvrSubSystemCompactVersion();
    bool repairDvrSubSystem();
    bool hasInternalPhysicalDrives();
    bool hasExternalPhysicalDrives();
    bool getDvrAvailableStatusForSecondValidation();
    void resetDvrAvailableStatusForSecondValidation();
    void setRewindFeasible();
    bool isRewindFeasible();
    bool getAESKey(const char* path);
    // The application's service list names the recorded services; the first list registered is
    // kept, later ones are ignored. Returns the list held before the call (null without a
    // controller).
    AnyServiceList* registerIVRAServiceList(AnyServiceList* list);

    DvrStatus startRecording(const IVRAReminder& event, unsigned timeslipSizeSecs, unsigned tuner, DvrRecordingType type, bool flag,
                             unsigned extra);
    DvrStatus startRecording(const AnyDvrStreamProvider& provider, const IVRAReminder& event, unsigned timeslipSizeSecs, unsigned tuner,
                             DvrRecordingType type, bool flag, unsigned extra);
    bool stopRecording(int recordingId);
    bool notifyRecordIsStopped(int recordingId);
    bool changeRecordingEndTime(int recordingId, DateTime newEnd);
    bool changeRecordingEventName(int recordingId, const UString& name);
    bool isTunerRecording(int tuner);
    bool getRecordingId(int tuner, int& recordingId);
    // The tuner a running recording records from; false when no such recording runs.
    bool getRecordingTuner(int recordingId, int& tuner);
    void removeRecording(int recordingId);
    bool areRecordingsInterruptible(int tuner);
    void stopInterruptibleRecordings(int tuner);
    bool retrospectiveRecording(int recordingId, const IVRAReminder& event);
    bool retrospectiveRecordingCrop(int recordingId);

    bool startPlayback(int recordingId, unsigned speed, int startPosition, DecoderSet decoders, LanguageCode language, bool flag);
    bool stopPlayback();
    bool queryPlaybackSpeed(int recordingId, int& speed);
    bool setPlaybackSpeed(int speed);
    bool queryPlaybackPosition(int& playbackTime, int& position);
    bool queryPlaybackPosition(int& playbackTime);
    bool setPlaybackPosition(int seconds);

    int queryFirstRecording(DvrRecordingInfo& info, DvrRecordingStats& stats);
    int queryNextRecording(DvrRecordingInfo& info, DvrRecordingStats& stats);
    // The recording after the one of id afterId (0: the first), 0 after the last: a walk of its
    // caller's own, which leaves the cursor of queryFirstRecording/queryNextRecording (the UI's
    // walk) where it is.
    int queryRecordingAfter(int afterId, DvrRecordingInfo& info, DvrRecordingStats& stats);
    bool queryRecordingId(int recordingId, DvrRecordingInfo& info, DvrRecordingStats& stats);
    int queryTotalRecordings(int* ordinaryCount, int* timeshiftCount);
    bool eraseRecording(int recordingId);
    bool getUniqueName(int recordingId, char* buffer);
    UString getUniqueName(int recordingId) const;
    bool getRecordingDescriptor(int recordingId, DOREVO_RecordingDescriptor& descriptor);

    bool setAssociatedData(int recordingId, const unsigned char* data, unsigned length);
    bool getAssociatedData(int recordingId, unsigned char* buffer, unsigned length);

    bool isDvrDiskFormatted(unsigned drive);
    bool formatDvrDisk(unsigned drive);
    int getDvrPartitionFormatType();
    bool getDriveStatistics(int drive, bool& formatted, ZAZ_FsPartitionStatBuffer& first, unsigned& firstFreeKb,
                            ZAZ_FsPartitionStatBuffer& second, unsigned& secondFreeKb);
    bool getDiskSpace(unsigned& totalKb, unsigned& freeKb) const;
    bool getPartitionStatistics(unsigned drive, char partition, unsigned& totalKb, unsigned& freeKb) const;
    int getUSBSpeed(int drive);

    DvrController* controller() const { return m_controller; }

private:
    DvrController* m_controller;
    const AnyDvrStreamProvider* m_streamProvider;
    AnyDvrControlTask& m_controlTask;
    std::atomic<int> m_recordingCursor;
    bool m_secondDecoderSetAvailable;
    int m_moduleType;
};

#endif
