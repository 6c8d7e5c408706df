// DvrRecordingsManager: the table of recordings on the recording drive and every recording,
// playback and drive operation on behalf of the DVR controller: it brings the drive up (file
// system, format check, folders, stepwise index validation), names new recordings uniquely
// ("%04d%02d%02d%02d%02d%02d%02d" of the local creation time, month and day from 0, and a
// counter; "T" in front for time-shift), creates and removes their index entries, starts and
// stops recording and playback through AnyDvrIF, caches sizes and durations, and routes the DVR
// module's record and playback events to the call-backs their starters gave.
//
// One mutex guards the table and its count; the index file and the DVR module are used under it;
// the call-backs are called after it is released, so that they may call back into the manager.
#ifndef DVR_DVRRECORDINGSMANAGER_H
#define DVR_DVRRECORDINGSMANAGER_H

#include "dvr/AnyDvrIF.h"
#include "dvr/AnyDvrInfFileAdmin.h"
#include "dvr/DvrDiskAdmin.h"
#include "dvr/DvrRecordingsManagerIF.h"

#include <atomic>
#include <memory>
#include <mutex>

class DvrRecordingsManager : public DvrRecordingsManagerIF {
public:
    enum : int {
        STATUS_READY = 0,
        STATUS_INITIALISING = 1,
        STATUS_NOT_AVAILABLE = 2,
        STATUS_NOT_FORMATTED = 3,
        STATUS_DISABLED = 4,
        STATUS_VALIDATING = 5
    };
    enum : unsigned { ASSOCIATED_DATA_MAX = 15360, DRIVES = 9 };

    DvrRecordingsManager(AnyDvrIF& dvrIF, AnyDvrInfFileAdmin& infAdmin);
    ~DvrRecordingsManager();

    bool initialise();
    int getDvrModuleStatus() const { return m_disabled.load() ? STATUS_DISABLED : m_moduleStatus.load(); }

    void enableRecordingEncryption(bool enable) { m_dvrIF.enableRecordingEncryption(enable ? 1 : 0); }
    void setEncryptionType(unsigned char type) { m_dvrIF.setEncryptionType(type); }
    bool getAESKey(const char* path) { return m_dvrIF.getAESKey(path); }
    void setRewindFeasible() { m_dvrIF.setRewindFeasible(); }
    bool isRewindFeasible() { return m_dvrIF.isRewindFeasible() == 1; }
    bool repairFileSystem();
    bool setDeviceConnectedStatus(bool connected, int drive);
    bool isDeviceConnected(int drive) const;
    bool hasInternalPhysicalDrives() const;
    bool hasExternalPhysicalDrives() const;
    int getUSBSpeed(int drive);
    bool isFormatted(int drive);
    bool closeDvrSubSystem(int drive);

    int initialiseDiskDrives();
    bool initialiseDiskDrivesCompactVersion();
    int validateDisks(bool restart);
    int formatDvrDisk(int drive);

    int getNextRecordingId();
    bool getCurrentRecordingId(int& id);
    void resetMainINFFileCreationCompleted();
    void setRecordingInfo(const DvrRecordingInfo* info);
    static unsigned convertRecordingSecsToMb(int secs);

    // The new recording's id, or 0.
    int recordStart(ZAZ_DeviceSource source, DvrRecordingInfo* info, DvrEventCallback callback, void* userData, unsigned timeslipSizeSecs,
                    bool flag);
    bool recordStop(int id);
    bool playbackStart(int id, const DOREVO_RecordParams* params, DvrEventCallback callback, void* userData, int speed, int startPosition,
                       bool flag);
    bool playbackStop(int id);

    bool getUniqueNameForRecordingId(int id, char* name) override;
    int getRecordingIdForUniqueName(const char* name) const override;
    bool recordingQuery(int id, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats) override;
    bool recordingQueryNext(int afterId, int& id, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats) override;
    int recordingQueryTotal(int* ordinaryCount, int* timeshiftCount) const;
    bool recordingErase(int id);
    bool getRecordingDescriptor(int id, DOREVO_RecordingDescriptor& descriptor);

    bool playbackGetSpeed(int id, int& speed);
    bool playbackSetSpeed(int id, int speed);
    bool playbackSetTime(int id, int seconds);
    bool playbackGetTime(int id, int& playbackTime, int& position);

    bool changeRecordingEventName(int id, const char* name);
    bool retrospectiveRecording(int id, DateTime now, DateTime start, DateTime end, const char* name, const char* description);
    bool retrospectiveRecordingCrop(int id);
    bool setAssociatedData(int id, const unsigned char* data, unsigned length);
    unsigned getAssociatedData(int id, unsigned char* buffer, unsigned length);

    void clearRecordingReferences();
    int countRecordingReferences() const;
    void removeUniqueNameEntry(const char* name);
    void cacheRecordingFileStatistics();

    void recordCallback(int id, int event, DOREVO_RecordingsMode mode);
    void playbackCallback(int id, int event, DOREVO_RecordingsMode mode);

    // The DVR module's call-backs (handle, event, user data: the recording id, mode).
    static void recordCallback_wrap(void* handle, int event, void* userData, int mode);
    static void playbackCallback_wrap(void* handle, int event, void* userData, int mode);

    DvrDiskAdmin& diskAdmin() { return *m_diskAdmin; }

private:
    DvrRecordingRef* slotOf(int id);
    const DvrRecordingRef* slotOf(int id) const;
    DOREVO_RecordingDescriptor descriptorOf(const char* name) const;
    void constructUniqueName(const DvrRecordingInfo& info, char* name) const;
    bool getRecordingInf(DvrRecordingRef& slot, char* name, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats);
    void closeIndex();
    void dispatch(int id, int event, DOREVO_RecordingsMode mode, bool playback);
    int validateStepLocked(bool restart);

    std::unique_ptr<DvrDiskAdmin> m_diskAdmin;
    std::atomic<int> m_moduleStatus;
    AnyDvrInfFileAdmin& m_infAdmin;
    std::atomic<bool> m_disabled;
    ArrayOfDvrRecordingRef m_recordings;
    int m_knownCount;
    mutable std::recursive_mutex m_mutex;
    DvrRecordingInfo m_currentInfo;
    AnyDvrIF& m_dvrIF;
    std::atomic<bool> m_driveConnected[DRIVES];
    int m_lastValidatedDrive;
};

#endif
