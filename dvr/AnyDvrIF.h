// AnyDvrIF: the DVR module's recording, playback and recordings-folder operations as the
// recordings manager and the drive administrator use them; the receiver's implementation
// forwards to the DOREVO_ functions of the media porting layer.
#ifndef DVR_ANYDVRIF_H
#define DVR_ANYDVRIF_H

#include "porting/media/dorevo.h"
#include "porting/media/dorevo_playback.h"

// Works with two kinds of reference: a descriptor identifies a recording, while a handle stands
// for one that is being recorded or played. The start calls that return a handle supply the
// argument for the later stop, time, speed and position calls. Some calls answer with bool and
// others with int, so look at the signature before testing a result.
class AnyDvrIF {
public:
    virtual ~AnyDvrIF() {}
    // 0 failure, 1 ready, 2 the DVR is disabled.
    virtual int init(const char* recordingsFolder) = 0;
    // 1 when the recording is known and info filled.
    virtual int getRecordingInfo(DOREVO_RecordingDescriptor descriptor, DOREVO_RecordingInfo* info) = 0;
    virtual bool deleteRecording(DOREVO_RecordingDescriptor descriptor) = 0;
    // A search starts here; the returned handle goes to findNextRecording for the following
    // entries and to findClose at the end.
    virtual DOREVO_FindHandle findFirstRecording(DOREVO_RecordingDescriptor* descriptor) = 0;
    virtual bool findNextRecording(DOREVO_FindHandle handle, DOREVO_RecordingDescriptor* descriptor) = 0;
    virtual bool findClose(DOREVO_FindHandle handle) = 0;
    virtual bool performPartitionHousekeep(unsigned char drive, char partition) = 0;
    // Returns the handle by which recordStop and switchTimeslipToLinear later refer to this
    // recording.
    virtual DOREVO_RecordingHandle recordStart(DOREVO_RecordingDescriptor descriptor, ZAZ_DeviceSource source,
                                               const DOREVO_RecordParams* params, DOREVO_RecordCallback callback, void* userData,
                                               unsigned timeslipSize, int flag) = 0;
    virtual bool recordStop(DOREVO_RecordingHandle handle) = 0;
    virtual DOREVO_RecordingHandle playbackStart(int startPosition, DOREVO_RecordingDescriptor descriptor,
                                                 const DOREVO_RecordParams* params, DOREVO_PlaybackCallback callback, void* userData,
                                                 int flag) = 0;
    // Plays through a handle the caller already has, so it reports only success; playbackStart
    // takes a descriptor and returns the handle.
    virtual bool recordingPlaybackStart(DOREVO_RecordingHandle handle, const DOREVO_RecordParams* params, DOREVO_PlaybackCallback callback,
                                        void* userData, int speed, int startPosition, int flag) = 0;
    virtual int playbackGetTime(DOREVO_RecordingHandle handle) = 0;
    virtual int playbackGetPosition(DOREVO_RecordingHandle handle) = 0;
    virtual int playbackSetTime(DOREVO_RecordingHandle handle, int seconds) = 0;
    virtual int playbackSetSpeed(DOREVO_RecordingHandle handle, int speed) = 0;
    virtual int playbackGetSpeed(DOREVO_RecordingHandle handle) = 0;
    virtual int playbackStop(DOREVO_RecordingHandle handle) = 0;
    virtual bool switchTimeslipToLinear(DOREVO_RecordingHandle handle) = 0;
    // Takes the descriptor, not a handle as switchTimeslipToLinear does.
    virtual bool cropLinearRecording(DOREVO_RecordingDescriptor descriptor, int seconds) = 0;
    virtual void setRewindFeasible() = 0;
    virtual int isRewindFeasible() = 0;
    virtual int checkUSBSpeed(int drive) = 0;
    virtual void enableRecordingEncryption(int enable) = 0;
    virtual void setEncryptionType(unsigned char type) = 0;
    // The result tells only success or failure; the key itself is not handed to the caller.
    virtual bool getAESKey(const char* path) = 0;
};

#endif
