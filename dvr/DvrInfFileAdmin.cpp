/*
 * Keeps the recordings index, a file of equal blocks: block 0 is a header, and each later block
 * can hold one recording, its main record followed by its associated data. Both parts also go to
 * backup files, written before the index, from which recreateMainInfFile can rebuild it; timeshift
 * recordings get no backup of the main record. buildRecordingIndex runs this rebuild and then
 * reads the blocks, one small step per call. Access to the index goes through m_infHandle, which
 * openIndex opens on demand.
 */
#include "dvr/DvrInfFileAdmin.h"

#include "dvr/DvrDriveConfiguration.h"
#include "dvr/DvrStreamTypes.h"
#include "profile/ProfileAccessors.h"
#include "utilities/QuoltCrc.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// DVR stream type to the code the file stores.
const unsigned char kCodeOfType[20] = {0, 1, 2, 3, 4, 5, 6, 15, 7, 8, 9, 11, 14, 16, 12, 13, 10, 17, 18, 19};

// The table holds each code from 0 to 19 once, so typeOfCode can reverse it: type 7 is stored as
// 15, and 15 reads back as 7. A type of 20 or more is stored as 0, and an unknown code reads as
// type 0.
unsigned codeOfType(DOREVO_StreamType type) { return type < 20 ? kCodeOfType[type] : 0; }

DOREVO_StreamType typeOfCode(unsigned code) {
    for (unsigned type = 0; type < 20; ++type) {
        if (kCodeOfType[type] == code) return type;
    }
    return 0;
}

// Most significant byte first, whatever the processor's own order: 300 becomes 0x01, 0x2C. Higher
// bits than the lower sixteen are lost.
void put16(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}
void put32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}
unsigned get16(const unsigned char* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }
uint32_t get32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

uint32_t crcOf(const unsigned char* bytes, unsigned n) {
    return static_cast<uint32_t>(Quolt_CalculateCrcValue(0xFFFFFFFFul, bytes, n));
}

// A text that fills the field gets no terminator. Shorter ones end because the caller has zeroed
// the record, and getText adds a terminator when reading.
void putText(unsigned char* field, unsigned limit, const char* text) {
    size_t n = strnlen(text, limit);
    std::memcpy(field, text, n);
}

void getText(char* out, unsigned limit, const unsigned char* field, unsigned fieldSize) {
    // One byte more than the longest field read, the description with 2048 bytes, so that a
    // completely filled field can still be terminated.
    char buffer[2049];
    std::memcpy(buffer, field, fieldSize);
    buffer[fieldSize] = '\0';
    DvrRecordingInfo::copyText(out, limit, buffer);
}

bool deleteDoneOrAbsent(const std::string& path) {
    ZAZ_FsError result = ZAZ_FsDeleteFile(path.c_str());
    return result == ZAZ_FS_OK || result == ZAZ_FS_NOT_FOUND;
}

}  // namespace

// The old file stays whole until the rename, so an interruption leaves either the old or the new
// content under the path. "XB.INF" is first written as "XB.INF.NEW"; such a leftover fits none of
// the patterns in DvrDiskAdmin::validateRecordings and is deleted there.
bool writeFileReplacing(const std::string& path, const unsigned char* data, uint32_t size) {
    std::string temporary = path + ".NEW";
    ZAZ_FsHandle handle = nullptr;
    if (ZAZ_FsOpenFile(temporary.c_str(), ZAZ_FS_OPEN_TRUNCATE, &handle) != ZAZ_FS_OK) return false;
    uint32_t count = 0;
    bool ok = ZAZ_FsWrite(handle, data, size, &count) == ZAZ_FS_OK && count == size;
    // The call stands before "&& ok" so that the flush, and the close below, run even after a
    // failed write; otherwise the handle would stay open.
    ok = ZAZ_FsFlush(handle) == ZAZ_FS_OK && ok;
    ok = ZAZ_FsCloseFile(handle) == ZAZ_FS_OK && ok;
    if (ok) ok = ZAZ_RenameFile(temporary.c_str(), path.c_str()) == ZAZ_FS_OK;
    if (!ok) ZAZ_FsDeleteFile(temporary.c_str());
    return ok;
}

DvrInfFileAdmin::DvrInfFileAdmin()
    : m_infHandle(nullptr), m_recordingIdCounter(1), m_mainInfRebuilt(false), m_nextBlockToRead(1), m_endOfFile(false),
      m_listing(nullptr), m_listingOpen(false), m_nextBlockToFill(1) {
    Quolt_BuildCrcTable();
}

