// DvrInfFileAdmin: the recordings index file "RECS.INF" (a header block, then one 32768-byte block
// per recording: a 16384-byte main record and a 16384-byte area of the UI's associated data, each
// ending in a big-endian MPEG-2 CRC-32) and the backups beside it ("<name>B.INF" the main record,
// "<name>B.ADF" the associated data area of an ordinary recording), from which the index is
// rebuilt at every start-up of the drive, one backup per step, and then read back one block per
// step.
//
// Power cuts: a backup is written under a temporary name ("<backup>.NEW"), flushed to the disk and
// renamed over the old one, so that each backup is either the old or the new one whole; the
// index itself is rebuilt from them, taking only backups whose CRC holds; a damaged block of the
// index is freed without touching the backups. Associated data is answered only when its area's
// CRC holds.
#ifndef DVR_DVRINFFILEADMIN_H
#define DVR_DVRINFFILEADMIN_H

#include "dvr/AnyDvrInfFileAdmin.h"
#include "porting/system/zaz_filesystem.h"

#include <string>
#include <vector>

class DvrInfFileAdmin : public AnyDvrInfFileAdmin {
public:
    enum : unsigned {
        BLOCK_SIZE = 32768,
        RECORD_SIZE = 16384,
        CRC_OFFSET = 16380,
        DETAIL_SIZE = 43,
        NAME_FIELD = 30,
        NAMES_OFFSET = 43,
        ADDITIONAL_OFFSET = 5163,
        SPARE_OFFSET = 5411,
        STREAMS_OFFSET = 8192,
        STREAM_SLOT = 128,
        STREAM_SLOTS = 63,
        ASSOCIATED_MAX = 16377
    };

    DvrInfFileAdmin();
    ~DvrInfFileAdmin() override;

    int buildRecordingIndex(int drive, ArrayOfDvrRecordingRef& refs, bool restart, bool assignIds) override;
    bool closeInfForDrive(int drive) override;
    bool fetchUIAssociatedData(int drive, int block, int maxLength, unsigned char* buffer, unsigned& storedLength) override;
    int getNextRecordingId() override;
    bool getRecordingInfEntry(int drive, int block, DvrRecordingInfo& info, DOREVO_RecordParams& params, char* uniqueName) override;
    bool updateRecordingInfEntry(int drive, int block, DvrRecordingInfo& info, char* uniqueName) override;
    bool initInfForDrive(int drive, const char* path) override;
    int newRecording(int drive, const DvrRecordingInfo* info, const char* uniqueName, int& recordingId) override;
    bool readRecordingsIndexArray(int drive, ArrayOfDvrRecordingRef& refs, bool assignIds) override;
    bool removeRecording(int drive, int block) override;
    bool storeUIAssociatedData(int drive, int block, const char* uniqueName, const unsigned char* data, unsigned length) override;
    void resetMainINFFileCreationCompleted() override { m_mainInfRebuilt = false; }
    bool getCurrentRecordingId(int& id) override {
        id = m_recordingIdCounter;
        return true;
    }

    // The main record (parts 1 to 5 and the CRC) of a recording; out holds RECORD_SIZE bytes.
    static void encodeMainRecord(const DvrRecordingInfo& info, const char* uniqueName, unsigned char* out);
    // Reads a main record: false when it is not an entry in use or its CRC fails (crcFailed set).
    static bool decodeMainRecord(const unsigned char* record, DvrRecordingInfo& info, DOREVO_RecordParams& params, char* uniqueName,
                                 bool& crcFailed);
    // An associated data area; out holds RECORD_SIZE bytes. At most ASSOCIATED_MAX bytes are kept.
    static void encodeAssociatedArea(const unsigned char* data, unsigned length, unsigned char* out);
    // "<drive>,a:/<DVR>/RECSINFO/<name>B.<extension>".
    static std::string backupPath(int drive, const char* uniqueName, const char* extension);

private:
    enum ReadResult { ENTRY, NOT_ENTRY, END_OF_FILE, READ_FAILED };

    bool openIndex();
    bool createIndexFile();
    bool readAt(uint64_t offset, unsigned char* buffer, uint32_t size, uint32_t& count);
    bool writeAt(uint64_t offset, const unsigned char* data, uint32_t size);
    ReadResult readBlock(int drive, int block, DvrRecordingInfo& info, DOREVO_RecordParams& params, char* uniqueName);
    int findSpareRecordingBlock();
    void validateInf(int drive);
    bool recreateMainInfFile(int drive, bool restart);
    bool freeBlock(int block);
    static bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, ZAZ_FsError& openError);

    std::string m_infPath;
    ZAZ_FsHandle m_infHandle;
    int m_recordingIdCounter;
    bool m_mainInfRebuilt;
    // Progress of the stepwise build.
    int m_nextBlockToRead;
    bool m_endOfFile;
    ZAZ_FsFindHandle m_listing;
    bool m_listingOpen;
    int m_nextBlockToFill;
};

// Writes a whole file under a temporary name, flushes it and renames it over path.
bool writeFileReplacing(const std::string& path, const unsigned char* data, uint32_t size);

#endif
