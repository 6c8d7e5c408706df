// MhegSynchronousFileOpener: opens a file through an asynchronous MHEG file system and waits for
// its completion, one open at a time. The wait is bounded (kWaitMs): a request that never
// completes is closed at the limit and the open answers null, so its caller (the authentication
// thread) is never held for good. Not for a thread that must deliver its own completion.
#ifndef MHEG_HOST_MHEGSYNCHRONOUSFILEOPENER_H
#define MHEG_HOST_MHEGSYNCHRONOUSFILEOPENER_H

#include "mheg/host/AnyMhegFilesystem.h"
#include "utilities/os/zidad_os.h"

class MhegSynchronousFileOpener : public AnyMhegFilesystemClient {
public:
    enum { kWaitMs = 30000 };

    explicit MhegSynchronousFileOpener(unsigned waitMs = kWaitMs) : m_waitMs(waitMs) {}
    ~MhegSynchronousFileOpener() override;

    bool initialise();
    // The handle of a request that completed with success, or null.
    void* open(AnyMhegFilesystem& filesystem, const FileReference& reference, bool urgent, int cachePriority,
               AnyMhegFilesystemClient::ContentType contentType, bool wantContent, bool restrictAccess);
    // The response of the last open's completion (Failure when it never completed).
    Response lastResponse() const { return m_response; }
    // Marks an open in progress failed and wakes its caller.
    void abort();
    bool fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) override;

private:
    MhegSynchronousFileOpener(const MhegSynchronousFileOpener&) = delete;
    MhegSynchronousFileOpener& operator=(const MhegSynchronousFileOpener&) = delete;

    unsigned m_waitMs;
    ZIDAD_Mutex m_mutex = nullptr;
    ZIDAD_Semaphore m_semaphore = nullptr;
    AnyMhegFilesystem* m_filesystem = nullptr;  // the open in progress
    void* m_handle = nullptr;
    bool m_succeeded = false;
    bool m_completed = false;
    Response m_response = Failure;
};

#endif
