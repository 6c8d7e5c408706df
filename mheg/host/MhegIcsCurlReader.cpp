/*
 * Fetches HTTP and HTTPS resources from a given byte on and pushes them into a data sink, with one
 * thread driving the transfers of all requests. open() starts a request and wakes that thread.
 * Header lines go to the response headers, which pick out the total length and pass the lines on
 * to the key parsers; body bytes go through the request's write() to the sink. A full sink pauses
 * the transfer until the notifier reports room. Callers and the thread share m_lock, and
 * initialise() must succeed before open() gives out a request.
 */
#include "mheg/host/MhegIcsCurlReader.h"

#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegIcsXKeys.h"
#include "mheg/host/MhegInteractionChannel.h"
#include "utilities/QuoltTracer.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static QuoltTracer s_tracer("mheg_ics_reader", false);

// ---- MhegIcsResponseHeaders ----

void MhegIcsResponseHeaders::writeStart(unsigned redirectCount, bool final) {
    m_redirectCount = redirectCount;
    m_final = final;
}

namespace {

// A decimal number of at least one digit at `text` (spaces before it skipped), which must fit;
// `text` is left after it. No sign is taken: a length is never negative.
bool readNumber(const char*& text, unsigned long long& out) {
    while (*text == ' ' || *text == '\t') ++text;
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(text, &end, 10);
    if (errno == ERANGE) return false;
    text = end;
    return true;
}

// "bytes first-last/total": the total.
bool readRangeTotal(const char* text, unsigned long long& total) {
    unsigned long long first = 0, last = 0;
    while (*text == ' ' || *text == '\t') ++text;
    if (std::strncmp(text, "bytes", 5) != 0) return false;
    text += 5;
    if (!readNumber(text, first) || *text++ != '-' || !readNumber(text, last) || *text++ != '/') return false;
    return readNumber(text, total);
}

}  // namespace

unsigned MhegIcsResponseHeaders::write(const void* bytes, unsigned n) {
    if (bytes == nullptr) return n;
    std::string line(static_cast<const char*>(bytes), n);
    // Content-Range wins whichever line comes first, because the Content-Length of a partial
    // answer counts just the part: from byte 188 of 1000 it says 812, while the range total says
    // 1000. Responses before the final one are passed over, as their length is that of a
    // redirect's body.
    if (m_final && m_lengthSource != FromContentRange) {
        unsigned long long length = 0;
        const char* range = mhegIcsHeaderValue(line.c_str(), "Content-Range");
        const char* whole = mhegIcsHeaderValue(line.c_str(), "Content-Length");
        if (range != nullptr && readRangeTotal(range, length)) {
            m_contentLength = length;
            m_lengthSource = FromContentRange;
        } else if (m_lengthSource == None && whole != nullptr && readNumber(whole, length)) {
            m_contentLength = length;
            m_lengthSource = FromContentLength;
        }
    }
    // Keys and key locations are taken from redirect responses as well, ranked by the redirect
    // count.
    int priority = static_cast<int>(m_redirectCount);
    if (m_keys != nullptr) m_keys->parseHeader(line.c_str(), priority);
    if (m_keyLocation != nullptr) m_keyLocation->parseHeader(line.c_str(), priority);
    return n;
}

bool MhegIcsResponseHeaders::getContentLength(unsigned long long& length) const {
    if (m_lengthSource == None) return false;
    length = m_contentLength;
    return true;
}

// ---- MhegIcsCurlRequest ----

MhegIcsCurlRequest::MhegIcsCurlRequest(unsigned id, const FileReference& reference, AnyMhegIcsSourceClient& client,
                                       Curl::MultiWrapper& transfers, Curl::AnyCertificateProvider* certificates,
                                       Curl::AnyHttpRedirectPermission* redirects, Curl::AnyURLAccessPermission* access,
                                       AnyNotifyingDataSink& sink, MhegIcsXKeysHeaderParser* keys,
                                       MhegIcsXKeyLocationHeaderParser* keyLocation)
    : m_id(id),
      m_transfers(transfers),
      m_certificates(certificates),
      m_redirects(redirects),
      m_access(access),
      m_sink(sink),
      m_client(client),
      m_reference(reference),
      m_headers(keys, keyLocation) {}

