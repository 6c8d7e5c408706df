#include "booking_system/FPDvrQueryHelper.h"

#include "dvr/DvrRecordingsManagerIF.h"

bool FPDvrQueryHelper::getUniqueNameForRecordingId(int recordingId, char* name) { return m_manager.getUniqueNameForRecordingId(recordingId, name); }

int FPDvrQueryHelper::getRecordingIdForUniqueName(const char* uniqueName) { return m_manager.getRecordingIdForUniqueName(uniqueName); }

bool FPDvrQueryHelper::recordingQuery(int recordingId, DvrRecordingInfo& info, DvrRecordingStats& stats) {
    DOREVO_RecordParams params;
    return m_manager.recordingQuery(recordingId, info, params, stats);
}

bool FPDvrQueryHelper::recordingQueryNext(int recordingId, int& nextId, DvrRecordingInfo& info, DvrRecordingStats& stats) {
    DOREVO_RecordParams params;
    return m_manager.recordingQueryNext(recordingId, nextId, info, params, stats);
}
