/*
 * Reads a local file through the ZAZ_Fs calls and offers it as an AnySource. clone checks the
 * specification, opens the file and hands the handle to a new object, which closes it when
 * destroyed. read, seek, tell and size share that handle's file position. An object without a
 * handle answers them with 0 or false.
 */
#include "media/framework/ZazFsSource.h"

#include "utilities/QuoltTracer.h"

#include <cctype>
#include <cstring>

namespace Media {
namespace {
QuoltTracer s_tracer("ZazFsSource", false);

// The tests stop at the first mismatch, so a short string such as "0," is not read past its
// terminator.
bool isDriveForm(const char* spec) {
    return std::isdigit(static_cast<unsigned char>(spec[0])) && spec[1] == ',' && spec[2] >= 'a' && spec[2] <= 'z' && spec[3] == ':' &&
           spec[4] == '/';
}
}  // namespace

ZazFsSource::ZazFsSource() = default;

ZazFsSource::ZazFsSource(ZAZ_FsHandle handle, const char* filespec) : m_handle(handle) {
    std::strncpy(m_filespec, filespec, sizeof m_filespec - 1);
    const char* point = std::strrchr(m_filespec, '.');
    // Points into m_filespec, so it lives as long as the object; null when the name has no point.
    m_extension = point != nullptr ? point + 1 : nullptr;
}

ZazFsSource::~ZazFsSource() {
    if (m_handle != nullptr) ZAZ_FsCloseFile(m_handle);
}

bool ZazFsSource::canRead(const char* filespec) {
    if (filespec == nullptr || std::strlen(filespec) >= FILESPEC_SIZE) return false;
    return isDriveForm(filespec) || filespec[0] == '/';
}

AnySource* ZazFsSource::clone(const char* filespec) {
    if (!canRead(filespec)) return nullptr;
    ZAZ_FsHandle handle = nullptr;
    if (ZAZ_FsOpenFile(filespec, ZAZ_FS_OPEN_READ, &handle) != ZAZ_FS_OK || handle == nullptr) return nullptr;
    return new ZazFsSource(handle, filespec);
}

uint32_t ZazFsSource::read(uint8_t* buffer, uint32_t length) {
    if (m_handle == nullptr || buffer == nullptr || length == 0) return 0;
    uint32_t count = 0;
    ZAZ_FsError error = ZAZ_FsRead(m_handle, buffer, length, &count);
    // Reaching the end is no failure: the bytes read before it still count.
    if (error != ZAZ_FS_OK && error != ZAZ_FS_END_OF_FILE) return 0;
    return count;
}

bool ZazFsSource::seek(uint32_t high, uint32_t low, int mode) {
    if (m_handle == nullptr) return false;
    if (high == 0 && low == 0 && mode == FROM_CURRENT) return true;
    return ZAZ_FsSeek(m_handle, high, low, mode) == ZAZ_FS_OK;
}

bool ZazFsSource::tell(uint32_t& high, uint32_t& low) {
    high = low = 0;
    return m_handle != nullptr && ZAZ_FsReadTell(m_handle, &high, &low) == ZAZ_FS_OK;
}

bool ZazFsSource::size(uint32_t& high, uint32_t& low) {
    uint32_t atHigh = 0;
    uint32_t atLow = 0;
    if (!tell(atHigh, atLow)) return false;
    // The size is the position at the end, so the old position is fetched first and set again
    // afterwards.
    if (ZAZ_FsSeek(m_handle, 0, 0, ZAZ_FS_SEEK_END) != ZAZ_FS_OK) return false;
    bool told = tell(high, low);
    ZAZ_FsSeek(m_handle, atHigh, atLow, ZAZ_FS_SEEK_START);
    return told;
}

}  // namespace Media
