#include "mheg/host/MhegSynchronousFileOpener.h"

#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("mheg_fs_sync", false);

MhegSynchronousFileOpener::~MhegSynchronousFileOpener() {
    abort();
    if (m_semaphore != nullptr) ZIDAD_SemaphoreDestroy(m_semaphore);
    if (m_mutex != nullptr) ZIDAD_MutexDestroy(m_mutex);
}

bool MhegSynchronousFileOpener::initialise() {
    if (m_mutex != nullptr && m_semaphore != nullptr) return true;
    m_mutex = ZIDAD_MutexCreate();
    m_semaphore = ZIDAD_SemaphoreCreate(0);
    if (m_mutex != nullptr && m_semaphore != nullptr) return true;
    if (m_semaphore != nullptr) ZIDAD_SemaphoreDestroy(m_semaphore);
    if (m_mutex != nullptr) ZIDAD_MutexDestroy(m_mutex);
    m_mutex = nullptr;
    m_semaphore = nullptr;
    return false;
}

void* MhegSynchronousFileOpener::open(AnyMhegFilesystem& filesystem, const FileReference& reference, bool urgent, int cachePriority,
                                      AnyMhegFilesystemClient::ContentType contentType, bool wantContent, bool restrictAccess) {
    if (m_mutex == nullptr) return nullptr;
    ZIDAD_MutexLock(m_mutex);
    if (m_filesystem != nullptr) {
        ZIDAD_MutexUnlock(m_mutex);
        return nullptr;
    }
    m_filesystem = &filesystem;
    m_handle = nullptr;
    m_succeeded = false;
    m_completed = false;
    m_response = Failure;
    ZIDAD_MutexUnlock(m_mutex);
    // A completion inside fileOpen records the handle itself.
    void* handle = filesystem.fileOpen(reference, urgent, this, cachePriority, contentType, wantContent, restrictAccess);
    bool waited = true;
    if (handle != nullptr) {
        ZIDAD_MutexLock(m_mutex);
        if (m_handle == nullptr) m_handle = handle;
        ZIDAD_MutexUnlock(m_mutex);
        // Every completion (or abort) signals once, also one that came before this wait.
        waited = ZIDAD_SemaphoreWaitTimeout(m_semaphore, m_waitMs) != 0;
    }
    ZIDAD_MutexLock(m_mutex);
    if (!waited && m_completed) {
        // It completed as the wait ran out: its signal (made just after the completion let the
        // mutex go) is taken, so that the next open starts clean.
        ZIDAD_SemaphoreWait(m_semaphore);
        waited = true;
    }
    if (!waited) m_completed = true;  // a late completion is no longer ours
    void* result = m_handle;
    bool succeeded = m_succeeded && waited;
    if (!waited) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s did not complete in %u ms: closed\n", reference.charArray(), m_waitMs));
    }
    m_filesystem = nullptr;
    m_handle = nullptr;
    ZIDAD_MutexUnlock(m_mutex);
    if (result != nullptr && !succeeded) {
        filesystem.fileClose(result);
        return nullptr;
    }
    return succeeded ? result : nullptr;
}

void MhegSynchronousFileOpener::abort() {
    if (m_mutex == nullptr) return;
    ZIDAD_MutexLock(m_mutex);
    bool busy = m_filesystem != nullptr && !m_completed;
    if (busy) {
        m_succeeded = false;
        m_completed = true;
    }
    ZIDAD_MutexUnlock(m_mutex);
    if (busy) ZIDAD_SemaphoreSignal(m_semaphore);
}

bool MhegSynchronousFileOpener::fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) {
    if (m_mutex == nullptr) return false;
    ZIDAD_MutexLock(m_mutex);
    if (m_filesystem == &filesystem && m_handle == nullptr) m_handle = handle;
    bool ours = m_filesystem == &filesystem && m_handle == handle && !m_completed;
    if (ours) {
        m_succeeded = response == Success;
        m_response = response;
        m_completed = true;
    }
    ZIDAD_MutexUnlock(m_mutex);
    if (ours) ZIDAD_SemaphoreSignal(m_semaphore);
    return ours;
}
