// DvrRecordingRef: one slot of the recordings manager's table: the recording's id (0 for a free
// slot), its block in the recordings index, its unique name, the DVR module's handle of its
// running recording or playback, the call-backs that its events go to, its time-shift size, mode
// and the size and duration last read from the DVR module.
#ifndef DVR_DVRRECORDINGREF_H
#define DVR_DVRRECORDINGREF_H

#include "porting/media/dorevo.h"
#include "utilities/TypedArray.h"

#include <cstring>

// (recording id, event, user data, time-shift size, mode): how the manager passes the DVR
// module's record and playback events on.
typedef void (*DvrEventCallback)(int recordingId, int event, void* userData, unsigned timeslipSizeSecs, DOREVO_RecordingsMode mode);

struct DvrRecordingRef {
    enum : unsigned { NAME_SIZE = 84, NAME_MAX = 82 };

    DvrRecordingRef()
        : id(0), infBlock(0), handle(nullptr), recordCallback(nullptr), recordUserData(nullptr), playbackCallback(nullptr),
          playbackUserData(nullptr), timeslipSizeSecs(0), recordingsMode(DOREVO_MODE_NONE), cachedSizeKb(0), cachedDurationSecs(0),
          startTick(0) {
        std::memset(uniqueName, 0, sizeof uniqueName);
        uniqueName[0] = '0';
    }

    void setName(const char* name) {
        std::memset(uniqueName, 0, sizeof uniqueName);
        std::strncpy(uniqueName, name, NAME_MAX);
    }

    int id;
    int infBlock;
    char uniqueName[NAME_SIZE];
    DOREVO_RecordingHandle handle;
    DvrEventCallback recordCallback;
    void* recordUserData;
    DvrEventCallback playbackCallback;
    void* playbackUserData;
    unsigned timeslipSizeSecs;
    DOREVO_RecordingsMode recordingsMode;
    int cachedSizeKb;
    int cachedDurationSecs;
    unsigned startTick;
};

QUOLT_DECLARE_ARRAY(ArrayOfDvrRecordingRef, DvrRecordingRef);

// Sorts the table by unique name, byte-wise ascending.
void sortByUniqueName(ArrayOfDvrRecordingRef& refs);

#endif
