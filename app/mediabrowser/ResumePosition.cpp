/*
 * Turns a video's path into the path of a small text file beside it, and reads or writes the
 * position in seconds there. Both read and write take the path from filesOf, so they agree on the
 * name; no state is kept between calls.
 */
#include "app/mediabrowser/ResumePosition.h"

#include "porting/system/zaz_filesystem.h"
#include "utilities/UString.h"

#include <string>

namespace ResumePosition {

namespace {
const char* const kFolder = ".Quolt";
const char* const kSuffix = ".Quolt";
}  // namespace

bool filesOf(const IVRAFilePath& video, IVRAFilePath& folder, IVRAFilePath& file) {
    std::string path(video.getRawPath());
    size_t slash = path.rfind('/');
    // The output paths are left untouched in this case.
    if (slash == std::string::npos) return false;
    folder = IVRAFilePath((path.substr(0, slash + 1) + kFolder).c_str());
    UString name(video.getRawFilename());
    name += UString(kSuffix);
    // Lowered after the suffix is added, so the suffix changes too, while the folder name keeps
    // its capital.
    name.toLower();
    file = IVRAFilePath(folder, name.charArray());
    return true;
}

bool read(const IVRAFilePath& video, int& seconds) {
    seconds = 0;
    IVRAFilePath folder, file;
    if (!filesOf(video, folder, file) || !folder.isDirectory()) return false;
    ZAZ_FsHandle handle = nullptr;
    if (ZAZ_FsOpenFile(file.getRawPath(), ZAZ_FS_OPEN_READ, &handle) != ZAZ_FS_OK) return false;
    char bytes[READ_LIMIT];
    uint32_t count = 0;
    ZAZ_FsError readResult = ZAZ_FsRead(handle, bytes, READ_LIMIT, &count);
    // Closed before either result is judged, so a failed read does not leave the handle open. End
    // of file counts as success because the digits normally fill far less than the buffer.
    ZAZ_FsError closeResult = ZAZ_FsCloseFile(handle);
    if ((readResult != ZAZ_FS_OK && readResult != ZAZ_FS_END_OF_FILE) || closeResult != ZAZ_FS_OK) return false;
    if (count > READ_LIMIT) count = READ_LIMIT;
    long long value = 0;
    for (uint32_t i = 0; i < count && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        // The value is at most 2147483647 before each step, so ten times that plus a digit still
        // fits in a long long.
        value = value * 10 + (bytes[i] - '0');
        // A number too long for a position saturates instead of wrapping round.
        if (value > 0x7fffffff) value = 0x7fffffff;
    }
    seconds = int(value);
    return true;
}

bool write(const IVRAFilePath& video, int seconds) {
    IVRAFilePath folder, file;
    if (!filesOf(video, folder, file)) return false;
    if (!folder.isDirectory()) folder.createDirectory();
    ZAZ_FsHandle handle = nullptr;
    // Truncating matters when the new number is shorter: 95 written over 1200 would otherwise read
    // back as 9500.
    if (ZAZ_FsOpenFile(file.getRawPath(), ZAZ_FS_OPEN_TRUNCATE, &handle) != ZAZ_FS_OK) return false;
    std::string digits = std::to_string(seconds);
    uint32_t count = 0;
    ZAZ_FsError written = ZAZ_FsWrite(handle, digits.data(), uint32_t(digits.size()), &count);
    // Flush and close run even after a failed write, so the handle is given back; the count check
    // below also catches a short write.
    ZAZ_FsError flushed = ZAZ_FsFlush(handle);
    ZAZ_FsError closed = ZAZ_FsCloseFile(handle);
    return written == ZAZ_FS_OK && count == digits.size() && flushed == ZAZ_FS_OK && closed == ZAZ_FS_OK;
}

}  // namespace ResumePosition
