/*
 * Fetches "http:" and "https:" files with curl on one worker thread, behind a file cache. fileOpen
 * answers from the cache when it may; otherwise it starts an HttpRequest, adds it to the shared
 * multi handle and wakes the thread, which drives the transfers. requestCompleted turns the
 * outcome into a response, files a delivered body in the cache and tells the client. m_mutex
 * guards the multi handle between the thread, fileOpen and fileClose. initialise must succeed
 * before fileOpen accepts anything, and each handle it returns goes back through fileClose.
 */
#include "mheg/host/HttpMhegFilesystem.h"

#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegInteractionChannel.h"
#include "network/CurlUtils.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <cstring>

static QuoltTracer s_tracer("mheg_fs_http", false);

namespace {

// "Sun, 6 Jan 2026 08:49:37 GMT": the day of the month without a leading zero.
std::string httpDate(DateTime time) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // day() and month() count from zero, so 5 and 0 print as "6 Jan"; the modulo keeps both
    // indexes inside their tables.
    snprintf(text, sizeof text, "%s, %u %s %u %02u:%02u:%02u GMT", days[time.dayOfWeek() % 7], time.day() + 1,
             months[time.month() % 12], time.year(), time.hour(), time.minutes(), time.seconds());
    return text;
}

}  // namespace

// ---- HttpRequest ----

HttpRequest::HttpRequest(HttpMhegFilesystem& owner, AnyMhegFilesystemClient* client, const FileReference& reference,
                         const MhegFileData& fileData, GrowableBuffer* target, const MhegFileData& cachedData)
    : m_owner(owner), m_client(client), m_requestedName(reference), m_targetName(reference), m_fileData(fileData),
      m_cachedData(cachedData), m_bodySink(target) {}

// A request answered from the cache: it is complete from the start, has no body sink and is not
// passed to start.
HttpRequest::HttpRequest(HttpMhegFilesystem& owner, AnyMhegFilesystemClient* client, const FileReference& reference,
                         const MhegFileData& cachedData)
    : m_owner(owner), m_client(client), m_requestedName(reference), m_targetName(reference), m_fileData(cachedData),
      m_bodySink(nullptr) {
    m_completed = true;
}

HttpRequest::~HttpRequest() { destroy(); }

// Takes the transfer out of the multi handle before destroying the easy handle it uses. Each step
// resets its own marker, so the failure paths of start and the destructor can both call this.
void HttpRequest::destroy() {
    if (m_handle != 0) {
        delete m_owner.m_multi.remove(m_handle);
        m_handle = 0;
    }
    if (m_easyCreated) {
        m_easy.destroy();
        m_easyCreated = false;
    }
}

void HttpRequest::complete(AnyMhegFilesystemClient::Response response) {
    if (response != AnyMhegFilesystemClient::Success) m_fileData.clear();
    // Set before the client is called, since fileRead and fileSize give nothing until then and the
    // client may read from within the callback.
    m_completed = true;
    if (m_client != nullptr) m_client->fileRequestCompleted(m_owner, this, response);
}

bool HttpRequest::start(bool wantContent, bool restrictAccess) {
    int status = MhegInteractionChannel::status();
    if (status == MhegInteractionChannel::STATUS_DISABLED || status == MhegInteractionChannel::STATUS_NOT_CONNECTED ||
        MhegInteractionChannel::instance().curlShare() == nullptr) {
        // An unavailable channel is reported through the client, not as a failed open: the caller
        // still gets a handle and must close it. False is returned in the cases where the client
        // has heard nothing.
        complete(AnyMhegFilesystemClient::ChannelUnavailable);
        return true;
    }
    if (!m_easy.create()) {
        destroy();
        return false;
    }
    m_easyCreated = true;
    int priority = m_fileData.priority();
    bool ok = MhegInteractionChannel::prepareTransfer(
        m_easy, restrictAccess ? this : nullptr, &m_owner.m_accessRules, m_owner.m_certificates, [&] {
            if (!m_easy.prepareGet(m_requestedName.charArray(), nullptr, &m_headers, wantContent ? &m_bodySink : nullptr)) return false;
            // The priority picks the caching headers: 0 bypasses caches, an even one such as 4
            // accepts stale copies, and an odd one such as 3, or -1, asks for revalidation.
            if (priority == 0) return m_easy.addHeader("Cache-Control", "no-cache, no-transform") && m_easy.addHeader("Pragma", "no-cache");
            if (priority != -1 && priority % 2 == 0) return m_easy.addHeader("Cache-Control", "max-stale, no-transform");
            bool added = m_easy.addHeader("Cache-Control", "no-transform, max-age=0");
            // The date is sent only with a cached copy at hand, because a 304 answer has no body
            // and must be served from that copy.
            if (added && m_cachedData.buffer() != nullptr && m_cachedData.lastModified() != DateTime::invalid)
                added = m_easy.addHeader("If-Modified-Since", httpDate(m_cachedData.lastModified()).c_str());
            return added;
        });
    if (!ok) {
        destroy();
        return false;
    }
    m_handle = m_owner.m_multi.add(*this, &m_easy, false);
    if (m_handle == 0) {
        destroy();
        return false;
    }
    return true;
}

