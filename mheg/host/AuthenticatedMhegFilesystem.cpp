/*
 * Puts an authentication step between a client and an inner file system. An open wraps the client
 * in a request object that is itself the client of the inner open, so the inner completion arrives
 * at the request first. There it is either passed on or the request is queued for the worker
 * thread, which accepts it, fails it or fetches it again; a second fetch comes back through the
 * same completion path. The closed mark, the busy count and the queue together decide who deletes
 * a request, and the queue mutex ties them together.
 */
#include "mheg/host/AuthenticatedMhegFilesystem.h"

#include "mheg/host/MhegIcAccessRules.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

static QuoltTracer s_tracer("mheg_fs_auth", false);

// ---- AuthenticatedFileRequest ----

AuthenticatedFileRequest::~AuthenticatedFileRequest() { closeInner(); }

// The exchange hands the handle to one caller only, so the inner file is closed once even if two
// threads get here.
void AuthenticatedFileRequest::closeInner() {
    void* handle = m_handle.exchange(nullptr);
    if (handle != nullptr) m_inner.fileClose(handle);
}

bool AuthenticatedFileRequest::start(const FileReference& reference, AnyMhegFilesystemClient* client, bool urgent, int cachePriority,
                                     ContentType contentType, bool wantContent, bool restrictAccess) {
    m_reference = reference;
    m_client = client;
    m_urgent = urgent;
    m_cachePriority = cachePriority;
    m_contentType = contentType;
    m_wantContent = wantContent;
    m_restrictAccess = restrictAccess;
    return start();
}

bool AuthenticatedFileRequest::start() {
    // Leaves the handle null before a new fetch. fileRequestCompleted accepts a completion only
    // for a null or equal handle, so with the old one still stored a retry's early completion
    // would be turned away.
    closeInner();
    m_succeeded = false;
    void* handle = m_inner.fileOpen(m_reference, m_urgent, this, m_cachePriority, m_contentType, m_wantContent, m_restrictAccess);
    // A completion inside fileOpen stored the handle already.
    if (handle != nullptr) m_handle = handle;
    return handle != nullptr;
}

bool AuthenticatedFileRequest::retry() {
    // Passed to the authenticator with the next attempt, so it can tell a second try from a first.
    m_retried = true;
    m_cachePriority = 127;
    return start();
}

const unsigned char* AuthenticatedFileRequest::fileRead() {
    void* handle = m_handle.load();
    // The bytes stay hidden until complete has recorded success, even though the inner file may
    // already hold them. The two name methods have no such condition and answer for pending and
    // failed requests too.
    return handle != nullptr && m_succeeded ? m_inner.fileRead(handle) : nullptr;
}

unsigned AuthenticatedFileRequest::fileSize() {
    void* handle = m_handle.load();
    return handle != nullptr && m_succeeded ? m_inner.fileSize(handle) : 0;
}

FileReference AuthenticatedFileRequest::fileName() {
    void* handle = m_handle.load();
    return handle != nullptr ? m_inner.fileName(handle) : FileReference::invalid;
}

FileReference AuthenticatedFileRequest::targetFileName() {
    void* handle = m_handle.load();
    return handle != nullptr ? m_inner.targetFileName(handle) : FileReference::invalid;
}

bool AuthenticatedFileRequest::allowUnauthenticated() {
    // Judged by the target name of the fetched file, not by the reference the client asked for.
    int level = m_accessRules.getAuthenticationLevel(targetFileName().charArray());
    if (level == MhegIcAccessRules::NoAuthentication) return true;
    if (level == MhegIcAccessRules::ApplicationsAuthenticated) return allowUnsigned();
    return false;
}

int AuthenticatedFileRequest::authenticate(MhegFileAuthenticator& authenticator) {
    void* handle = m_handle.load();
    if (handle == nullptr) return Reject;
    // Read straight from the inner file system: this request's own fileRead still gives null, as
    // success is not yet recorded.
    MhegAuthBytes data(m_inner.fileRead(handle), m_inner.fileSize(handle));
    switch (authenticator.authenticate(m_inner.targetFileName(handle), data, m_retried)) {
    case MhegFileAuthenticator::DigestMatched:
        return Accept;
    case MhegFileAuthenticator::NoDigestNeeded:
        // A file that needs no digest passes as ContentData, but the same answer for an
        // application or scene object is a rejection.
        return allowUnsigned() ? Accept : Reject;
    case MhegFileAuthenticator::Undecided:
        return Retry;
    default:
        return Reject;
    }
}