DvrInfFileAdmin::~DvrInfFileAdmin() {
    if (m_listingOpen) ZAZ_FsFindClose(m_listing);
    if (m_infHandle != nullptr) ZAZ_FsCloseFile(m_infHandle);
}

// Drive 0, the folder "DVR" and the name "REC1" give "0,a:/DVR/RECSINFO/REC1B.INF". The B keeps
// backups apart from RECS.INF, whose configured place is the same folder: the rebuild lists
// "*B.INF" and so does not pick up the index itself.
std::string DvrInfFileAdmin::backupPath(int drive, const char* uniqueName, const char* extension) {
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    char path[ZAZ_FS_PATH_SIZE];
    std::snprintf(path, sizeof path, "%d,%s:/%s/%s/%sB.%s", drive, config.firstPartitionText.charArray(), config.dvrFolderName.charArray(),
                  config.recsInfoFolderName.charArray(), uniqueName, extension);
    return path;
}

// The output must have room for RECORD_SIZE bytes. It is zeroed first, so that bytes not set here,
// such as 9 and 10, are 0. The CRC covers everything in front of it and therefore has to be
// computed last.
void DvrInfFileAdmin::encodeMainRecord(const DvrRecordingInfo& info, const char* uniqueName, unsigned char* out) {
    std::memset(out, 0, RECORD_SIZE);
    out[0] = 0x52;
    out[1] = 1;
    put16(out + 2, info.creationTime.year());
    out[4] = static_cast<unsigned char>(info.creationTime.month());
    out[5] = static_cast<unsigned char>(info.creationTime.day());
    out[6] = static_cast<unsigned char>(info.creationTime.hour());
    out[7] = static_cast<unsigned char>(info.creationTime.minutes());
    out[8] = static_cast<unsigned char>(info.creationTime.seconds());
    out[11] = info.isTimeshift ? 1 : 0;
    out[12] = static_cast<unsigned char>(info.streamCount);
    putText(out + 13, NAME_FIELD, uniqueName);

    putText(out + NAMES_OFFSET, DvrRecordingInfo::SERVICE_NAME_MAX, info.serviceName);
    putText(out + NAMES_OFFSET + 1024, DvrRecordingInfo::EVENT_NAME_MAX, info.eventName);
    putText(out + NAMES_OFFSET + 2048, DvrRecordingInfo::DESCRIPTION_MAX, info.description);
    putText(out + NAMES_OFFSET + 4096, DvrRecordingInfo::PROVIDER_NAME_MAX, info.providerName);

    unsigned char* additional = out + ADDITIONAL_OFFSET;
    put32(additional, static_cast<uint32_t>(info.startMjd));
    put32(additional + 4, static_cast<uint32_t>(info.startSeconds));
    put32(additional + 8, static_cast<uint32_t>(info.durationSeconds));
    put32(additional + 12, static_cast<uint32_t>(info.serviceHandle));
    // The guidance kind is stored least significant byte first, unlike the other numbers;
    // decodeMainRecord puts it together in the same order.
    uint32_t mode = info.guidance.kind();
    for (unsigned i = 0; i < 4; ++i) additional[16 + i] = static_cast<unsigned char>(mode >> (8 * i));
    putText(additional + 20, 225, info.guidance.text());

    int count = info.streamCount < static_cast<int>(DvrRecordingInfo::MAX_STREAMS) ? info.streamCount : DvrRecordingInfo::MAX_STREAMS;
    for (int i = 0; i < count; ++i) {
        const DvrStream& s = info.streams[i];
        unsigned char* slot = out + STREAMS_OFFSET + i * STREAM_SLOT;
        slot[0] = static_cast<unsigned char>(codeOfType(s.type));
        put16(slot + 1, static_cast<unsigned>(s.pid));
        if (slot[0] != 4) continue;
        // Teletext and DVB subtitles use the bytes from 3 on differently; the kind in byte 12
        // tells the decoder which reading applies.
        if (s.subtitleKind == DvrStream::TELETEXT_SUBTITLES) {
            slot[3] = static_cast<unsigned char>(s.page());
            slot[4] = static_cast<unsigned char>(s.magazine());
        } else {
            put16(slot + 3, s.compositionPage());
            put16(slot + 5, s.ancillaryPage());
        }
        slot[7] = (s.contentType == 1 || s.contentType == 2) ? static_cast<unsigned char>(s.contentType) : 0;
        // Ratios 0 to 4 are stored as 1 to 5, which leaves 0 for a value out of range. A ratio of
        // 3 is stored as 4 and reads back as 3; stored 0 and 1 both read back as 0.
        slot[8] = (s.displayRatio >= 0 && s.displayRatio <= 4) ? static_cast<unsigned char>(s.displayRatio + 1) : 0;
        std::memcpy(slot + 9, s.language, 3);
        slot[12] = static_cast<unsigned char>(s.subtitleKind);
    }
    put32(out + CRC_OFFSET, crcOf(out, CRC_OFFSET));
}

