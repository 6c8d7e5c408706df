// AnyDvrInfFileAdmin: the recordings index file "RECS.INF" of the recording drive and its
// per-recording backups, as the recordings manager uses them. The drive number selects the
// backup paths. The caller serialises the calls.
#ifndef DVR_ANYDVRINFFILEADMIN_H
#define DVR_ANYDVRINFFILEADMIN_H

#include "dvr/DvrRecordingInfo.h"
#include "dvr/DvrRecordingRef.h"

class AnyDvrInfFileAdmin {
public:
    // One step of the index build: 0 failure, 1 call again, 2 finished (refs sorted by name).
    virtual int buildRecordingIndex(int drive, ArrayOfDvrRecordingRef& refs, bool restart, bool assignIds) = 0;
    virtual bool closeInfForDrive(int drive) = 0;
    virtual bool fetchUIAssociatedData(int drive, int block, int maxLength, unsigned char* buffer, unsigned& storedLength) = 0;
    virtual int getNextRecordingId() = 0;
    // uniqueName receives the stored name (83 bytes).
    virtual bool getRecordingInfEntry(int drive, int block, DvrRecordingInfo& info, DOREVO_RecordParams& params, char* uniqueName) = 0;
    virtual bool updateRecordingInfEntry(int drive, int block, DvrRecordingInfo& info, char* uniqueName) = 0;
    virtual bool initInfForDrive(int drive, const char* path) = 0;
    // The block of the new entry, or 0.
    virtual int newRecording(int drive, const DvrRecordingInfo* info, const char* uniqueName, int& recordingId) = 0;
    virtual bool readRecordingsIndexArray(int drive, ArrayOfDvrRecordingRef& refs, bool assignIds) = 0;
    virtual bool removeRecording(int drive, int block) = 0;
    virtual bool storeUIAssociatedData(int drive, int block, const char* uniqueName, const unsigned char* data, unsigned length) = 0;
    virtual void resetMainINFFileCreationCompleted() = 0;
    virtual bool getCurrentRecordingId(int& id) = 0;
    virtual ~AnyDvrInfFileAdmin() {}
};

#endif
