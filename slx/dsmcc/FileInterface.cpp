#include "slx/dsmcc/FileInterface.h"

#include "slx/dsmcc/QuoltDsmcc.h"
#include "utilities/QuoltTracer.h"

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
    const FileRequestParameters chosen = parameters ? *parameters : FileRequestParameters();
    return m_requests.open(
        path, s_tracer, [&] { return new (std::nothrow) FileRequest(*this, *m_engine, client); },
        [&](FileRequest& request) { return request.start(path, chosen); });
}

// Outside the list's mutex the request closes its engine request (deferred inside a completion).
bool FileInterface::fileClose(AnyFileRequest* request) { return !request || m_requests.close(request); }

void FileInterface::closeAllRequests() { m_requests.closeAll(); }

unsigned FileInterface::openRequestCount() { return m_requests.count(); }

}  // namespace dsmcc