void AuthenticatedFileRequest::complete(Response response) {
    // Set before the client is called, so that the client can read the file from inside its
    // callback.
    m_succeeded = response == Success;
    if (m_client != nullptr && !m_deleted) m_client->fileRequestCompleted(m_owner, this, response);
}

bool AuthenticatedFileRequest::fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) {
    if (&filesystem != &m_inner) return false;
    void* expected = nullptr;
    // A completion before fileOpen returned brings the handle.
    if (!m_handle.compare_exchange_strong(expected, handle) && expected != handle) return false;
    // Failures keep the inner response code, and an existence check ends here without reaching the
    // thread.
    if (!m_wantContent || response != Success) {
        complete(response);
    } else if (allowUnauthenticated()) {
        complete(Success);
    } else if (!m_deleted) {
        m_owner.postAuthRequest(this);
    }
    return true;
}

// ---- AuthenticatedMhegFilesystem ----

AuthenticatedMhegFilesystem::AuthenticatedMhegFilesystem(MhegAutoBootPublisher* publisher, AnyMhegFilesystem& underlying,
                                                         AnyMhegFilesystem& trusted, MhegIcAccessRules& accessRules, unsigned readWaitMs)
    : m_underlying(underlying), m_accessRules(accessRules), m_authenticator(publisher, underlying, trusted, readWaitMs) {}

AuthenticatedMhegFilesystem::~AuthenticatedMhegFilesystem() { stop(); }

bool AuthenticatedMhegFilesystem::initialise() {
    // May be called again after a failure: parts already initialised are kept and only the rest is
    // attempted.
    if (m_initialised) return true;
    bool ok = (m_queueMutex.isInitialised() || m_queueMutex.initialise()) && m_authenticator.initialise() &&
              (m_wake.isInitialised() || m_wake.initialise(0));
    if (ok && !m_thread.isStarted()) {
        m_exit = false;
        ok = m_thread.initialise(this, kStackSize, kPriority, "AuthenticatedMhegFilesystem");
    }
    if (!ok) trace_output(&s_tracer, 2, 1, 0, trace_string("not initialised\n"));
    m_initialised = ok;
    return ok;
}

void AuthenticatedMhegFilesystem::stop() {
    // Cleared first, so that new opens and posts are refused while the thread winds down.
    m_initialised = false;
    if (m_thread.isStarted()) {
        // Set before the signal, so that the woken thread finds it when it tests its loop
        // condition.
        m_exit = true;
        m_wake.signal();
        m_thread.terminate();
    }
    m_wake.terminate();
}

void AuthenticatedMhegFilesystem::threadMain() {
    while (!m_exit) {
        // A post signals only when it finds the queue empty, so the thread must wake itself for
        // the rest. If B and C are posted while A is being worked on, only B signals; once B is
        // done, this signal brings the thread round for C.
        if (performAuthentication()) m_wake.signal();
        m_wake.wait();
    }
}

void* AuthenticatedMhegFilesystem::fileOpen(const FileReference& reference, bool urgent, AnyMhegFilesystemClient* client, int cachePriority,
                                            AnyMhegFilesystemClient::ContentType contentType, bool wantContent, bool restrictAccess) {
    if (!m_initialised || client == nullptr) return nullptr;
    AuthenticatedFileRequest* request = new AuthenticatedFileRequest(*this, m_underlying, m_accessRules);
    ++m_openRequests;
    // Held across the inner open: a completion inside it may reach the client, which may close.
    hold(request);
    bool started = request->start(reference, client, urgent, cachePriority, contentType, wantContent, restrictAccess);
    // The open's own hold keeps the request alive here; the release below then sees the closed
    // mark and deletes it.
    if (!started) removeAuthRequest(request);
    // A request the client closed from its completion is gone: the client has done with it.
    bool closed = release(request);
    return started && !closed ? request : nullptr;
}

FileReference AuthenticatedMhegFilesystem::fileName(void* handle) {
    return m_initialised && handle != nullptr ? static_cast<AuthenticatedFileRequest*>(handle)->fileName() : FileReference::invalid;
}

FileReference AuthenticatedMhegFilesystem::targetFileName(void* handle) {
    return m_initialised && handle != nullptr ? static_cast<AuthenticatedFileRequest*>(handle)->targetFileName() : FileReference::invalid;
}