// Maps a transfer's outcome to the client's response: 200 and 206 are Success with a body, 304 is
// Success without one, and 201, 301 or 404 are ServerError. The HTTP code counts only for
// STATUS_OK.
AnyMhegFilesystemClient::Response HttpRequest::responseOf(Curl::Status status, long code, bool* deliversBody) {
    *deliversBody = false;
    switch (status) {
    case Curl::STATUS_OK:
        // Only a 2xx answer is the file; 201 names a resource that was made, not this one, and a
        // 1xx or a 3xx that was not followed carries no file at all.
        if (code >= 200 && code <= 299 && code != 201) {
            *deliversBody = true;
            return AnyMhegFilesystemClient::Success;
        }
        if (code == 304) return AnyMhegFilesystemClient::Success;
        return AnyMhegFilesystemClient::ServerError;
    case Curl::STATUS_INTERFACE_FAILED:
        return AnyMhegFilesystemClient::ChannelUnavailable;
    case Curl::STATUS_CONNECTION_FAILED:
        return AnyMhegFilesystemClient::NetworkError;
    case Curl::STATUS_BAD_ANSWER:
        return AnyMhegFilesystemClient::ServerError;
    default:
        return AnyMhegFilesystemClient::Failure;
    }
}

void HttpRequest::requestCompleted(Curl::EasyWrapper* transfer, Curl::Status status) {
    if (transfer != &m_easy) return;
    long code = status == Curl::STATUS_OK ? m_easy.getResponseCode() : 0;
    bool deliversBody = false;
    AnyMhegFilesystemClient::Response response = responseOf(status, code, &deliversBody);
    if (deliversBody) {
        // Dated before it is cached, so that a later open can send the date as If-Modified-Since.
        m_fileData.setLastModified(m_headers.lastModified());
        // Filed under the last URL that was allowed, which differs from the requested one after a
        // redirect.
        m_owner.m_cache.addFile(targetFileName(), m_fileData);
    } else if (response == AnyMhegFilesystemClient::Success) {
        // 304: the cached copy is the file. Without one the answer delivers nothing.
        if (m_cachedData.buffer() != nullptr) {
            m_fileData = m_cachedData;
        } else {
            response = AnyMhegFilesystemClient::ServerError;
        }
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("%s: status %d, HTTP %ld, response %d\n", targetFileName().charArray(), status, code, response));
    complete(response);
}

bool HttpRequest::allowURL(const char* url) {
    if (url == nullptr || !m_owner.m_accessRules.allowURL(url)) return false;
    std::lock_guard<std::mutex> hold(m_targetLock);
    // Recorded only once the rules accept the URL, so a refused one leaves the earlier target in
    // place. The lock is needed because targetFileName can be called from another thread.
    m_targetName = FileReference(url);
    return true;
}

bool HttpRequest::allowRedirectedURL(const char* url) {
    // A redirect may lead only where the server list lets the first URL go.
    if (url == nullptr || !m_owner.m_accessRules.allowRedirectedURL(url)) return false;
    std::lock_guard<std::mutex> hold(m_targetLock);
    m_targetName = FileReference(url);
    return true;
}

