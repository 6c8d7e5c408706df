#include "dvr/KalvixerDvrIF.h"

#include <cstdio>

AnyDvrRecordingsRegister* KalvixerDvrIF::setRecordingsRegister(AnyDvrRecordingsRegister* recordingsRegister) {
    AnyDvrRecordingsRegister* expected = nullptr;
    if (m_register.compare_exchange_strong(expected, recordingsRegister)) return nullptr;
    return expected;
}

// The module answers true for a ready module. One the porting layer has switched off (its
// DVR_DISABLED switch, DOREVO_Enabled) is not started and answers 2, disabled: the recordings
// manager reports module status 4 from then on.
int KalvixerDvrIF::init(const char* recordingsFolder) {
    if (!DOREVO_Enabled()) return 2;
    return DOREVO_Init(recordingsFolder) ? 1 : 0;
}

int KalvixerDvrIF::getRecordingInfo(DOREVO_RecordingDescriptor descriptor, DOREVO_RecordingInfo* info) {
    return DOREVO_GetRecordingInfo(descriptor, info) ? 1 : 0;
}

bool KalvixerDvrIF::deleteRecording(DOREVO_RecordingDescriptor descriptor) { return DOREVO_DeleteRecording(descriptor); }

DOREVO_FindHandle KalvixerDvrIF::findFirstRecording(DOREVO_RecordingDescriptor* descriptor) { return DOREVO_FindFirstRecording(descriptor); }

bool KalvixerDvrIF::findNextRecording(DOREVO_FindHandle handle, DOREVO_RecordingDescriptor* descriptor) {
    return DOREVO_FindNextRecording(handle, descriptor);
}

bool KalvixerDvrIF::findClose(DOREVO_FindHandle handle) { return DOREVO_FindClose(handle); }

bool KalvixerDvrIF::performPartitionHousekeep(unsigned char drive, char partition) {
    return DOREVO_PerformPartitionHousekeep(drive, partition);
}

DOREVO_RecordingHandle KalvixerDvrIF::recordStart(DOREVO_RecordingDescriptor descriptor, ZAZ_DeviceSource source,
                                                  const DOREVO_RecordParams* params, DOREVO_RecordCallback callback, void* userData,
                                                  unsigned timeslipSize, int flag) {
    DOREVO_RecordingHandle handle = DOREVO_RecordStart(descriptor, source, params, callback, userData, timeslipSize, flag);
    AnyDvrRecordingsRegister* attached = m_register.load();
    if (attached != nullptr) attached->ZAZRecordStart(handle, descriptor, source, params, timeslipSize);
    return handle;
}

bool KalvixerDvrIF::recordStop(DOREVO_RecordingHandle handle) {
    bool result = DOREVO_RecordStop(handle);
    AnyDvrRecordingsRegister* attached = m_register.load();
    if (attached != nullptr) attached->ZAZRecordStop(result, handle);
    return result;
}

DOREVO_RecordingHandle KalvixerDvrIF::playbackStart(int startPosition, DOREVO_RecordingDescriptor descriptor,
                                                    const DOREVO_RecordParams* params, DOREVO_PlaybackCallback callback, void* userData,
                                                    int flag) {
    return DOREVO_PlaybackStart(startPosition, descriptor, params, callback, userData, flag);
}

bool KalvixerDvrIF::recordingPlaybackStart(DOREVO_RecordingHandle handle, const DOREVO_RecordParams* params,
                                           DOREVO_PlaybackCallback callback, void* userData, int speed, int startPosition, int flag) {
    return DOREVO_RecordingPlaybackStart(handle, params, callback, userData, speed, startPosition, flag);
}

int KalvixerDvrIF::playbackGetTime(DOREVO_RecordingHandle handle) { return DOREVO_PlaybackGetTime(handle); }
int KalvixerDvrIF::playbackGetPosition(DOREVO_RecordingHandle handle) { return DOREVO_PlaybackGetPosition(handle); }
int KalvixerDvrIF::playbackSetTime(DOREVO_RecordingHandle handle, int seconds) { return DOREVO_PlaybackSetTime(handle, seconds) ? 1 : 0; }
int KalvixerDvrIF::playbackSetSpeed(DOREVO_RecordingHandle handle, int speed) { return DOREVO_PlaybackSetSpeed(handle, speed) ? 1 : 0; }
int KalvixerDvrIF::playbackGetSpeed(DOREVO_RecordingHandle handle) { return DOREVO_PlaybackGetSpeed(handle); }
int KalvixerDvrIF::playbackStop(DOREVO_RecordingHandle handle) { return DOREVO_PlaybackStop(handle) ? 1 : 0; }
bool KalvixerDvrIF::switchTimeslipToLinear(DOREVO_RecordingHandle handle) { return DOREVO_SwitchTimeslipToLinear(handle) != 0; }

bool KalvixerDvrIF::cropLinearRecording(DOREVO_RecordingDescriptor descriptor, int seconds) {
    return DOREVO_CropLinearRecording(descriptor, static_cast<uint32_t>(seconds), 0) != 0;
}

void KalvixerDvrIF::setRewindFeasible() { DOREVO_SetRewindFeasible(); }
int KalvixerDvrIF::isRewindFeasible() { return DOREVO_IsRewindFeasible() ? 1 : 0; }
int KalvixerDvrIF::checkUSBSpeed(int) { return DOREVO_USBSpeedTest(); }
void KalvixerDvrIF::enableRecordingEncryption(int enable) { DOREVO_SetEnableAESDMA(enable); }
void KalvixerDvrIF::setEncryptionType(unsigned char type) { DOREVO_SetEncryptionType(type); }

bool KalvixerDvrIF::getAESKey(const char* path) {
    char text[128];
    std::snprintf(text, sizeof text, "%s", path != nullptr ? path : "");
    return DOREVO_GetAESKey(text) != 0;
}