bool MhegIcsCurlRequest::start(unsigned long long startByte) {
    // With the channel disabled the request still counts as started: the caller gets a request
    // without a transfer and learns of the failure through the client, which is called before
    // open() returns.
    if (MhegInteractionChannel::status() == MhegInteractionChannel::STATUS_DISABLED) {
        m_client.sourceStatus(m_id, AnyMhegIcsSourceClient::ChannelUnavailable);
        return true;
    }
    if (!m_notifier.initialise()) return false;
    m_sink.registerClient(m_notifier);
    m_registered = true;
    m_started = false;
    m_paused = false;
    m_position = startByte;
    if (!m_transfer.create()) {
        destroy();
        return false;
    }
    m_created = true;
    char range[48];
    // The range is left open at the end, "bytes=1880-" for start byte 1880, because stopAt() can
    // still move the end while the transfer runs; write() enforces it.
    std::snprintf(range, sizeof range, "bytes=%llu-", startByte);
    // Redirects are followed by the wrapper, each asking the redirect permission; their header
    // lines reach the headers too (a key location of a later response outranks earlier keys).
    bool ok = m_transfer.setURLAccessRestrictions(this) &&
              m_transfer.setRedirectHandling(Curl::REDIRECT_BY_PERMISSION, m_redirects, Curl::REDIRECT_HEADERS_PASSED) &&
              m_transfer.prepareGet(m_reference.charArray(), nullptr, &m_headers, this) &&
              m_transfer.addHeader("User-Agent", MhegInteractionChannel::instance().userAgent().charArray()) &&
              m_transfer.addHeader("Range", range) && m_transfer.enableLowSpeedTimeout(false);
    m_transfer.setTrustedCertProvider(m_certificates);
    if (ok) m_transferId = m_transfers.add(*this, &m_transfer, false);
    if (!ok || m_transferId == 0) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("request %u for %s not started\n", m_id, m_reference.charArray()));
        destroy();
        return false;
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("request %u: %s from byte %llu\n", m_id, m_reference.charArray(), startByte));
    return true;
}

// The sink first: the thread that frees room in it (the media player's) calls the notifier under
// the sink's lock, so once unregistered nobody resumes the transfer any more.
void MhegIcsCurlRequest::destroy() {
    if (m_registered) {
        m_sink.unregisterClient(m_notifier);
        m_registered = false;
    }
    if (m_transferId != 0) {
        delete m_transfers.remove(m_transferId);
        m_transferId = 0;
    }
    if (m_created) {
        m_transfer.destroy();
        m_created = false;
    }
}

bool MhegIcsCurlRequest::allowURL(const char* url) {
    if (url == nullptr) return false;
    return m_access == nullptr || m_access->allowURL(url);
}

// A server that ignores the range sends the whole resource (200 rather than 206): the bytes
// before the start asked for are dropped, so the sink still gets the stream from its start byte.
unsigned MhegIcsCurlRequest::write(const void* bytes, unsigned total) {
    if (!m_started) {
        unsigned long long length = 0;
        if (m_headers.getContentLength(length)) m_client.sourceContentLength(m_id, length);
        m_client.sourceStatus(m_id, AnyMhegIcsSourceClient::DataStarted);
        m_started = true;
        // For start byte 1880 and a 200 answer arriving in pieces of 1000 bytes, the first piece
        // is dropped whole and leaves 880 to skip; of the second, 880 are dropped and 120 go to
        // the sink, which moves the position from 1880 to 2000.
        m_skip = m_position > 0 && m_transfer.getResponseCode() == 200 ? m_position : 0;
    }
    // A refused write comes again whole: the skip is only used up with the bytes written.
    unsigned skipped = m_skip < total ? static_cast<unsigned>(m_skip) : total;
    bytes = static_cast<const unsigned char*>(bytes) + skipped;
    unsigned n = total - skipped;
    m_paused = false;
    // The comparison is strict, so a piece that ends exactly at the stop position takes the path
    // below and ends the transfer at once. At position 900 with stop 1000, a piece of 200 bytes is
    // cut to 100.
    if (m_position + n < m_stopPosition) {
        if (n == 0 || m_sink.write(bytes, n) == n) {
            m_position += n;
            m_skip -= skipped;
            return total;
        }
        // Position and skip stay as they were, since the same bytes are delivered again after the
        // pause; the notifier is asked for room for all n of them.
        m_paused = true;
        m_notifier.notifySpaceAvailable(*this, n);
        return Curl::EasyWrapper::pauseWriteSize();
    }
    unsigned before = m_position < m_stopPosition ? static_cast<unsigned>(m_stopPosition - m_position) : 0;
    if (before > 0 && m_sink.write(bytes, before) == before) m_position += before;
    m_transfer.cancel();
    return Curl::EasyWrapper::pauseWriteSize();
}