// Fills info, params and the name before the CRC is checked, so they count only when the result is
// true. False with crcFailed unset means that the record is no entry, with it set that it is
// damaged. The name may be null; otherwise it needs NAME_FIELD + 1 bytes.
bool DvrInfFileAdmin::decodeMainRecord(const unsigned char* record, DvrRecordingInfo& info, DOREVO_RecordParams& params, char* uniqueName,
                                       bool& crcFailed) {
    crcFailed = false;
    if (record[0] != 0x52 || record[1] != 1) return false;
    info.clear();
    info.serviceHandle = 0;
    info.creationTime = DateTime(get16(record + 2), record[4], record[5], record[6], record[7], record[8]);
    int shortHandle = static_cast<int16_t>(get16(record + 9));
    info.isTimeshift = record[11] != 0;
    info.streamCount = record[12];
    if (uniqueName != nullptr) {
        std::memcpy(uniqueName, record + 13, NAME_FIELD);
        uniqueName[NAME_FIELD] = '\0';
    }
    getText(info.serviceName, DvrRecordingInfo::SERVICE_NAME_MAX, record + NAMES_OFFSET, 1024);
    getText(info.eventName, DvrRecordingInfo::EVENT_NAME_MAX, record + NAMES_OFFSET + 1024, 1024);
    getText(info.description, DvrRecordingInfo::DESCRIPTION_MAX, record + NAMES_OFFSET + 2048, 2048);
    getText(info.providerName, DvrRecordingInfo::PROVIDER_NAME_MAX, record + NAMES_OFFSET + 4096, 1024);

    const unsigned char* additional = record + ADDITIONAL_OFFSET;
    info.startMjd = static_cast<int>(get32(additional));
    info.startSeconds = static_cast<int>(get32(additional + 4));
    info.durationSeconds = static_cast<int>(get32(additional + 8));
    // A positive 16-bit handle in bytes 9 and 10 wins. encodeMainRecord leaves these bytes 0, so
    // its records take the 32-bit handle.
    info.serviceHandle = shortHandle > 0 ? shortHandle : static_cast<int>(get32(additional + 12));
    uint32_t mode = 0;
    for (unsigned i = 0; i < 4; ++i) mode |= static_cast<uint32_t>(additional[16 + i]) << (8 * i);
    char guidanceText[226];
    std::memcpy(guidanceText, additional + 20, 225);
    guidanceText[225] = '\0';
    if (mode == Guidance::KIND_GUIDANCE) info.guidance.set(UString(guidanceText), 0, 0);
    if (mode == Guidance::KIND_UNMARKED) info.guidance.set(UString(guidanceText), 1, 0);

    // The count byte can say up to 255, so it is capped before it bounds the loop over the stream
    // arrays.
    if (info.streamCount > static_cast<int>(DvrRecordingInfo::MAX_STREAMS)) info.streamCount = DvrRecordingInfo::MAX_STREAMS;
    std::memset(&params, 0, sizeof params);
    params.count = static_cast<uint32_t>(info.streamCount);
    for (int i = 0; i < info.streamCount; ++i) {
        const unsigned char* slot = record + STREAMS_OFFSET + i * STREAM_SLOT;
        DvrStream s;
        s.type = typeOfCode(slot[0]);
        s.pid = static_cast<int>(get16(slot + 1));
        if (s.type == DvrStreamTypes::SUBTITLES) {
            s.subtitleKind = slot[12];
            if (s.subtitleKind == DvrStream::TELETEXT_SUBTITLES) {
                s.setTeletextPage(slot[4], slot[3]);
            } else {
                s.setDvbPages(get16(slot + 3), get16(slot + 5));
            }
            s.contentType = slot[7] == 2 ? 2 : 1;
            s.displayRatio = (slot[8] >= 2 && slot[8] <= 5) ? slot[8] - 1 : 0;
            std::memcpy(s.language, slot + 9, 3);
            s.language[3] = '\0';
        }
        info.streams[i] = s;
        params.entries[i].streamType = s.type;
        params.entries[i].pid = static_cast<uint32_t>(s.pid);
    }
    // The content kind is not stored in the record but worked out from the streams just decoded.
    info.contentKind = info.computeContentKind();
    if (get32(record + CRC_OFFSET) != crcOf(record, CRC_OFFSET)) {
        crcFailed = true;
        return false;
    }
    return true;
}

