#include "media/framework/ActiveFileCachedSource.h"

#include "dvr/DvrDriveConfiguration.h"
#include "utilities/QuoltTracer.h"

#include <mutex>
#include <new>

namespace Media {
namespace {
QuoltTracer s_tracer("ActiveFileCachedSource", false);
std::mutex s_folderMutex;
UString s_folder;
bool s_folderSet = false;
}  // namespace

void ActiveFileCachedSource::setCacheFolder(const UString& folder) {
    std::lock_guard<std::mutex> hold(s_folderMutex);
    s_folder = folder;
    s_folderSet = true;
}

UString ActiveFileCachedSource::cacheFileName() {
    std::lock_guard<std::mutex> hold(s_folderMutex);
    UString folder = s_folderSet ? s_folder : DvrDriveConfiguration::getInstance().storagePath;
    return folder + "/SRCCACHE.VID";
}

ActiveFileCachedSource::ActiveFileCachedSource(AnySource* wrapped) : m_wrapped(wrapped) {}

ActiveFileCachedSource::~ActiveFileCachedSource() {
    m_running = false;
    m_thread.waitForExit();
    if (m_write != nullptr) ZAZ_FsCloseFile(m_write);
    m_write = nullptr;
    delete[] m_buffer;
    m_buffer = nullptr;
    delete m_wrapped;
    if (m_read != nullptr) ZAZ_FsCloseFile(m_read);
}

void ActiveFileCachedSource::undoOpen() {
    if (m_write != nullptr) ZAZ_FsCloseFile(m_write);
    if (m_read != nullptr) ZAZ_FsCloseFile(m_read);
    m_write = m_read = nullptr;
    delete[] m_buffer;
    m_buffer = nullptr;
    m_wake.terminate();
    m_lock.terminate();
    m_readLock.terminate();
}

bool ActiveFileCachedSource::open() {
    if (m_running || m_buffer != nullptr || m_wrapped == nullptr) return false;
    if (m_read != nullptr) {
        ZAZ_FsCloseFile(m_read);
        m_read = nullptr;
    }
    if (!m_lock.initialise() || !m_readLock.initialise() || !m_wake.initialise(1)) {
        undoOpen();
        return false;
    }
    m_buffer = new (std::nothrow) uint8_t[BUFFER_SIZE];
    UString name = cacheFileName();
    if (m_buffer == nullptr || ZAZ_FsOpenFile(name.charArray(), ZAZ_FS_OPEN_TRUNCATE, &m_write) != ZAZ_FS_OK ||
        ZAZ_FsOpenFile(name.charArray(), ZAZ_FS_OPEN_READ, &m_read) != ZAZ_FS_OK) {
        undoOpen();
        return false;
    }
    m_running = true;
    if (!m_thread.initialise(this, 16384, 2, "ActiveFileCachedSource")) {
        m_running = false;
        undoOpen();
        return false;
    }
    return true;
}

void ActiveFileCachedSource::stopCopy() {
    m_running = false;
    if (m_write != nullptr) ZAZ_FsCloseFile(m_write);
    m_write = nullptr;
    delete[] m_buffer;
    m_buffer = nullptr;
    ZidadMutexLock hold(m_readLock);
    m_seekPending = false;
}

void ActiveFileCachedSource::threadMain() {
    while (m_running) {
        uint32_t got = m_wrapped->read(m_buffer, BUFFER_SIZE);
        if (got == 0) break;
        uint32_t written = 0;
        if (ZAZ_FsWrite(m_write, m_buffer, got, &written) != ZAZ_FS_OK || written == 0) break;
        ZidadMutexLock hold(m_lock);
        if (m_pending > 0) {
            if (written >= m_pending) {
                m_pending = 0;
                m_wake.sendTimeout(this, 0);
            } else {
                m_pending -= written;
            }
        }
    }
    stopCopy();
    // A reader still waiting gets what there is at once.
    ZidadMutexLock hold(m_lock);
    if (m_pending > 0) {
        m_pending = 0;
        m_wake.sendTimeout(this, 0);
    }
}

uint32_t ActiveFileCachedSource::readCache(uint8_t* buffer, uint32_t length) {
    ZidadMutexLock hold(m_readLock);
    if (m_read == nullptr) return 0;
    if (m_seekPending) {
        m_seekPending = false;
        if (ZAZ_FsSeek(m_read, highWord(m_seekOffset), lowWord(m_seekOffset), m_seekMode) != ZAZ_FS_OK) return 0;
    }
    uint32_t count = 0;
    ZAZ_FsError error = ZAZ_FsRead(m_read, buffer, length, &count);
    if (error != ZAZ_FS_OK && error != ZAZ_FS_END_OF_FILE) return 0;
    return count;
}

uint32_t ActiveFileCachedSource::read(uint8_t* buffer, uint32_t length) {
    if (buffer == nullptr || length == 0) return 0;
    uint32_t got = readCache(buffer, length);
    if (got == length || !m_running) return got;
    while (got < length) {
        {
            ZidadMutexLock hold(m_lock);
            m_pending += length - got;
            void* stale = nullptr;
            while (m_wake.receiveTimeout(stale, 0) && stale != nullptr) {
            }
        }
        void* woken = nullptr;
        if (!m_wake.receiveTimeout(woken, WAIT_MS) || woken == nullptr) {
            ZidadMutexLock hold(m_lock);
            m_pending = 0;
            return got;
        }
        uint32_t more = readCache(buffer + got, length - got);
        got += more;
        if (more == 0 && !m_running) break;
    }
    return got;
}

bool ActiveFileCachedSource::tell(uint32_t& high, uint32_t& low) {
    ZidadMutexLock hold(m_readLock);
    high = low = 0;
    if (m_read == nullptr) return false;
    if (m_seekPending && m_seekMode == FROM_START) {
        high = highWord(m_seekOffset);
        low = lowWord(m_seekOffset);
        return true;
    }
    return ZAZ_FsReadTell(m_read, &high, &low) == ZAZ_FS_OK;
}

bool ActiveFileCachedSource::seek(uint32_t high, uint32_t low, int mode) {
    ZidadMutexLock hold(m_readLock);
    m_seekPending = true;
    m_seekMode = mode;
    m_seekOffset = joinWords(high, low);
    return true;
}

bool ActiveFileCachedSource::getCachedRange(CachedRange& range) {
    ZidadMutexLock hold(m_readLock);
    range = CachedRange();
    if (m_read == nullptr) return true;
    uint32_t atHigh = 0;
    uint32_t atLow = 0;
    uint32_t endHigh = 0;
    uint32_t endLow = 0;
    ZAZ_FsReadTell(m_read, &atHigh, &atLow);
    if (ZAZ_FsSeek(m_read, 0, 0, ZAZ_FS_SEEK_END) == ZAZ_FS_OK) ZAZ_FsReadTell(m_read, &endHigh, &endLow);
    ZAZ_FsSeek(m_read, atHigh, atLow, ZAZ_FS_SEEK_START);
    range.lengthHigh = endHigh;
    range.lengthLow = endLow;
    return true;
}

}  // namespace Media