// Called when the sink has room again. The transfer is resumed before the wake-up, otherwise the
// reader's thread could find it still paused and go back to waiting.
void MhegIcsCurlRequest::bufferStatus(unsigned, unsigned) {
    m_transfer.resume();
    m_transfers.wakeup();
}

AnyMhegIcsSourceClient::Status MhegIcsCurlRequest::statusOf(Curl::Status status, long code) {
    switch (status) {
    case Curl::STATUS_OK:
        return code >= 100 && code <= 307 && code != 201 && code != 300 && code != 306 ? AnyMhegIcsSourceClient::Complete
                                                                                       : AnyMhegIcsSourceClient::HttpFailure;
    case Curl::STATUS_NOT_STARTED:
        return AnyMhegIcsSourceClient::OtherFailure;
    // write() cancels a transfer that has reached its stop position, so an abort is the normal end
    // of a bounded fetch.
    case Curl::STATUS_ABORTED:
        return AnyMhegIcsSourceClient::Complete;
    case Curl::STATUS_INTERFACE_FAILED:
        return AnyMhegIcsSourceClient::ChannelUnavailable;
    case Curl::STATUS_CONNECTION_FAILED:
        return AnyMhegIcsSourceClient::NetworkFailure;
    case Curl::STATUS_BAD_ANSWER:
        return AnyMhegIcsSourceClient::HttpFailure;
    default:
        return AnyMhegIcsSourceClient::OtherFailure;
    }
}

void MhegIcsCurlRequest::requestCompleted(Curl::EasyWrapper* transfer, Curl::Status status) {
    if (transfer != &m_transfer) return;
    long code = m_transfer.getResponseCode();
    AnyMhegIcsSourceClient::Status reported = statusOf(status, code);
    trace_output(&s_tracer, 4, 1, 0, trace_string("request %u: status %d, HTTP %ld: %d\n", m_id, status, code, reported));
    m_client.sourceStatus(m_id, reported);
}

// ---- MhegIcsCurlReader ----

MhegIcsCurlReader::CallerLock::CallerLock(MhegIcsCurlReader& reader) : m_reader(reader) {
    // The reader's thread polls with m_lock held, so a plain lock could wait for the whole of
    // m_waitForDataMs. Counting the caller first and then waking the poll makes the thread let go
    // and stay off the lock while it sleeps.
    ++m_reader.m_callers;
    if (m_reader.m_transfersReady) m_reader.m_transfers.wakeup();
    m_reader.m_lock.lock();
}

MhegIcsCurlReader::CallerLock::~CallerLock() {
    m_reader.m_lock.unlock();
    --m_reader.m_callers;
}

bool MhegIcsCurlReader::initialise() {
    Curl::Share* share = MhegInteractionChannel::instance().curlShare();
    bool ok = m_lock.initialise() && m_wake.initialise(0) && share != nullptr && m_transfers.initialise(share);
    // Set before the thread starts, because destroy() uses it to tell whether m_lock and
    // m_transfers may be touched after a failure here.
    m_transfersReady = ok;
    ok = ok && startThread();
    if (!ok) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("not initialised (interaction channel %s)\n", share != nullptr ? "open" : "closed"));
        destroy();
    }
    return ok;
}