// Data beyond ASSOCIATED_MAX is cut off, and null data gives a valid area of length 0. The CRC
// covers the zeroed rest as well.
void DvrInfFileAdmin::encodeAssociatedArea(const unsigned char* data, unsigned length, unsigned char* out) {
    std::memset(out, 0, RECORD_SIZE);
    if (length > ASSOCIATED_MAX) length = ASSOCIATED_MAX;
    if (data == nullptr) length = 0;
    out[0] = 0x41;
    put16(out + 1, length);
    if (length > 0) std::memcpy(out + 3, data, length);
    put32(out + CRC_OFFSET, crcOf(out, CRC_OFFSET));
}

// A missing index file is a failure here; making one is left to createIndexFile. The path must
// have been set by initInfForDrive.
bool DvrInfFileAdmin::openIndex() {
    if (m_infHandle != nullptr) return true;
    if (m_infPath.empty()) return false;
    ZAZ_FsStatBuffer stat;
    if (ZAZ_FsStatFile(m_infPath.c_str(), &stat) != ZAZ_FS_OK) return false;
    return ZAZ_FsOpenFile(m_infPath.c_str(), ZAZ_FS_OPEN_READ_WRITE, &m_infHandle) == ZAZ_FS_OK;
}

bool DvrInfFileAdmin::createIndexFile() {
    if (m_infHandle != nullptr) {
        ZAZ_FsCloseFile(m_infHandle);
        m_infHandle = nullptr;
    }
    ZAZ_FsDeleteFile(m_infPath.c_str());
    if (ZAZ_FsOpenFile(m_infPath.c_str(), ZAZ_FS_OPEN_TRUNCATE, &m_infHandle) != ZAZ_FS_OK) {
        m_infHandle = nullptr;
        return false;
    }
    // The header takes a whole block, so entries start at block 1, and 0 can mean "no block" in
    // return values. Its last four bytes hold the CRC of the rest.
    std::vector<unsigned char> header(BLOCK_SIZE, 0);
    header[0] = 0x48;
    header[1] = 0x7E;
    header[2] = 0x3D;
    header[3] = 1;
    put32(header.data() + BLOCK_SIZE - 4, crcOf(header.data(), BLOCK_SIZE - 4));
    if (writeAt(0, header.data(), BLOCK_SIZE) && ZAZ_FsFlush(m_infHandle) == ZAZ_FS_OK) return true;
    // A half-made index is deleted again, so that the next initInfForDrive finds no file and
    // creates it anew.
    ZAZ_FsCloseFile(m_infHandle);
    m_infHandle = nullptr;
    ZAZ_FsDeleteFile(m_infPath.c_str());
    return false;
}

// Meeting the end of the file is a success with a smaller count, so callers must compare the count
// with what they need. The offset is passed in two 32-bit halves: block 131072 starts at 131072 *
// 32768 bytes, exactly 4 GB, and is the first to need the upper half.
bool DvrInfFileAdmin::readAt(uint64_t offset, unsigned char* buffer, uint32_t size, uint32_t& count) {
    count = 0;
    if (!openIndex()) return false;
    if (ZAZ_FsSeek(m_infHandle, static_cast<uint32_t>(offset >> 32), static_cast<uint32_t>(offset), ZAZ_FS_SEEK_START) != ZAZ_FS_OK) {
        return false;
    }
    ZAZ_FsError result = ZAZ_FsRead(m_infHandle, buffer, size, &count);
    return result == ZAZ_FS_OK || result == ZAZ_FS_END_OF_FILE;
}

