// The booking files' record coding, checks, names and safe writes.
#include "booking_system/StorageHelper.h"

#include "ivra/IVRADirectoryIterator.h"
#include "utilities/QuoltCrc.h"
#include "utilities/os/zidad_os.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

const char TEMPORARY_SUFFIX[] = ".new";

unsigned char* putRecordHead(unsigned char* pos, const unsigned char* end, unsigned tag, unsigned length) {
    if (pos == nullptr || length > 0xFFFF || end - pos < static_cast<long>(4 + length)) return nullptr;
    pos[0] = static_cast<unsigned char>(tag >> 8);
    pos[1] = static_cast<unsigned char>(tag);
    pos[2] = static_cast<unsigned char>(length >> 8);
    pos[3] = static_cast<unsigned char>(length);
    return pos + 4;
}

unsigned char* putValue(unsigned char* pos, const unsigned char* end, unsigned tag, uint32_t value, unsigned width) {
    unsigned char* p = putRecordHead(pos, end, tag, width);
    if (p == nullptr) return nullptr;
    for (unsigned i = 0; i < width; ++i) p[i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
    return p + width;
}

// The value of a record with the tag and, unless any length goes (0), the width; null otherwise.
const unsigned char* recordValue(const unsigned char* pos, const unsigned char* end, unsigned tag, unsigned width, unsigned& length) {
    if (pos == nullptr || end - pos < 4) return nullptr;
    unsigned t = static_cast<unsigned>(pos[0] << 8 | pos[1]);
    length = static_cast<unsigned>(pos[2] << 8 | pos[3]);
    if (t != tag || (width != 0 && length != width) || end - pos - 4 < static_cast<long>(length)) return nullptr;
    return pos + 4;
}

uint32_t getValue(const unsigned char* p, unsigned width) {
    uint32_t v = 0;
    for (unsigned i = 0; i < width; ++i) v = v << 8 | p[i];
    return v;
}

}  // namespace

unsigned char* StorageHelper::addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, uint8_t value) {
    return putValue(pos, end, tag, value, 1);
}
unsigned char* StorageHelper::addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, uint16_t value) {
    return putValue(pos, end, tag, value, 2);
}
unsigned char* StorageHelper::addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, uint32_t value) {
    return putValue(pos, end, tag, value, 4);
}
unsigned char* StorageHelper::addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, const char* text) {
    if (text == nullptr) text = "";
    size_t n = std::strlen(text);
    if (n > 0xFFFF) return nullptr;
    unsigned char* p = putRecordHead(pos, end, tag, static_cast<unsigned>(n));
    if (p == nullptr) return nullptr;
    std::memcpy(p, text, n);
    return p + n;
}
unsigned char* StorageHelper::addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, const UString& text) {
    unsigned n = text.byteLength();
    unsigned char* p = putRecordHead(pos, end, tag, n);
    if (p == nullptr) return nullptr;
    if (n != 0) std::memcpy(p, text.byteArray(), n);
    return p + n;
}
unsigned char* StorageHelper::addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, const DateTime& time) {
    unsigned char* p = putRecordHead(pos, end, tag, 5);
    if (p == nullptr) return nullptr;
    unsigned mjd = time.modifiedJulianDate();
    unsigned bcd = time.bcdTime();
    p[0] = static_cast<unsigned char>(mjd >> 8);
    p[1] = static_cast<unsigned char>(mjd);
    p[2] = static_cast<unsigned char>(bcd >> 16);
    p[3] = static_cast<unsigned char>(bcd >> 8);
    p[4] = static_cast<unsigned char>(bcd);
    return p + 5;
}
unsigned char* StorageHelper::addBytes(unsigned char* pos, const unsigned char* end, unsigned tag, const unsigned char* bytes, unsigned n) {
    unsigned char* p = putRecordHead(pos, end, tag, n);
    if (p == nullptr) return nullptr;
    if (n != 0) std::memcpy(p, bytes, n);
    return p + n;
}
unsigned char* StorageHelper::addEmptyRecord(unsigned char* pos, const unsigned char* end, unsigned tag) {
    return putRecordHead(pos, end, tag, 0);
}

namespace {
// A fixed-size unsigned record of the tag: its value, and the position after it (null when the
// record is not there whole).
template <typename T>
const unsigned char* parseUnsigned(const unsigned char* pos, const unsigned char* end, unsigned tag, T& value) {
    unsigned length = 0;
    const unsigned char* v = recordValue(pos, end, tag, sizeof(T), length);
    if (v == nullptr) return nullptr;
    value = static_cast<T>(getValue(v, sizeof(T)));
    return v + sizeof(T);
}
}  // namespace

