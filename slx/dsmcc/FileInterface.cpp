#include "slx/dsmcc/FileInterface.h"

#include "slx/dsmcc/QuoltDsmcc.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <new>

static QuoltTracer s_tracer("dsmcc/file", false);

namespace dsmcc {

FileRequest::FileRequest(FileInterface& fileInterface, QuoltDsmcc& engine, AnyFileClient& client)
    : m_interface(fileInterface), m_engine(engine), m_client(client) {}

FileRequest::~FileRequest() { m_engine.fileClose(m_handle.load()); }

unsigned FileRequest::start(const quolt::String& path, const FileRequestParameters& parameters) {
    m_path = path;
    uintptr_t handle = 0;
    unsigned result = m_engine.fileOpen(path, &handle, parameters.urgent, &FileRequest::fileReadyCallback, this,
                                        convertToCachePriority(parameters.cacheMode, parameters.cachePriority),
                                        parameters.launchOrSpawnApp, false);
    // The call-back may have stored it already, from inside fileOpen.
    if (result == 0) m_handle.store(handle);
    return result;
}

bool FileRequest::fileReadyCallback(const char* path, ::FileRequest* handle, const void* data, void* userData) {
    if (!userData) return false;
    static_cast<FileRequest*>(userData)->fileReady(path, handle, data);
    return true;
}

bool FileRequest::fileReady(const char*, ::FileRequest* handle, const void* data) {
    uintptr_t mine = m_handle.load();
    uintptr_t theirs = reinterpret_cast<uintptr_t>(handle);
    if (mine != 0 && mine != theirs) return false;
    m_handle.store(theirs);
    m_status.store(data != nullptr ? kReady : kFailed);
    m_client.fileRequestCompleted(*this);
    return true;
}

AnyFileInterface& FileRequest::fileInterface() const { return m_interface; }

bool FileRequest::contents(const unsigned char*& data, unsigned long& size) const {
    if (m_status.load() != kReady) {
        data = nullptr;
        size = 0;
        return false;
    }
    data = m_engine.fileRead(m_handle.load());
    size = m_engine.fileSize(m_handle.load());
    return true;
}

FileInterface::~FileInterface() { closeAllRequests(); }

bool FileInterface::initialise(QuoltDsmcc& engine) {
    m_engine = &engine;
    return true;
}

AnyFileRequest* FileInterface::fileOpen(const quolt::String& path, AnyFileClient& client,
                                        const FileRequestParameters* parameters) {
    if (!m_engine) return nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_requests.size() + m_starting >= kMaxRequests) {
            trace_output(&s_tracer, 2, 1, 0,
                         trace_string("%u requests open: %s refused\n", unsigned(kMaxRequests), path.charArray()));
            return nullptr;
        }
        ++m_starting;
    }
    FileRequestParameters defaults;
    FileRequest* request = new (std::nothrow) FileRequest(*this, *m_engine, client);
    bool started = request && request->start(path, parameters ? *parameters : defaults) == 0;
    if (!started) {
        delete request;
        request = nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_starting;
    if (request) m_requests.push_back(request);
    return request;
}

bool FileInterface::fileClose(AnyFileRequest* request) {
    if (!request) return true;
    FileRequest* found = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find(m_requests.begin(), m_requests.end(), request);
        if (it == m_requests.end()) return false;
        found = *it;
        m_requests.erase(it);
    }
    // Outside the list mutex: the engine takes its main mutex (or defers inside a completion).
    delete found;
    return true;
}

void FileInterface::closeAllRequests() {
    std::vector<FileRequest*> requests;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        requests.swap(m_requests);
    }
    for (FileRequest* request : requests) delete request;
}

unsigned FileInterface::openRequestCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return unsigned(m_requests.size());
}

}  // namespace dsmcc