bool DvrInfFileAdmin::writeAt(uint64_t offset, const unsigned char* data, uint32_t size) {
    if (!openIndex()) return false;
    if (ZAZ_FsSeek(m_infHandle, static_cast<uint32_t>(offset >> 32), static_cast<uint32_t>(offset), ZAZ_FS_SEEK_START) != ZAZ_FS_OK) {
        return false;
    }
    uint32_t count = 0;
    return ZAZ_FsWrite(m_infHandle, data, size, &count) == ZAZ_FS_OK && count == size;
}

// Fewer than DETAIL_SIZE bytes count as the end of the file, a longer but incomplete record as
// damaged. After NOT_ENTRY a scan goes on with the next block; END_OF_FILE and READ_FAILED end it.
DvrInfFileAdmin::ReadResult DvrInfFileAdmin::readBlock(int drive, int block, DvrRecordingInfo& info, DOREVO_RecordParams& params,
                                                       char* uniqueName) {
    std::vector<unsigned char> record(RECORD_SIZE);
    uint32_t count = 0;
    if (!readAt(static_cast<uint64_t>(block) * BLOCK_SIZE, record.data(), RECORD_SIZE, count)) return READ_FAILED;
    if (count < DETAIL_SIZE) return END_OF_FILE;
    if (record[0] != 0x52 || record[1] != 1) return NOT_ENTRY;
    bool crcFailed = count < RECORD_SIZE;
    if (!crcFailed && decodeMainRecord(record.data(), info, params, uniqueName, crcFailed)) return ENTRY;
    // A damaged block (a cut while it was written) is freed; the recording's backups stay, since
    // they are replaced whole, and the next rebuild restores the entry from them.
    if (crcFailed) freeBlock(block);
    return NOT_ENTRY;
}

// Only the two marker bytes change. findSpareRecordingBlock and readBlock go by them, so the block
// counts as free although the old contents remain until it is reused.
bool DvrInfFileAdmin::freeBlock(int block) {
    const unsigned char freeMark[2] = {0x52, 0x00};
    return writeAt(static_cast<uint64_t>(block) * BLOCK_SIZE, freeMark, 2) && ZAZ_FsFlush(m_infHandle) == ZAZ_FS_OK;
}

// Returns 0 when reading fails. With blocks 1 and 3 in use and 2 freed the result is 2; with all
// three in use it is 4, at the end of the file.
int DvrInfFileAdmin::findSpareRecordingBlock() {
    for (int n = 1;; ++n) {
        unsigned char head[2];
        uint32_t count = 0;
        if (!readAt(static_cast<uint64_t>(n) * BLOCK_SIZE, head, 2, count)) return 0;
        // At the end of the file (even after a torn last block) the new block still starts at
        // n * 32768, so that every block stays aligned.
        if (count < 2 || head[1] == 0) return n;
    }
}

bool DvrInfFileAdmin::initInfForDrive(int drive, const char* path) {
    closeInfForDrive(drive);
    // closeInfForDrive can refuse the drive or fail to close, so a handle that is still open is
    // closed here before the path changes.
    if (m_infHandle != nullptr) {
        ZAZ_FsCloseFile(m_infHandle);
        m_infHandle = nullptr;
    }
    m_infPath = path != nullptr ? path : "";
    if (m_infPath.empty()) return false;
    ZAZ_FsStatBuffer stat;
    if (ZAZ_FsStatFile(m_infPath.c_str(), &stat) != ZAZ_FS_OK) return createIndexFile();
    if (!openIndex()) return false;
    validateInf(drive);
    return m_infHandle != nullptr;
}

// Removes the timeshift entries found in the index. Reading through readBlock also frees damaged
// blocks on the way.
void DvrInfFileAdmin::validateInf(int drive) {
    for (int block = 1;; ++block) {
        DvrRecordingInfo info;
        DOREVO_RecordParams params;
        ReadResult result = readBlock(drive, block, info, params, nullptr);
        if (result == END_OF_FILE || result == READ_FAILED) return;
        if (result == ENTRY && info.isTimeshift) removeRecording(drive, block);
    }
}

bool DvrInfFileAdmin::closeInfForDrive(int drive) {
    if (Profile_IsExternalHarddiskEnabled() != 1 && drive != DvrDriveConfiguration::getInstance().driveNumber) return false;
    if (m_infHandle == nullptr) return true;
    if (ZAZ_FsCloseFile(m_infHandle) != ZAZ_FS_OK) return false;
    m_infHandle = nullptr;
    return true;
}