const unsigned char* StorageHelper::parse(const unsigned char* pos, const unsigned char* end, unsigned tag, uint8_t& value) {
    return parseUnsigned(pos, end, tag, value);
}
const unsigned char* StorageHelper::parse(const unsigned char* pos, const unsigned char* end, unsigned tag, uint16_t& value) {
    return parseUnsigned(pos, end, tag, value);
}
const unsigned char* StorageHelper::parse(const unsigned char* pos, const unsigned char* end, unsigned tag, uint32_t& value) {
    return parseUnsigned(pos, end, tag, value);
}
const unsigned char* StorageHelper::parse(const unsigned char* pos, const unsigned char* end, unsigned tag, DateTime& value) {
    unsigned length = 0;
    const unsigned char* v = recordValue(pos, end, tag, 5, length);
    if (v == nullptr) return nullptr;
    value = DateTime(static_cast<unsigned short>(getValue(v, 2)), getValue(v + 2, 3));
    return v + 5;
}
const unsigned char* StorageHelper::parse(const unsigned char* pos, const unsigned char* end, unsigned tag, UString& value) {
    unsigned length = 0;
    const unsigned char* v = recordValue(pos, end, tag, 0, length);
    if (v == nullptr) return nullptr;
    value = UString(v, length);
    return v + length;
}
const unsigned char* StorageHelper::parse(const unsigned char* pos, const unsigned char* end, unsigned tag, char*& value) {
    unsigned length = 0;
    const unsigned char* v = recordValue(pos, end, tag, 0, length);
    if (v == nullptr) return nullptr;
    value = new char[length + 1];
    std::memcpy(value, v, length);
    value[length] = '\0';
    return v + length;
}

ZAZ_FsError StorageHelper::addCrcAndWriteBuffer(ZAZ_FsHandle file, unsigned long& crc, const unsigned char* start, const unsigned char* end) {
    if (start == nullptr || end < start) return ZAZ_FS_BAD_ARGUMENT;
    unsigned n = static_cast<unsigned>(end - start);
    crc = Quolt_CalculateCrcValue(crc, start, n);
    uint32_t written = 0;
    ZAZ_FsError result = ZAZ_FsWrite(file, start, n, &written);
    if (result == ZAZ_FS_OK && written != n) result = ZAZ_FS_WRITE_ERROR;
    return result;
}

void StorageHelper::appendHeader(std::vector<unsigned char>& file, char letter, unsigned version) {
    file.assign(HEADER_SIZE, 0);
    file[0] = static_cast<unsigned char>(letter);
    file[1] = 0x7E;
    file[2] = 0x3D;
    file[3] = static_cast<unsigned char>(version);
}

void StorageHelper::appendCrc(std::vector<unsigned char>& file) {
    uint32_t crc = static_cast<uint32_t>(Quolt_CalculateCrcValue(0xFFFFFFFFul, file.data(), static_cast<unsigned>(file.size())));
    unsigned char record[CRC_RECORD_SIZE];
    putValue(record, record + sizeof record, TAG_CRC, crc, 4);
    file.insert(file.end(), record, record + sizeof record);
}

char StorageHelper::checkFile(const unsigned char* bytes, unsigned size, const char* letters, unsigned version) {
    if (bytes == nullptr || size < MINIMUM_FILE_SIZE) return 0;
    if (std::strchr(letters, bytes[0]) == nullptr || bytes[0] == 0 || bytes[1] != 0x7E || bytes[2] != 0x3D || bytes[3] != version) return 0;
    const unsigned char* record = bytes + size - CRC_RECORD_SIZE;
    uint32_t stored = 0;
    if (parse(record, bytes + size, TAG_CRC, stored) == nullptr) return 0;
    uint32_t crc = static_cast<uint32_t>(Quolt_CalculateCrcValue(0xFFFFFFFFul, bytes, size - CRC_RECORD_SIZE));
    return crc == stored ? static_cast<char>(bytes[0]) : 0;
}

bool StorageHelper::generateUniquePath(const IVRAFilePath& folder, const char* prefix, const char* extension, IVRAFilePath& path) {
    path = IVRAFilePath();
    if (folder.isEmpty()) return false;
    unsigned clock = ZIDAD_Time() & 0xFFFFFF;
    char name[128];
    for (unsigned counter = 0; counter <= 0xFFFF; ++counter) {
        int n = std::snprintf(name, sizeof name, "%s%06x-%04x%s", prefix != nullptr ? prefix : "", clock, counter,
                              extension != nullptr ? extension : "");
        if (n <= 0 || static_cast<size_t>(n) >= sizeof name) return false;
        IVRAFilePath candidate(folder, name);
        if (candidate.isEmpty()) return false;
        if (!candidate.exists()) {
            path = candidate;
            return true;
        }
    }
    return false;
}

