#include "mheg/host/MhegIcsXKeyFileHandler.h"

#include "mheg/host/MhegIcsXKeys.h"
#include "slx/dsmcc/FileReference.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

static QuoltTracer s_tracer("mheg_xkeyloc_filehandler", false);
static QuoltTracer s_writerTracer("mheg_ics_xkeys_writer", false);

// ---- MhegIcsXKeysBuffer ----

bool MhegIcsXKeysBuffer::initialise(unsigned size) {
    if (isAllocated()) return false;
    m_data.assign(static_cast<size_t>(size) + 1, '\0');
    m_size = size;
    m_written = 0;
    m_overrun = false;
    return true;
}

unsigned MhegIcsXKeysBuffer::write(const void* bytes, unsigned n) {
    if (!isAllocated() || bytes == nullptr) return n;
    if (n > m_size - m_written) {
        m_overrun = true;
    } else {
        std::memcpy(&m_data[m_written], bytes, n);
        m_written += n;
        m_data[m_written] = '\0';
    }
    return n;
}

void MhegIcsXKeysBuffer::clear() {
    std::string().swap(m_data);
    m_written = 0;
    m_size = 0;
    m_overrun = false;
}

// ---- MhegIcsXKeyFileHandler ----

MhegIcsXKeyFileHandler::MhegIcsXKeyFileHandler(MhegIcsCommandPoster& poster, AnyMhegIcsSource& source, MhegIcsXKeysParser& parser,
                                               MhegIcsXKeys& keys, AnyMhegIcsXkeyFileResponseHandler& handler)
    : m_poster(poster), m_source(source), m_parser(parser), m_keys(keys), m_handler(handler) {
    m_bufferLock.initialise();
}

const char* MhegIcsXKeyFileHandler::toString(int state) {
    switch (state) {
    case Stopped:
        return "stopped";
    case Started:
        return "started";
    case Reading:
        return "reading";
    default:
        return "<unknown>";
    }
}

MhegIcsXKeyFileHandler::XKeyLocReadState MhegIcsXKeyFileHandler::readState() const {
    ZidadMutexLock hold(m_lock);
    return m_state;
}

void MhegIcsXKeyFileHandler::destroy() {
    if (!m_lock.isInitialised()) return;
    stop();
    m_lock.terminate();
}

bool MhegIcsXKeyFileHandler::start(const std::string& url, unsigned long long startByte, unsigned long long endByte, int priority) {
    ZidadMutexLock hold(m_lock);
    if (m_state != Stopped) return false;
    // The source's thread may report the length before open returns: until the id is known,
    // a length reported is the new request's (no other request of ours is open).
    {
        ZidadMutexLock bufferHold(m_bufferLock);
        m_opening = true;
    }
    // The URL is the server's word: the access rules decide whether it is fetched at all.
    AnyMhegIcsSourceRequest* request = m_source.open(FileReference(url), startByte, endByte, *this, m_writer, nullptr, nullptr, true);
    {
        ZidadMutexLock bufferHold(m_bufferLock);
        m_opening = false;
        m_requestId = request != nullptr ? request->id() : ~0u;
        if (request == nullptr) {
            m_buffer.clear();
            m_bufferRequest = ~0u;
        }
    }
    if (request == nullptr) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("key file %s not fetched\n", url.c_str()));
        return false;
    }
    m_request = request;
    m_priority = priority;
    m_state = Started;
    return true;
}

bool MhegIcsXKeyFileHandler::stopLocked() {
    bool wasOpen = m_request != nullptr;
    if (wasOpen) {
        m_source.close(m_request);
        m_request = nullptr;
        m_state = Stopped;
    }
    ZidadMutexLock hold(m_bufferLock);
    m_requestId = ~0u;
    m_buffer.clear();
    m_bufferRequest = ~0u;
    return wasOpen;
}

bool MhegIcsXKeyFileHandler::stop() {
    ZidadMutexLock hold(m_lock);
    return stopLocked();
}

void MhegIcsXKeyFileHandler::sourceContentLength(unsigned requestId, unsigned long long length) {
    // The source's thread, its lock held: only the buffer's own lock is taken here.
    {
        ZidadMutexLock hold(m_bufferLock);
        if (requestId != m_requestId && !m_opening) return;
        if (length <= kMaxKeyFileSize) {
            if (!m_buffer.isAllocated() && m_buffer.initialise(static_cast<unsigned>(length))) m_bufferRequest = requestId;
            return;
        }
    }
    trace_output(&s_tracer, 2, 1, 0, trace_string("key file of %llu bytes refused\n", length));
    m_poster.post([this, requestId] { handleTooLong(requestId); });
}

unsigned MhegIcsXKeyFileHandler::Writer::write(const void* bytes, unsigned n) {
    ZidadMutexLock hold(m_owner.m_bufferLock);
    trace_output(&s_writerTracer, 5, 1, 0, trace_string("%u key file bytes\n", n));
    return m_owner.m_buffer.write(bytes, n);
}

void MhegIcsXKeyFileHandler::sourceStatus(unsigned requestId, Status status) {
    m_poster.post([this, requestId, status] { handleStatus(requestId, status); });
}

void MhegIcsXKeyFileHandler::handleTooLong(unsigned requestId) {
    {
        ZidadMutexLock hold(m_lock);
        if (m_request == nullptr || m_request->id() != requestId) return;
        stopLocked();
    }
    m_handler.keyFileData(false);
}

void MhegIcsXKeyFileHandler::handleStatus(unsigned requestId, int status) {
    enum { None, Data, Error } report = None;
    bool found = false;
    {
        ZidadMutexLock hold(m_lock);
        if (m_request == nullptr || m_request->id() != requestId || m_state == Stopped) return;
        if (status == DataStarted) {
            if (m_state == Started) m_state = Reading;
        } else if (status == Complete) {
            std::string text;
            bool held = false;
            {
                ZidadMutexLock bufferHold(m_bufferLock);
                // Bytes past the announced length mean the server's length was wrong: what was
                // kept is part of the file at best, so it gives no keys.
                if (m_bufferRequest == requestId && m_buffer.isOverrun())
                    trace_output(&s_tracer, 2, 1, 0, trace_string("key file longer than its %u announced bytes\n", m_buffer.maxSize()));
                held = m_bufferRequest == requestId && !m_buffer.isEmpty() && !m_buffer.isOverrun();
                if (held) text = m_buffer.read();
                m_buffer.clear();
            }
            if (held) {
                m_keys.prepareForNewKeyData();
                found = m_parser.parse(m_keys, text.c_str(), m_priority);
            }
            stopLocked();
            report = Data;
        } else if (status >= ChannelUnavailable && status <= OtherFailure) {
            stopLocked();
            report = Error;
        }
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("key file request %u: status %d\n", requestId, status));
    if (report == Data) m_handler.keyFileData(found);
    else if (report == Error) m_handler.keyFileError(status);
}
