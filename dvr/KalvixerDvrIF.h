// KalvixerDvrIF: the DVR module's functions behind AnyDvrIF, each forwarded unchanged; recording
// starts and stops are also reported to the attached listener (the recordings register of the
// automated test protocol).
#ifndef DVR_KALVIXERDVRIF_H
#define DVR_KALVIXERDVRIF_H

#include "dvr/AnyDvrIF.h"
#include "dvr/AnyDvrRecordingsRegister.h"

#include <atomic>


class KalvixerDvrIF : public AnyDvrIF {
public:
    KalvixerDvrIF() : m_register(nullptr) {}

    // Attaches the register only when none is; the register attached before (null when the new
    // one took effect).
    AnyDvrRecordingsRegister* setRecordingsRegister(AnyDvrRecordingsRegister* recordingsRegister);
    void removeRecordingsRegister() { m_register.store(nullptr); }

    int init(const char* recordingsFolder) override;
    int getRecordingInfo(DOREVO_RecordingDescriptor descriptor, DOREVO_RecordingInfo* info) override;
    bool deleteRecording(DOREVO_RecordingDescriptor descriptor) override;
    DOREVO_FindHandle findFirstRecording(DOREVO_RecordingDescriptor* descriptor) override;
    bool findNextRecording(DOREVO_FindHandle handle, DOREVO_RecordingDescriptor* descriptor) override;
    bool findClose(DOREVO_FindHandle handle) override;
    bool performPartitionHousekeep(unsigned char drive, char partition) override;
    DOREVO_RecordingHandle recordStart(DOREVO_RecordingDescriptor descriptor, ZAZ_DeviceSource source, const DOREVO_RecordParams* params,
                                       DOREVO_RecordCallback callback, void* userData, unsigned timeslipSize, int flag) override;
    bool recordStop(DOREVO_RecordingHandle handle) override;
    DOREVO_RecordingHandle playbackStart(int startPosition, DOREVO_RecordingDescriptor descriptor, const DOREVO_RecordParams* params,
                                         DOREVO_PlaybackCallback callback, void* userData, int flag) override;
    bool recordingPlaybackStart(DOREVO_RecordingHandle handle, const DOREVO_RecordParams* params, DOREVO_PlaybackCallback callback,
                                void* userData, int speed, int startPosition, int flag) override;
    int playbackGetTime(DOREVO_RecordingHandle handle) override;
    int playbackGetPosition(DOREVO_RecordingHandle handle) override;
    int playbackSetTime(DOREVO_RecordingHandle handle, int seconds) override;
    int playbackSetSpeed(DOREVO_RecordingHandle handle, int speed) override;
    int playbackGetSpeed(DOREVO_RecordingHandle handle) override;
    int playbackStop(DOREVO_RecordingHandle handle) override;
    bool switchTimeslipToLinear(DOREVO_RecordingHandle handle) override;
    bool cropLinearRecording(DOREVO_RecordingDescriptor descriptor, int seconds) override;
    void setRewindFeasible() override;
    int isRewindFeasible() override;
    int checkUSBSpeed(int drive) override;
    void enableRecordingEncryption(int enable) override;
    void setEncryptionType(unsigned char type) override;
    bool getAESKey(const char* path) override;

private:
    std::atomic<AnyDvrRecordingsRegister*> m_register;
};

#endif