bool StorageHelper::readWholeFile(const IVRAFilePath& path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    IVRAFileInformation information;
    if (path.getInformation(information) != IVRAFilePath::SUCCESS || information.isDirectory()) return false;
    if (information.size() > MAXIMUM_FILE_SIZE) return false;
    ZAZ_FsHandle file = nullptr;
    if (ZAZ_FsOpenFile(path.getRawPath(), ZAZ_FS_OPEN_READ, &file) != ZAZ_FS_OK) return false;
    // One byte more than the limit tells a file that grew since its size was taken.
    bytes.resize(MAXIMUM_FILE_SIZE + 1);
    uint32_t count = 0;
    ZAZ_FsError result = ZAZ_FsRead(file, bytes.data(), static_cast<uint32_t>(bytes.size()), &count);
    ZAZ_FsCloseFile(file);
    if ((result != ZAZ_FS_OK && result != ZAZ_FS_END_OF_FILE) || count > MAXIMUM_FILE_SIZE) {
        bytes.clear();
        return false;
    }
    bytes.resize(count);
    return true;
}

IVRAFilePath StorageHelper::temporaryPath(const IVRAFilePath& path) {
    return IVRAFilePath((std::string(path.getRawPath()) + TEMPORARY_SUFFIX).c_str());
}

bool StorageHelper::deleteFile(const IVRAFilePath& path) {
    int result = path.deleteFile();
    return result == IVRAFilePath::SUCCESS || result == IVRAFilePath::NOT_FOUND;
}

bool StorageHelper::writeFileSafely(const IVRAFilePath& path, const unsigned char* bytes, unsigned size) {
    if (path.isEmpty()) return false;
    IVRAFilePath temporary = temporaryPath(path);
    ZAZ_FsHandle file = nullptr;
    if (ZAZ_FsOpenFile(temporary.getRawPath(), ZAZ_FS_OPEN_TRUNCATE, &file) != ZAZ_FS_OK) return false;
    uint32_t written = 0;
    ZAZ_FsError result = ZAZ_FsWrite(file, bytes, size, &written);
    if (result == ZAZ_FS_OK && written != size) result = ZAZ_FS_WRITE_ERROR;
    if (ZAZ_FsCloseFile(file) != ZAZ_FS_OK && result == ZAZ_FS_OK) result = ZAZ_FS_WRITE_ERROR;
    if (result == ZAZ_FS_OK && ZAZ_RenameFile(temporary.getRawPath(), path.getRawPath()) == ZAZ_FS_OK) return true;
    temporary.deleteFile();
    return false;
}

bool StorageHelper::copyFile(const IVRAFilePath& source, const IVRAFilePath& destination) {
    ZAZ_FsHandle in = nullptr;
    if (ZAZ_FsOpenFile(source.getRawPath(), ZAZ_FS_OPEN_READ, &in) != ZAZ_FS_OK) return false;
    IVRAFilePath temporary = temporaryPath(destination);
    ZAZ_FsHandle out = nullptr;
    if (ZAZ_FsOpenFile(temporary.getRawPath(), ZAZ_FS_OPEN_TRUNCATE, &out) != ZAZ_FS_OK) {
        ZAZ_FsCloseFile(in);
        return false;
    }
    std::unique_ptr<unsigned char[]> block(new unsigned char[COPY_BLOCK]);
    bool ok = true;
    for (;;) {
        uint32_t count = 0;
        ZAZ_FsError read = ZAZ_FsRead(in, block.get(), COPY_BLOCK, &count);
        if (read != ZAZ_FS_OK && read != ZAZ_FS_END_OF_FILE) {
            ok = false;
            break;
        }
        if (count != 0) {
            uint32_t written = 0;
            if (ZAZ_FsWrite(out, block.get(), count, &written) != ZAZ_FS_OK || written != count) {
                ok = false;
                break;
            }
        }
        if (read == ZAZ_FS_END_OF_FILE || count < COPY_BLOCK) break;
    }
    ZAZ_FsCloseFile(in);
    if (ZAZ_FsCloseFile(out) != ZAZ_FS_OK) ok = false;
    if (ok && ZAZ_RenameFile(temporary.getRawPath(), destination.getRawPath()) == ZAZ_FS_OK) return true;
    temporary.deleteFile();
    return false;
}

bool StorageHelper::copyMissingFiles(const IVRAFilePath& bookingsFolder, const IVRAFilePath& backupFolder) {
    bool ok = true;
    const IVRAFilePath* folders[2][2] = {{&backupFolder, &bookingsFolder}, {&bookingsFolder, &backupFolder}};
    for (auto& pair : folders) {
        std::vector<UString> names;
        for (IVRADirectoryIterator it(*pair[0]); it.isValid(); it.next()) {
            if (!it.info().isDirectory()) names.push_back(it.info().name());
        }
        for (const UString& name : names) {
            IVRAFilePath source(*pair[0], name.charArray());
            unsigned n = name.byteLength();
            // A temporary file is what a cut left of an unfinished write.
            if (n >= sizeof TEMPORARY_SUFFIX - 1 &&
                std::strcmp(name.charArray() + n - (sizeof TEMPORARY_SUFFIX - 1), TEMPORARY_SUFFIX) == 0) {
                source.deleteFile();
                continue;
            }
            IVRAFilePath destination(*pair[1], name.charArray());
            if (source.isEmpty() || destination.isEmpty() || destination.exists()) continue;
            if (!copyFile(source, destination)) ok = false;
        }
    }
    return ok;
}
