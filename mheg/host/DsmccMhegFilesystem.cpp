/*
 * Opens "DSM:" files through the engine's file interface and passes each completion on to the MHEG
 * client. fileOpen makes a request, whose start checks the reference, translates it into a
 * carousel path and cache parameters, and opens it. The engine's request pointer arrives either
 * from the open's return or from the completion, so m_request is atomic and the first to come
 * stores it. Size and data are read from the engine's request on demand, not kept here.
 */
#include "mheg/host/DsmccMhegFilesystem.h"

#include "slx/dsmcc/DsmccInterface.h"
#include "slx/dsmcc/FileInterface.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

static QuoltTracer s_tracer("mheg_fs_dsmcc", false);

dsmcc::CacheMode mhegCacheModeFor(int cachePriority) {
    if (cachePriority == -1) return -1;
    if (cachePriority == 0) return 0;
    // Bit 0 tells odd from even: priority 3 gives 1, priority 4 gives 2.
    return (cachePriority & 1) != 0 ? 1 : 2;
}

DsmccFileRequest::DsmccFileRequest(DsmccInterface& dsmcc, DsmccMhegFilesystem& filesystem, AnyMhegFilesystemClient* client)
    : m_dsmcc(dsmcc), m_filesystem(filesystem), m_client(client) {}

DsmccFileRequest::~DsmccFileRequest() {
    dsmcc::AnyFileRequest* request = m_request.exchange(nullptr);
    if (request == nullptr) return;
    dsmcc::FileInterface* files = m_dsmcc.fileInterface();
    // The exchange above has emptied m_request, so the engine's request is closed once at most.
    if (files != nullptr) files->fileClose(request);
}

std::string DsmccFileRequest::carouselPath(const FileReference& reference) { return reference.asString().substr(5); }

bool DsmccFileRequest::start(const FileReference& reference, bool urgent, int cachePriority, bool isApplication) {
    if (m_started) return false;
    // Only a valid absolute carousel reference reaches the carousel: "DSM://../x" would climb out
    // of the carousel's root.
    if (std::strncmp(reference.charArray(), "DSM://", 6) != 0 || !reference.isValid() || reference.isRelative()) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("refused %s\n", reference.charArray()));
        return false;
    }
    dsmcc::FileInterface* files = m_dsmcc.fileInterface();
    if (files == nullptr) return false;
    // Set, like the reference, before the open, because the completion can arrive inside it and
    // the client may then ask for the name. It stays set when the open is refused, so a request
    // cannot be started twice.
    m_started = true;
    m_reference = reference;
    dsmcc::FileRequestParameters parameters;
    parameters.urgent = urgent;
    parameters.cacheMode = mhegCacheModeFor(cachePriority);
    parameters.cachePriority = cachePriority;
    parameters.launchOrSpawnApp = isApplication;
    dsmcc::AnyFileRequest* request = files->fileOpen(quolt::String(carouselPath(reference).c_str()), *this, &parameters);
    if (request == nullptr) return false;
    // A completion inside fileOpen has stored it already.
    dsmcc::AnyFileRequest* expected = nullptr;
    m_request.compare_exchange_strong(expected, request);
    return true;
}

void DsmccFileRequest::fileRequestCompleted(dsmcc::AnyFileRequest& request) {
    dsmcc::AnyFileRequest* expected = nullptr;
    // Stores the pointer if start has not done so yet, which lets the client read the file from
    // within the callback; a completion for any other request is ignored.
    if (!m_request.compare_exchange_strong(expected, &request) && expected != &request) return;
    AnyMhegFilesystemClient::Response response =
        request.status() == dsmcc::AnyFileRequest::kReady ? AnyMhegFilesystemClient::Success : AnyMhegFilesystemClient::Failure;
    if (m_client != nullptr) m_client->fileRequestCompleted(m_filesystem, this, response);
}

const unsigned char* DsmccFileRequest::fileRead() const {
    dsmcc::AnyFileRequest* request = m_request.load();
    const unsigned char* data = nullptr;
    unsigned long size = 0;
    // Null while no engine request is known or while it has no contents to give.
    return request != nullptr && request->contents(data, size) ? data : nullptr;
}

unsigned DsmccFileRequest::fileSize() const {
    dsmcc::AnyFileRequest* request = m_request.load();
    const unsigned char* data = nullptr;
    unsigned long size = 0;
    return request != nullptr && request->contents(data, size) ? unsigned(size) : 0;
}

void* DsmccMhegFilesystem::fileOpen(const FileReference& reference, bool urgent, AnyMhegFilesystemClient* client, int cachePriority,
                                    AnyMhegFilesystemClient::ContentType contentType, bool, bool) {
    return adopt(new (std::nothrow) DsmccFileRequest(m_dsmcc, *this, client), [&](DsmccFileRequest& request) {
        // An application object is flagged to the engine as a launch or spawn.
        return request.start(reference, urgent, cachePriority, contentType == AnyMhegFilesystemClient::ApplicationObject);
    });
}

bool DsmccMhegFilesystem::isSourceSupported(const char* source) { return source != nullptr && std::strcmp(source, "DSM:") == 0; }