unsigned AuthenticatedMhegFilesystem::fileSize(void* handle) {
    return m_initialised && handle != nullptr ? static_cast<AuthenticatedFileRequest*>(handle)->fileSize() : 0;
}

const unsigned char* AuthenticatedMhegFilesystem::fileRead(void* handle) {
    return m_initialised && handle != nullptr ? static_cast<AuthenticatedFileRequest*>(handle)->fileRead() : nullptr;
}

void AuthenticatedMhegFilesystem::fileClose(void* handle) {
    // No check for initialisation, unlike the other calls, so handles can still be closed after
    // stop.
    if (handle == nullptr) return;
    auto* request = static_cast<AuthenticatedFileRequest*>(handle);
    if (removeAuthRequest(request)) destroy(request);
}

void AuthenticatedMhegFilesystem::hold(AuthenticatedFileRequest* request) {
    ZidadMutexLock hold(m_queueMutex);
    ++request->busy();
}

bool AuthenticatedMhegFilesystem::release(AuthenticatedFileRequest* request) {
    bool closed;
    {
        ZidadMutexLock hold(m_queueMutex);
        // Count and mark are read in one locked step, so one holder alone sees the end. With the
        // open and the thread both holding, the count is 2; after a close, the first release
        // leaves 1 and keeps the request, the second reaches 0 and deletes it.
        closed = --request->busy() == 0 && request->isDeleted();
    }
    // Outside the mutex, because the destructor calls the inner file system to close its file.
    if (closed) destroy(request);
    return closed;
}

void AuthenticatedMhegFilesystem::destroy(AuthenticatedFileRequest* request) {
    delete request;
    --m_openRequests;
}

void AuthenticatedMhegFilesystem::fileUpdateCachePriority(void* handle, int priority) {
    if (handle == nullptr) return;
    void* inner = static_cast<AuthenticatedFileRequest*>(handle)->innerHandle();
    if (inner != nullptr) m_underlying.fileUpdateCachePriority(inner, priority);
}

void AuthenticatedMhegFilesystem::postAuthRequest(AuthenticatedFileRequest* request) {
    if (!m_initialised || request == nullptr) return;
    bool wasEmpty;
    {
        ZidadMutexLock hold(m_queueMutex);
        // A request closed meanwhile is not queued again (the check and the close's mark are
        // under this mutex).
        if (request->isDeleted()) return;
        wasEmpty = m_queue.empty();
        m_queue.push_back(request);
    }
    if (wasEmpty) m_wake.signal();
}

bool AuthenticatedMhegFilesystem::removeAuthRequest(AuthenticatedFileRequest* request) {
    if (!m_queueMutex.isInitialised()) {
        request->markAsDeleted();
        return request->busy() == 0;
    }
    ZidadMutexLock hold(m_queueMutex);
    request->markAsDeleted();
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), request), m_queue.end());
    return request->busy() == 0;
}

bool AuthenticatedMhegFilesystem::performAuthentication() {
    if (!m_initialised) return false;
    AuthenticatedFileRequest* request;
    {
        ZidadMutexLock hold(m_queueMutex);
        if (m_queue.empty()) return false;
        request = m_queue.front();
        m_queue.pop_front();
        // Busy until released below: a close meanwhile only marks it closed.
        ++request->busy();
    }
    // No lock is held while the security files are read, nor across the pause.
    switch (request->authenticate(m_authenticator)) {
    case AuthenticatedFileRequest::Accept:
        request->complete(AnyMhegFilesystemClient::Success);
        break;
    case AuthenticatedFileRequest::Retry:
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s not decided: fetched again\n", request->fileName().charArray()));
        ZIDAD_Sleep(kRetryPauseMs);
        m_accessRules.forceValidation();
        // A close during the pause makes the second fetch pointless. When the retry does start,
        // nothing is reported here: its completion reports or queues the request again.
        if (!request->isDeleted() && !request->retry()) request->complete(AnyMhegFilesystemClient::Failure);
        break;
    default:
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s failed authentication\n", request->fileName().charArray()));
        request->complete(AnyMhegFilesystemClient::Failure);
        break;
    }
    // The request may be gone after this, so only the queue is looked at below.
    release(request);
    ZidadMutexLock hold(m_queueMutex);
    return !m_queue.empty();
}