bool MhegIcsCurlReader::startThread() {
    if (m_thread.isStarted()) return false;
    // Must be set before the thread exists, since threadMain() leaves its loop on the first
    // wake-up that finds it false.
    m_running = true;
    if (m_thread.initialise(this, kStackSize, kPriority, "MhegIcsReader")) return true;
    m_running = false;
    return false;
}

void MhegIcsCurlReader::stopThread() {
    if (!m_thread.isStarted()) return;
    // Cleared before both wake-ups, so the thread sees it whether it was waiting on m_wake or in
    // the poll.
    m_running = false;
    m_wake.signal();
    if (m_transfersReady) m_transfers.wakeup();
    m_thread.terminate();
}

void MhegIcsCurlReader::destroy() {
    stopThread();
    if (m_transfersReady) {
        ZidadMutexLock hold(m_lock);
        m_transfers.destroy();
        m_transfersReady = false;
    }
    m_wake.terminate();
}

bool MhegIcsCurlReader::isUrlSupported(const FileReference& reference) {
    return reference.source() == "http:" || reference.source() == "https:";
}

AnyMhegIcsSourceRequest* MhegIcsCurlReader::open(const FileReference& reference, unsigned long long start, unsigned long long end,
                                                 AnyMhegIcsSourceClient& client, AnyNotifyingDataSink& sink,
                                                 MhegIcsXKeysHeaderParser* keys, MhegIcsXKeyLocationHeaderParser* keyLocation,
                                                 bool accessCheck) {
    if (!reference.isValid() || reference.isRelative() || !isUrlSupported(reference)) return nullptr;
    CallerLock hold(*this);
    if (!m_transfersReady) return nullptr;
    // The redirect permission is passed in either case; accessCheck decides just whether
    // allowURL() asks the rules. A start that fails still uses up its id, so the next request gets
    // a different one.
    MhegIcsCurlRequest* request = new MhegIcsCurlRequest(m_nextId++, reference, client, m_transfers, m_certificates, &m_accessRules,
                                                         accessCheck ? &m_accessRules : nullptr, sink, keys, keyLocation);
    if (!request->start(start)) {
        delete request;
        return nullptr;
    }
    // Setting the end after the transfer was added is in time, because the thread needs m_lock,
    // held here, to perform it. The byte at end itself is not written to the sink.
    request->stopAt(end);
    m_wake.signal();
    return request;
}

void MhegIcsCurlReader::stopAt(AnyMhegIcsSourceRequest* request, unsigned long long end) {
    if (request == nullptr) return;
    CallerLock hold(*this);
    static_cast<MhegIcsCurlRequest*>(request)->stopAt(end);
}

void MhegIcsCurlReader::close(AnyMhegIcsSourceRequest* request) {
    if (request == nullptr) return;
    CallerLock hold(*this);
    delete static_cast<MhegIcsCurlRequest*>(request);
}

void MhegIcsCurlReader::threadMain() {
    while (true) {
        m_wake.wait();
        if (!m_running) break;
        Curl::Status status;
        int running = 0;
        {
            ZidadMutexLock hold(m_lock);
            status = m_transfers.perform(running);
            // While transfers run the thread signals itself, so the next round does not depend on
            // a caller; with none left it sleeps until open() or stopThread() signals.
            if (running > 0) m_wake.signal();
        }
        if (status == Curl::STATUS_CALL_AGAIN) continue;
        if (status != Curl::STATUS_OK) {
            if (m_running) ZIDAD_Sleep(kErrorPauseMs);
            continue;
        }
        if (running > 0) {
            bool activity = false;
            bool yield = false;
            {
                // A caller counted before this check has woken the wait already (the wake-up
                // is kept until a wait takes it), one counted after it wakes the wait.
                ZidadMutexLock hold(m_lock);
                if (m_callers == 0)
                    activity = m_transfers.pollForData(m_waitForDataMs);
                else
                    yield = true;
            }
            // Slept outside the lock: a waiting caller gets its chance to take it, and a poll that
            // returns at once with nothing does not become a busy loop.
            if (yield || !activity) ZIDAD_Sleep(1);
        }
    }
}