// The counter starts at 1 and is raised before use, so the first id is 2. A wrap to 0 is moved on
// to 1, because newRecording reports 0 for no recording.
int DvrInfFileAdmin::getNextRecordingId() {
    ++m_recordingIdCounter;
    if (m_recordingIdCounter == 0) m_recordingIdCounter = 1;
    return m_recordingIdCounter;
}

// Returns the block number, or 0 with a recordingId of 0 on failure. The backup is written before
// the index, so an interruption between the two leaves a recording that the next rebuild restores.
// A timeshift recording has no such backup and does not come back.
int DvrInfFileAdmin::newRecording(int drive, const DvrRecordingInfo* info, const char* uniqueName, int& recordingId) {
    recordingId = 0;
    if (info == nullptr || uniqueName == nullptr) return 0;
    std::vector<unsigned char> block(BLOCK_SIZE);
    encodeMainRecord(*info, uniqueName, block.data());
    encodeAssociatedArea(nullptr, 0, block.data() + RECORD_SIZE);
    if (!info->isTimeshift && !writeFileReplacing(backupPath(drive, uniqueName, "INF"), block.data(), RECORD_SIZE)) return 0;
    if (!openIndex()) return 0;
    int n = findSpareRecordingBlock();
    if (n == 0) return 0;
    if (!writeAt(static_cast<uint64_t>(n) * BLOCK_SIZE, block.data(), BLOCK_SIZE) || ZAZ_FsFlush(m_infHandle) != ZAZ_FS_OK) return 0;
    recordingId = getNextRecordingId();
    return n;
}

// Writes the main record only; the associated data behind it in the block is kept. A recording
// turned into a timeshift loses its INF backup, so that a rebuild does not bring it back.
bool DvrInfFileAdmin::updateRecordingInfEntry(int drive, int block, DvrRecordingInfo& info, char* uniqueName) {
    if (block < 1 || uniqueName == nullptr) return false;
    std::vector<unsigned char> record(RECORD_SIZE);
    encodeMainRecord(info, uniqueName, record.data());
    // The new backup replaces the old one in one rename: a cut leaves either of them whole.
    if (info.isTimeshift) {
        if (!deleteDoneOrAbsent(backupPath(drive, uniqueName, "INF"))) return false;
    } else if (!writeFileReplacing(backupPath(drive, uniqueName, "INF"), record.data(), RECORD_SIZE)) {
        return false;
    }
    return writeAt(static_cast<uint64_t>(block) * BLOCK_SIZE, record.data(), RECORD_SIZE) && ZAZ_FsFlush(m_infHandle) == ZAZ_FS_OK;
}

// The name comes from the block itself. The INF backup goes first, and if it cannot be deleted the
// entry stays, since a rebuild would bring the recording back. The ADF result is not checked,
// because the rebuild starts from INF files.
bool DvrInfFileAdmin::removeRecording(int drive, int block) {
    if (block < 1) return false;
    unsigned char detail[DETAIL_SIZE];
    uint32_t count = 0;
    if (!readAt(static_cast<uint64_t>(block) * BLOCK_SIZE, detail, DETAIL_SIZE, count) || count < DETAIL_SIZE) return false;
    if (detail[0] != 0x52 || detail[1] != 1) return false;
    char name[NAME_FIELD + 1];
    std::memcpy(name, detail + 13, NAME_FIELD);
    name[NAME_FIELD] = '\0';
    if (!deleteDoneOrAbsent(backupPath(drive, name, "INF"))) return false;
    ZAZ_FsDeleteFile(backupPath(drive, name, "ADF").c_str());
    return freeBlock(block);
}

bool DvrInfFileAdmin::getRecordingInfEntry(int drive, int block, DvrRecordingInfo& info, DOREVO_RecordParams& params, char* uniqueName) {
    if (block < 1) return false;
    // readBlock writes NAME_FIELD + 1 bytes, so the name goes through a local buffer of that size.
    // The caller's buffer, if not null, must hold NAME_MAX + 1 bytes.
    char name[NAME_FIELD + 1];
    if (readBlock(drive, block, info, params, name) != ENTRY) return false;
    if (uniqueName != nullptr) std::snprintf(uniqueName, DvrRecordingRef::NAME_MAX + 1, "%s", name);
    return true;
}

