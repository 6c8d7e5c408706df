// AuthenticatedMhegFilesystem: the interaction channel's file system as the engine sees it, in
// front of the HTTP file system. Each open is an AuthenticatedFileRequest that fetches the file
// and, unless only its existence was asked for or the access rules waive it (level 0, or level 1
// for content other than applications and scenes), has it authenticated against the signed hash
// file of its directory before it completes. Authentication runs one request at a time on the
// thread "AuthenticatedMhegFilesystem"; a file that is not decided is fetched once more after
// 500 ms with a fresh hash file; a file that fails is reported as Failure (4) and its bytes are
// never readable.
//
// Threads: opens, reads and closes on the engine's threads; fetch completions on the HTTP file
// system's thread (they queue the request); authentication on the thread. The queue mutex is the
// only lock of ours and nothing is called while it is held. A request closed while it waits is
// taken out of the queue and deleted. While the open or the thread still works on a request (it
// is busy: a fetch that completes inside the inner open, an authentication that waits on the
// server) a close only marks it closed, so that the engine never waits for the server; the client
// hears nothing more of it, and the open or the thread deletes it once done.
#ifndef MHEG_HOST_AUTHENTICATEDMHEGFILESYSTEM_H
#define MHEG_HOST_AUTHENTICATEDMHEGFILESYSTEM_H

#include "mheg/host/AnyMhegFilesystem.h"
#include "mheg/host/MhegFileAuthenticator.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadSemaphore.h"
#include "utilities/ZidadThread.h"

#include <atomic>
#include <deque>

class AuthenticatedMhegFilesystem;
class MhegIcAccessRules;

class AuthenticatedFileRequest : public AnyMhegFilesystemClient {
public:
    enum Outcome { Reject = 0, Retry = 1, Accept = 2 };

    AuthenticatedFileRequest(AuthenticatedMhegFilesystem& owner, AnyMhegFilesystem& inner, MhegIcAccessRules& accessRules)
        : m_owner(owner), m_inner(inner), m_accessRules(accessRules) {}
    ~AuthenticatedFileRequest() override;

    bool start(const FileReference& reference, AnyMhegFilesystemClient* client, bool urgent, int cachePriority, ContentType contentType,
               bool wantContent, bool restrictAccess);
    bool start();
    bool retry();
    void markAsDeleted() { m_deleted = true; }
    bool isDeleted() const { return m_deleted; }
    // Under the owner's queue mutex: how many of the open and the thread are working on it.
    int& busy() { return m_busy; }

    const unsigned char* fileRead();
    unsigned fileSize();
    FileReference fileName();
    FileReference targetFileName();
    void* innerHandle() const { return m_handle.load(); }
    bool retried() const { return m_retried; }

    bool allowUnsigned() const { return m_contentType == ContentData; }
    bool allowUnauthenticated();
    int authenticate(MhegFileAuthenticator& authenticator);
    void complete(Response response);
    bool fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) override;

private:
    AuthenticatedFileRequest(const AuthenticatedFileRequest&) = delete;
    AuthenticatedFileRequest& operator=(const AuthenticatedFileRequest&) = delete;
    void closeInner();

    AuthenticatedMhegFilesystem& m_owner;
    AnyMhegFilesystem& m_inner;
    MhegIcAccessRules& m_accessRules;
    FileReference m_reference;
    AnyMhegFilesystemClient* m_client = nullptr;
    bool m_urgent = false;
    int m_cachePriority = 127;
    ContentType m_contentType = ContentData;
    bool m_wantContent = true;
    bool m_restrictAccess = true;
    std::atomic<void*> m_handle{nullptr};
    std::atomic<bool> m_succeeded{false};
    bool m_retried = false;
    std::atomic<bool> m_deleted{false};
    int m_busy = 0;
};

class AuthenticatedMhegFilesystem : public AnyMhegFilesystem, public ZidadThreadTarget {
public:
    enum { kStackSize = 4096, kPriority = 1, kRetryPauseMs = 500 };

    AuthenticatedMhegFilesystem(MhegAutoBootPublisher* publisher, AnyMhegFilesystem& underlying, AnyMhegFilesystem& trusted,
                                MhegIcAccessRules& accessRules, unsigned readWaitMs = MhegSynchronousFileOpener::kWaitMs);
    ~AuthenticatedMhegFilesystem() override;

    bool initialise();

    void* fileOpen(const FileReference& reference, bool urgent, AnyMhegFilesystemClient* client, int cachePriority,
                   AnyMhegFilesystemClient::ContentType contentType, bool wantContent, bool restrictAccess) override;
    FileReference fileName(void* handle) override;
    FileReference targetFileName(void* handle) override;
    unsigned fileSize(void* handle) override;
    const unsigned char* fileRead(void* handle) override;
    void fileClose(void* handle) override;
    void fileUpdateCachePriority(void* handle, int priority) override;
    bool isSourceSupported(const char* source) override { return m_underlying.isSourceSupported(source); }

    void postAuthRequest(AuthenticatedFileRequest* request);
    // Marks the request closed and takes it out of the queue; whether it may be deleted now
    // (nobody is busy with it).
    bool removeAuthRequest(AuthenticatedFileRequest* request);
    // One step of the thread: authenticates the oldest request; whether more wait.
    bool performAuthentication();
    void threadMain() override;

    MhegFileAuthenticator& authenticator() { return m_authenticator; }
    unsigned openRequests() const { return m_openRequests.load(); }

private:
    AuthenticatedMhegFilesystem(const AuthenticatedMhegFilesystem&) = delete;
    AuthenticatedMhegFilesystem& operator=(const AuthenticatedMhegFilesystem&) = delete;
    void stop();
    void hold(AuthenticatedFileRequest* request);
    // Ends a hold; whether the request was closed meanwhile (it is deleted then).
    bool release(AuthenticatedFileRequest* request);
    void destroy(AuthenticatedFileRequest* request);

    AnyMhegFilesystem& m_underlying;
    MhegIcAccessRules& m_accessRules;
    MhegFileAuthenticator m_authenticator;
    std::atomic<bool> m_initialised{false};
    std::atomic<unsigned> m_openRequests{0};
    ZidadMutex m_queueMutex;
    std::deque<AuthenticatedFileRequest*> m_queue;
    ZidadThread m_thread;
    ZidadSemaphore m_wake;
    std::atomic<bool> m_exit{false};
};

#endif
