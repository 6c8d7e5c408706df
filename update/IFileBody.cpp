#include "update/IFileBody.h"

#include "porting/system/zaz_filesystem.h"
#include "update/DiruTulve.h"
#include "update/IDownloadServiceProcessor.h"
#include "utilities/QuoltTracer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace {

QuoltTracer s_tracer("tulve", false);

// One open at a time; abort wakes its wait.
std::mutex g_openLock;
std::mutex g_stateLock;  // guards g_abort, g_terminated
std::condition_variable g_wake;
bool g_abort = false;
bool g_terminated = false;

}  // namespace

IFileBody::~IFileBody() {
    if (!m_localPath.empty()) DIRU_TulveDeleteDownloadedFile(m_localPath.c_str());
}

bool IFileBody::fileOpen(int serverIndex, const char* name, int& error, unsigned long maxSize) {
    error = 0;
    const char* path = DIRU_TulveDownload(serverIndex, name, &error, nullptr);
    if (error != 0 || path == nullptr) {
        error = 1;
        return true;
    }
    m_localPath = path;
    ZAZ_FsStatBuffer info{};
    ZAZ_FsHandle handle = nullptr;
    bool ok = false;
    if (ZAZ_FsStatAbsoluteNameFile(m_localPath.c_str(), &info) == ZAZ_FS_OK && info.sizeHigh == 0 &&
        info.sizeLow != 0xFFFFFFFFu && info.sizeLow <= maxSize &&
        ZAZ_FsOpenAbsoluteNameFile(m_localPath.c_str(), 0, &handle) == ZAZ_FS_OK) {
        m_length = info.sizeLow;
        m_bytes.reset(new (std::nothrow) unsigned char[m_length > 0 ? m_length : 1]);
        uint32_t count = 0;
        ok = m_bytes != nullptr && (m_length == 0 || (ZAZ_FsRead(handle, m_bytes.get(), static_cast<uint32_t>(m_length), &count) ==
                                                           ZAZ_FS_OK &&
                                                       count == m_length));
        ZAZ_FsCloseFile(handle);
    } else if (info.sizeLow > maxSize) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s: %u bytes, more than %lu\n", name, info.sizeLow, maxSize));
    }
    if (!ok) {
        m_bytes.reset();
        m_length = 0;
        error = 1;
    }
    return true;
}

CountedPointerOfIFileBody IFileBody::open(IDownloadServiceProcessor* worker, const char* name, int serverIndex,
                                          unsigned long maxSize) {
    if (name == nullptr) return CountedPointerOfIFileBody();
    std::lock_guard<std::mutex> one(g_openLock);
    {
        std::lock_guard<std::mutex> guard(g_stateLock);
        g_abort = false;
        g_terminated = false;
    }
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        if (attempt > 0) {
            std::unique_lock<std::mutex> guard(g_stateLock);
            g_wake.wait_for(guard, std::chrono::milliseconds(RETRY_MS), [] { return g_abort || g_terminated; });
        }
        {
            std::lock_guard<std::mutex> guard(g_stateLock);
            if (g_abort || g_terminated) break;
        }
        if (worker != nullptr && worker->stopping()) break;
        CountedPointerOfIFileBody body(new (std::nothrow) IFileBody());
        if (body.isNull()) break;
        int error = 0;
        body->fileOpen(serverIndex, name, error, maxSize);
        if (error == 0) return body;
    }
    trace_output(&s_tracer, 2, 1, 0, trace_string("%s not fetched from server %d\n", name, serverIndex));
    return CountedPointerOfIFileBody();
}

void IFileBody::abortOpen() {
    std::lock_guard<std::mutex> guard(g_stateLock);
    g_abort = true;
    g_wake.notify_all();
}

void IFileBody::terminate() {
    std::lock_guard<std::mutex> guard(g_stateLock);
    g_terminated = true;
    g_wake.notify_all();
}
