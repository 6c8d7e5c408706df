// HttpMhegFilesystem: the MHEG file system of "http:" and "https:" references. All transfers run
// on its thread "HttpMhegFilesystem" through one set of concurrent transfers on the interaction
// channel's shared cookie and DNS store; fetched files go into an in-memory cache governed by the
// content cache priority, and cached copies are revalidated with conditional requests:
//
//   priority 0        never looked up; "Cache-Control: no-cache, no-transform", "Pragma: no-cache"
//   -1 or odd         "Cache-Control: no-transform, max-age=0" and, for a cached copy with a
//                     Last-Modified time, "If-Modified-Since" (a 304 delivers the cached copy)
//   even, not 0       "Cache-Control: max-stale, no-transform"; a cached copy of an even priority
//                     of 2 or more is served at once without the network
//
// An application or scene file asked for with priority 0 is fetched with priority 1. Only a 2xx
// answer other than 201 delivers a file (and caches it); 304 delivers the cached copy; every other
// answer, a 1xx or a 3xx that was not followed among them, is a server error and caches nothing.
// Every URL a restricted request fetches, the first and each redirect's, must pass the access
// rules; HTTPS trusts only the certificates of the provider given (none without one).
//
// Threads: completions of network requests reach their clients on the file system's thread with
// its mutex held (a client must not open or close files of this file system from there); cached
// copies and an unavailable channel complete on the caller's thread inside fileOpen.
#ifndef MHEG_HOST_HTTPMHEGFILESYSTEM_H
#define MHEG_HOST_HTTPMHEGFILESYSTEM_H

#include "mheg/host/AnyMhegFilesystem.h"
#include "mheg/host/MhegFileCache.h"
#include "network/CurlEasyWrapper.h"
#include "network/CurlMultiWrapper.h"
#include "utilities/AnyDataSink.h"
#include "utilities/GrowableBuffer.h"
#include "utilities/MemoryBufferSink.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadSemaphore.h"
#include "utilities/ZidadThread.h"

#include <atomic>
#include <mutex>

namespace Curl {
class AnyCertificateProvider;
}
class MhegIcAccessRules;
class HttpMhegFilesystem;

class HttpRequest : public Curl::AnyMultiClient, public Curl::AnyURLAccessPermission {
public:
    // A fetch into fileData, with the cached copy found (possibly empty).
    HttpRequest(HttpMhegFilesystem& owner, AnyMhegFilesystemClient* client, const FileReference& reference,
                const MhegFileData& fileData, GrowableBuffer* target, const MhegFileData& cachedData);
    // A cached copy, completed at once.
    HttpRequest(HttpMhegFilesystem& owner, AnyMhegFilesystemClient* client, const FileReference& reference,
                const MhegFileData& cachedData);
    ~HttpRequest() override;

    bool start(bool wantContent, bool restrictAccess);
    void requestCompleted(Curl::EasyWrapper* transfer, Curl::Status status) override;
    bool allowURL(const char* url) override;
    bool allowRedirectedURL(const char* url) override;

    const unsigned char* fileRead() const;
    unsigned fileSize() const;
    FileReference fileName() const { return m_requestedName; }
    // The URL finally fetched (the last allowed redirect's).
    FileReference targetFileName() const;
    void destroy();
    bool completed() const { return m_completed; }

    // The Last-Modified time of the final answer.
    class CurlResponseHeaders : public AnyDataSink {
    public:
        void writeStart(unsigned, bool) override { m_lastModified = DateTime::invalid; }
        unsigned write(const void* data, unsigned length) override;
        DateTime lastModified() const { return m_lastModified; }

    private:
        DateTime m_lastModified = DateTime::invalid;
    };

    // The response of an answer: its file system response, and whether its body is the file.
    static AnyMhegFilesystemClient::Response responseOf(Curl::Status status, long code, bool* deliversBody);

private:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    void complete(AnyMhegFilesystemClient::Response response);

    HttpMhegFilesystem& m_owner;
    AnyMhegFilesystemClient* m_client;
    FileReference m_requestedName;
    mutable std::mutex m_targetLock;
    FileReference m_targetName;
    unsigned m_handle = 0;
    Curl::EasyWrapper m_easy;
    bool m_easyCreated = false;
    MhegFileData m_fileData;
    MhegFileData m_cachedData;
    MemoryBufferSink m_bodySink;
    CurlResponseHeaders m_headers;
    std::atomic<bool> m_completed{false};
};

class HttpMhegFilesystem : public AnyMhegFilesystem, public ZidadThreadTarget {
public:
    enum { kCacheCapacity = 0x40000, kStackSize = 0x10000, kPriority = 1, kWaitForDataMs = 3000, kErrorPauseMs = 1000 };

    HttpMhegFilesystem(Curl::AnyCertificateProvider* certificates, MhegIcAccessRules& accessRules);
    ~HttpMhegFilesystem() override;

    bool initialise();
    void destroy();
    void closeAllRequests() {}

    void* fileOpen(const FileReference& reference, bool urgent, AnyMhegFilesystemClient* client, int cachePriority,
                   AnyMhegFilesystemClient::ContentType contentType, bool wantContent, bool restrictAccess) override;
    FileReference fileName(void* handle) override;
    FileReference targetFileName(void* handle) override;
    unsigned fileSize(void* handle) override;
    const unsigned char* fileRead(void* handle) override;
    void fileClose(void* handle) override;
    void fileUpdateCachePriority(void* handle, int priority) override;
    bool isSourceSupported(const char* source) override;

    void threadMain() override;

    MhegFileCache& cache() { return m_cache; }
    unsigned openRequests() const { return m_openRequests.load(); }

private:
    friend class HttpRequest;
    HttpMhegFilesystem(const HttpMhegFilesystem&) = delete;
    HttpMhegFilesystem& operator=(const HttpMhegFilesystem&) = delete;

    Curl::AnyCertificateProvider* m_certificates;
    MhegIcAccessRules& m_accessRules;
    ZidadThread m_thread;
    std::atomic<bool> m_running{false};
    ZidadMutex m_mutex;
    ZidadSemaphore m_wake;
    Curl::MultiWrapper m_multi;
    bool m_multiReady = false;
    std::atomic<unsigned> m_openRequests{0};
    MhegFileCache m_cache;
};

#endif
