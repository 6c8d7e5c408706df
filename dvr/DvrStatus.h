// DvrStatus: the event and result codes of the DVR (recording and playback events, refusals of
// a recording start); DvrRecordingType: 0 ordinary, 1 review buffer, 2 and 3 the same pair for
// the booking profile (1 and 3 may be interrupted by a service change on their tuner).
#ifndef DVR_DVRSTATUS_H
#define DVR_DVRSTATUS_H

enum DvrStatus : int {
    DVR_STOP_TIME = 0,
    DVR_NOT_STARTED = 1,
    DVR_RECORDING_STARTED = 2,
    DVR_RECORDING_ENDED = 3,
    DVR_RECORD_EVENT_2 = 4,
    DVR_RECORDING_FAILED = 5,
    DVR_TUNER_FULL = 6,
    DVR_NO_LOCK = 7,
    DVR_NO_SERVICE = 8,
    DVR_NOTHING_TO_RECORD = 10,
    DVR_REFUSED = 11,
    DVR_DISK_FULL = 12,
    DVR_PLAYBACK_STARTED = 13,
    DVR_PLAYBACK_END = 14,
    DVR_PLAYBACK_BEGINNING = 15,
    DVR_PLAYBACK_STOPPED = 16,
    DVR_PLAYBACK_EVENT_4 = 17,
    DVR_PLAYBACK_ERROR = 18,
    DVR_RECORD_FAILURE = 19,
    DVR_INODES_LOW = 22
};

typedef int DvrRecordingType;
enum : int { DVR_RECORDING_ORDINARY = 0, DVR_RECORDING_REVIEW = 1, DVR_RECORDING_BOOKED = 2, DVR_RECORDING_BOOKED_REVIEW = 3 };

#endif
