// DvrRecordingsManagerIF: the query half of the recordings manager.
#ifndef DVR_DVRRECORDINGSMANAGERIF_H
#define DVR_DVRRECORDINGSMANAGERIF_H

#include "dvr/DvrRecordingInfo.h"
#include "dvr/DvrRecordingStats.h"
#include "porting/media/dorevo.h"

// Lets a caller translate between recording ids and unique names, and read recordings one at a
// time or in sequence, without access to the operations that start, stop or erase them.
class DvrRecordingsManagerIF {
public:
    virtual bool getUniqueNameForRecordingId(int id, char* name) = 0;
    virtual int getRecordingIdForUniqueName(const char* name) const = 0;
    virtual bool recordingQuery(int id, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats) = 0;
    virtual bool recordingQueryNext(int afterId, int& id, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats) = 0;

protected:
    // Protected and not virtual, so a manager cannot be deleted through this interface.
    ~DvrRecordingsManagerIF() {}
};

#endif