bool DvrInfFileAdmin::storeUIAssociatedData(int drive, int block, const char* uniqueName, const unsigned char* data, unsigned length) {
    if (block < 1 || uniqueName == nullptr) return false;
    std::vector<unsigned char> area(RECORD_SIZE);
    encodeAssociatedArea(data, length, area.data());
    if (!writeFileReplacing(backupPath(drive, uniqueName, "ADF"), area.data(), RECORD_SIZE)) return false;
    // The area starts RECORD_SIZE behind the block's start, so the main record and its CRC are not
    // touched.
    return writeAt(static_cast<uint64_t>(block) * BLOCK_SIZE + RECORD_SIZE, area.data(), RECORD_SIZE) && ZAZ_FsFlush(m_infHandle) == ZAZ_FS_OK;
}

// The stored length is reported in full even when less is copied: with 500 bytes stored and a
// maxLength of 200, 200 are copied and 500 reported. A null buffer or a negative maxLength copies
// nothing but still gives the length.
bool DvrInfFileAdmin::fetchUIAssociatedData(int, int block, int maxLength, unsigned char* buffer, unsigned& storedLength) {
    if (block < 1) return false;
    std::vector<unsigned char> area(RECORD_SIZE);
    uint32_t count = 0;
    if (!readAt(static_cast<uint64_t>(block) * BLOCK_SIZE + RECORD_SIZE, area.data(), RECORD_SIZE, count) || count < RECORD_SIZE) return false;
    if (area[0] != 0x41) return false;
    // A torn area (its CRC fails) is not handed out.
    if (get32(area.data() + CRC_OFFSET) != crcOf(area.data(), CRC_OFFSET)) return false;
    storedLength = get16(area.data() + 1);
    if (storedLength > ASSOCIATED_MAX) return false;
    unsigned n = storedLength;
    if (maxLength < 0) n = 0;
    if (static_cast<unsigned>(maxLength) < n) n = static_cast<unsigned>(maxLength);
    if (n > 0 && buffer != nullptr) std::memcpy(buffer, area.data() + 3, n);
    return true;
}

bool DvrInfFileAdmin::readRecordingsIndexArray(int drive, ArrayOfDvrRecordingRef& refs, bool assignIds) {
    for (int block = 1;; ++block) {
        DvrRecordingInfo info;
        DOREVO_RecordParams params;
        char name[NAME_FIELD + 1];
        ReadResult result = readBlock(drive, block, info, params, name);
        if (result == END_OF_FILE) return true;
        if (result == READ_FAILED) return false;
        if (result != ENTRY) continue;
        DvrRecordingRef ref;
        ref.infBlock = block;
        ref.setName(name);
        ref.id = assignIds ? getNextRecordingId() : 0;
        refs.push_back(ref);
    }
}

// Returns 1 to be called again, 2 when the references are complete and sorted, and 0 after a read
// failure. With three good backups, calls 1 to 3 restore one each, call 4 finds no more, calls 5
// to 7 read blocks 1 to 3, and call 8 meets the end. Restart belongs on the first call only, since
// it clears the references and begins again.
int DvrInfFileAdmin::buildRecordingIndex(int drive, ArrayOfDvrRecordingRef& refs, bool restart, bool assignIds) {
    if (restart) {
        m_endOfFile = false;
        m_nextBlockToRead = 1;
        refs.clear();
    }
    if (!m_mainInfRebuilt) {
        m_mainInfRebuilt = recreateMainInfFile(drive, restart);
        return 1;
    }
    DvrRecordingInfo info;
    DOREVO_RecordParams params;
    char name[NAME_FIELD + 1];
    ReadResult result = readBlock(drive, m_nextBlockToRead, info, params, name);
    if (result == READ_FAILED) return 0;
    if (result == ENTRY) {
        DvrRecordingRef ref;
        ref.infBlock = m_nextBlockToRead;
        ref.setName(name);
        ref.id = assignIds ? getNextRecordingId() : 0;
        refs.push_back(ref);
    }
    m_endOfFile = result == END_OF_FILE;
    ++m_nextBlockToRead;
    if (!m_endOfFile) return 1;
    sortByUniqueName(refs);
    return 2;
}

