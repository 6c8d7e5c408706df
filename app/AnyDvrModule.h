// AnyDvrModule: the DVR interface's calls the DVR helper makes (the control API's
// IVRADvrInterface in the running receiver, DvrModuleOverInterface; a test's own elsewhere):
// the module status (0 ready, 1 starting up, 2 failed or no recording drive, 3 not formatted,
// 4 must be formatted, 5 a second validation), the format marker, formatting, the recordings and
// their statistics, the free space of drive 0 and the playback position.
#ifndef APP_ANYDVRMODULE_H
#define APP_ANYDVRMODULE_H

#include "dvr/DvrRecordingInfo.h"
#include "dvr/DvrRecordingStats.h"
#include "utilities/DateTime.h"

class AnyDvrModule {
public:
    enum : int { STATUS_READY = 0, STATUS_STARTING = 1, STATUS_FAILED = 2, STATUS_NOT_FORMATTED = 3, STATUS_MUST_FORMAT = 4, STATUS_VALIDATING = 5 };
    virtual ~AnyDvrModule() {}
    virtual int getDvrModuleStatus() = 0;
    // Whether the format marker file is on the recording drive.
    virtual bool formatMarkerPresent() = 0;
    virtual bool isDvrDiskFormatted(unsigned drive) = 0;
    virtual bool formatDvrDisk(unsigned drive) = 0;
    // The walk over the recordings: an id, or -1 at the end.
    virtual int queryFirstRecording(DvrRecordingInfo& info, DvrRecordingStats& stats) = 0;
    virtual int queryNextRecording(DvrRecordingInfo& info, DvrRecordingStats& stats) = 0;
    virtual bool queryRecordingId(int recordingId, DvrRecordingInfo& info, DvrRecordingStats& stats) = 0;
    virtual bool eraseRecording(int recordingId) = 0;
    // Drive 0's recording partition free space, and the second (streaming) partition's size and
    // free space, in kB.
    virtual bool getFreeKb(unsigned& freeKb) = 0;
    virtual bool getStreamingDiskSpace(unsigned& sizeKb, unsigned& freeKb) = 0;
    virtual bool queryPlaybackPosition(int& seconds) = 0;
    virtual bool setPlaybackPosition(int seconds) = 0;
    virtual bool changeRecordingEndTime(int recordingId, DateTime end) = 0;
};

#endif