FileReference HttpRequest::targetFileName() const {
    std::lock_guard<std::mutex> hold(m_targetLock);
    return m_targetName;
}

const unsigned char* HttpRequest::fileRead() const {
    // A body still being received stays hidden until complete has run.
    if (!m_completed || m_fileData.buffer() == nullptr) return nullptr;
    return m_fileData.buffer()->buffer();
}

unsigned HttpRequest::fileSize() const {
    if (!m_completed) return 0;
    return m_fileData.size();
}

unsigned HttpRequest::CurlResponseHeaders::write(const void* data, unsigned length) {
    static const char kName[] = "Last-Modified:";
    const size_t nameLength = sizeof kName - 1;
    // The length test comes first, so the comparison does not read past a short header line.
    if (data != nullptr && length > nameLength && std::memcmp(data, kName, nameLength) == 0) {
        const char* text = static_cast<const char*>(data) + nameLength;
        unsigned n = length - static_cast<unsigned>(nameLength);
        while (n > 0 && (*text == ' ' || *text == '\t')) ++text, --n;
        while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ')) --n;
        // The text is not null-terminated, so its trimmed length goes along. A later Last-Modified
        // line replaces an earlier one.
        m_lastModified = Curl::CurlUtils::getDate(quolt::String(text, n));
    }
    // The whole length is reported even for headers that are ignored, as libcurl takes a smaller
    // count for an error and ends the transfer.
    return length;
}

// ---- HttpMhegFilesystem ----

HttpMhegFilesystem::HttpMhegFilesystem(Curl::AnyCertificateProvider* certificates, MhegIcAccessRules& accessRules)
    : m_certificates(certificates), m_accessRules(accessRules), m_cache(kCacheCapacity) {}

HttpMhegFilesystem::~HttpMhegFilesystem() { destroy(); }

bool HttpMhegFilesystem::initialise() {
    // Calling this on a running file system stops it and returns false.
    if (m_thread.isStarted()) {
        destroy();
        return false;
    }
    Curl::Share* share = MhegInteractionChannel::instance().curlShare();
    bool ok = m_mutex.initialise() && m_wake.initialise(0) && share != nullptr && m_multi.initialise(share);
    // Remembers whether the multi handle came up, so that destroy leaves one alone that did not.
    m_multiReady = ok;
    ok = ok && m_cache.initialise();
    if (ok) {
        // Set before the thread starts, because threadMain leaves its loop when it wakes and finds
        // this false.
        m_running = true;
        ok = m_thread.initialise(this, kStackSize, kPriority, "HttpMhegFilesystem");
    }
    if (!ok) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("not initialised (interaction channel %s)\n", share != nullptr ? "open" : "closed"));
        destroy();
    }
    return ok;
}

void HttpMhegFilesystem::destroy() {
    if (m_thread.isStarted()) {
        // Cleared before the signal, so that the thread wakes from its wait, sees it and leaves.
        // The cache and the multi handle are torn down after the thread.
        m_running = false;
        m_wake.signal();
        m_thread.terminate();
    }
    m_running = false;
    m_cache.clearCache();
    if (m_multiReady) {
        m_multi.destroy();
        m_multiReady = false;
    }
    m_wake.terminate();
    // The mutex stays until the file system goes: a request still open is closed under it.
}

void HttpMhegFilesystem::threadMain() {
    while (true) {
        // Sleeps until fileOpen or destroy signals, or until the pass before left transfers
        // running.
        m_wake.wait();
        if (!m_running) break;
        Curl::Status status;
        int running = 0;
        {
            ZidadMutexLock hold(m_mutex);
            status = m_multi.perform(running);
            // Signals itself while transfers remain, which brings the loop round again; with none
            // left the next wait blocks.
            if (running > 0) m_wake.signal();
            if (status == Curl::STATUS_OK && running > 0) m_multi.waitForData(kWaitForDataMs);
        }
        // Pauses with the mutex released, so a repeating error neither spins the thread nor keeps
        // fileOpen and fileClose waiting.
        if (status != Curl::STATUS_OK && status != Curl::STATUS_CALL_AGAIN) ZIDAD_Sleep(kErrorPauseMs);
    }
}