// Gathers short reads until the file ends or the buffer is full. The open error lets the caller
// tell a file that did not open from one with bad contents; an ADF file is deleted only in the
// second case.
bool DvrInfFileAdmin::readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, ZAZ_FsError& openError) {
    bytes.clear();
    ZAZ_FsHandle source = nullptr;
    openError = ZAZ_FsOpenFile(path.c_str(), ZAZ_FS_OPEN_READ, &source);
    if (openError != ZAZ_FS_OK) return false;
    // Nothing longer than a block belongs here: one byte more tells a file that is too long.
    bytes.resize(BLOCK_SIZE + 1);
    uint32_t total = 0;
    bool ok = true;
    while (total < bytes.size()) {
        uint32_t count = 0;
        ZAZ_FsError result = ZAZ_FsRead(source, bytes.data() + total, static_cast<uint32_t>(bytes.size()) - total, &count);
        total += count;
        if (result == ZAZ_FS_END_OF_FILE || count == 0) break;
        if (result != ZAZ_FS_OK) {
            ok = false;
            break;
        }
    }
    ZAZ_FsCloseFile(source);
    bytes.resize(total);
    return ok;
}

// Handles one backup per call: false asks for another call, true means that the listing is used
// up. The open listing and m_nextBlockToFill carry the position from call to call.
bool DvrInfFileAdmin::recreateMainInfFile(int drive, bool restart) {
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    char folder[ZAZ_FS_PATH_SIZE];
    std::snprintf(folder, sizeof folder, "%d,%s:/%s/%s/", drive, config.firstPartitionText.charArray(), config.dvrFolderName.charArray(),
                  config.recsInfoFolderName.charArray());
    ZAZ_FsStatBuffer stat;
    bool listed = false;
    if (restart || !m_listingOpen) {
        if (m_listingOpen) ZAZ_FsFindClose(m_listing);
        m_listingOpen = false;
        if (!createIndexFile()) return false;
        m_nextBlockToFill = 1;
        std::string pattern = backupPath(drive, "*", "INF");
        listed = ZAZ_FsFindFirstFile(pattern.c_str(), &stat, &m_listing) == ZAZ_FS_OK;
        m_listingOpen = listed;
    } else {
        listed = ZAZ_FsFindNextFile(m_listing, &stat) == ZAZ_FS_OK;
        if (!openIndex()) return false;
    }
    if (!listed) {
        if (m_listingOpen) ZAZ_FsFindClose(m_listing);
        m_listingOpen = false;
        return true;
    }
    if (stat.type != ZAZ_FS_TYPE_FILE) return false;
    std::string entryPath = std::string(folder) + stat.longName;
    uint64_t offset = static_cast<uint64_t>(m_nextBlockToFill) * BLOCK_SIZE;
    std::vector<unsigned char> entry;
    ZAZ_FsError openError = ZAZ_FS_OK;
    bool read = readWholeFile(entryPath, entry, openError);
    bool keep = false;
    // Only a whole main record with a good CRC is taken (a backup that holds a whole block too).
    if (read && (entry.size() == RECORD_SIZE || entry.size() == BLOCK_SIZE) && get32(entry.data() + CRC_OFFSET) == crcOf(entry.data(), CRC_OFFSET)) {
        // A backup of BLOCK_SIZE already carries its associated data. A main record alone gets it
        // from the ADF file of the same name, "REC1B.INF" from "REC1B.ADF".
        if (entry.size() == RECORD_SIZE) {
            std::string adfPath = entryPath.substr(0, entryPath.rfind('.')) + ".ADF";
            std::vector<unsigned char> area;
            ZAZ_FsError adfError = ZAZ_FS_OK;
            bool adfRead = readWholeFile(adfPath, area, adfError);
            if (!(adfRead && area.size() == RECORD_SIZE && area[0] == 0x41 && get32(area.data() + CRC_OFFSET) == crcOf(area.data(), CRC_OFFSET))) {
                // Missing or unusable associated data: the recording stays, with an empty area.
                if (adfError == ZAZ_FS_OK) ZAZ_FsDeleteFile(adfPath.c_str());
                area.assign(RECORD_SIZE, 0);
                encodeAssociatedArea(nullptr, 0, area.data());
            }
            entry.insert(entry.end(), area.begin(), area.end());
        }
        keep = writeAt(offset, entry.data(), BLOCK_SIZE);
    }
    if (keep) {
        ++m_nextBlockToFill;
        return false;
    }
    // A backup of the wrong size or with a wrong CRC: dropped, and its block blanked for the next.
    ZAZ_FsDeleteFile(entryPath.c_str());
    // m_nextBlockToFill has not moved, so the next good backup overwrites these zeros. If none
    // follows, the block reads as no entry and is found as a spare one.
    std::vector<unsigned char> zeros(BLOCK_SIZE, 0);
    writeAt(offset, zeros.data(), BLOCK_SIZE);
    return false;
}