void* HttpMhegFilesystem::fileOpen(const FileReference& reference, bool, AnyMhegFilesystemClient* client, int cachePriority,
                                   AnyMhegFilesystemClient::ContentType contentType, bool wantContent, bool restrictAccess) {
    if (!reference.isValid() || reference.isRelative() || !isSourceSupported(reference.source().c_str()) || client == nullptr ||
        !m_running)
        return nullptr;
    int priority = cachePriority;
    // Application and scene objects are not opened with priority 0: raised to 1, they may come
    // from the cache and are otherwise revalidated.
    if (priority == 0 && (contentType == AnyMhegFilesystemClient::ApplicationObject || contentType == AnyMhegFilesystemClient::SceneObject))
        priority = 1;
    // Stays filled when a copy is found but may not be served directly; the request below then
    // uses it for revalidation.
    MhegFileData cached;
    if (priority > 0 || priority == -1) {
        if (m_cache.readFile(reference, &cached)) {
            // With -1 the copy's own stored priority decides whether it may be served.
            int deciding = priority == -1 ? cached.priority() : priority;
            // A restricted request is served from the cache only while the server list still allows its URL.
            if (MhegFileCache::isKept(deciding) && (!restrictAccess || m_accessRules.allowURL(reference.charArray()))) {
                HttpRequest* request = new HttpRequest(*this, client, reference, cached);
                ++m_openRequests;
                // The client is called before fileOpen returns, so it first meets the handle as
                // the callback's argument.
                client->fileRequestCompleted(*this, request, AnyMhegFilesystemClient::Success);
                return request;
            }
        }
    }
    // One buffer serves as both body sink and file data, so what the transfer writes is what
    // fileRead returns.
    GrowableBuffer* buffer = new GrowableBuffer();
    MhegFileData fileData(buffer, priority);
    HttpRequest* request = new HttpRequest(*this, client, reference, fileData, buffer, cached);
    bool started;
    {
        ZidadMutexLock hold(m_mutex);
        // Under the mutex, because start adds to the multi handle that the thread drives.
        started = request->start(wantContent, restrictAccess);
    }
    if (!started) {
        // A failed start has already released its transfer, so this delete needs no mutex.
        delete request;
        return nullptr;
    }
    ++m_openRequests;
    m_wake.signal();
    return request;
}

FileReference HttpMhegFilesystem::fileName(void* handle) {
    return handle != nullptr ? static_cast<HttpRequest*>(handle)->fileName() : FileReference::invalid;
}

// The URL reached after redirects, where fileName gives the name the request is known by.
FileReference HttpMhegFilesystem::targetFileName(void* handle) {
    return handle != nullptr ? static_cast<HttpRequest*>(handle)->targetFileName() : FileReference::invalid;
}

unsigned HttpMhegFilesystem::fileSize(void* handle) { return handle != nullptr ? static_cast<HttpRequest*>(handle)->fileSize() : 0; }

const unsigned char* HttpMhegFilesystem::fileRead(void* handle) {
    return handle != nullptr ? static_cast<HttpRequest*>(handle)->fileRead() : nullptr;
}

void HttpMhegFilesystem::fileClose(void* handle) {
    if (handle == nullptr) return;
    ZidadMutexLock hold(m_mutex);
    // The destructor may remove a running transfer from the multi handle, which must not happen
    // during a perform; hence the mutex.
    delete static_cast<HttpRequest*>(handle);
    --m_openRequests;
}

void HttpMhegFilesystem::fileUpdateCachePriority(void* handle, int priority) {
    if (handle == nullptr) return;
    // Changes the cache entry only; a transfer under way keeps the headers it was sent with.
    m_cache.updatePriority(static_cast<HttpRequest*>(handle)->fileName(), priority);
}

bool HttpMhegFilesystem::isSourceSupported(const char* source) {
    // The colon is part of the source: "http" alone is not accepted.
    return source != nullptr && (std::strcmp(source, "http:") == 0 || std::strcmp(source, "https:") == 0);
}
