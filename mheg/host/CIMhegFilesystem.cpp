/*
 * Opens "CI:" files through DIRU_CAMOpenFile and tells the client when the callback reports a
 * result. fileOpen checks the reference and starts a new request, which passes itself as user data
 * so that the callback can find it again. The handle becomes known from the open's return or from
 * the callback, whichever comes first, so m_handle is atomic and set by compare-and-exchange.
 */
#include "mheg/host/CIMhegFilesystem.h"

#include "ivra/diru/DiruApplications.h"

#include <cstring>
#include <new>

CIFileRequest::~CIFileRequest() {
    void* handle = m_handle.exchange(nullptr);
    if (handle != nullptr) DIRU_CAMCloseFile(handle);
}

bool CIFileRequest::start(const FileReference& reference, int cachePriority) {
    if (m_handle.load() != nullptr) return false;
    m_reference = reference;
    void* handle = DIRU_CAMOpenFile(reference.charArray(), cachePriority, &CIFileRequest::fileReadyCallback, this);
    if (handle == nullptr) return false;
    void* expected = nullptr;
    // If the callback ran inside the open, m_handle is already set and this exchange changes
    // nothing.
    m_handle.compare_exchange_strong(expected, handle);
    return true;
}

void CIFileRequest::fileReadyCallback(void* handle, void* userData, unsigned size, const unsigned char* data) {
    if (userData != nullptr) static_cast<CIFileRequest*>(userData)->fileReady(handle, size, data);
}

void CIFileRequest::fileReady(void* handle, unsigned size, const unsigned char* data) {
    void* expected = nullptr;
    // The first callback may store the handle itself; one carrying a different handle is dropped.
    if (!m_handle.compare_exchange_strong(expected, handle) && expected != handle) return;
    m_size = size;
    m_data = data;
    if (m_client != nullptr)
        m_client->fileRequestCompleted(m_filesystem, this, data != nullptr ? AnyMhegFilesystemClient::Success : AnyMhegFilesystemClient::Failure);
}

void* CIMhegFilesystem::fileOpen(const FileReference& reference, bool, AnyMhegFilesystemClient* client, int cachePriority,
                                 AnyMhegFilesystemClient::ContentType, bool, bool) {
    if (!reference.isValid() || reference.isRelative() || reference.source() != "CI:") return nullptr;
    return adopt(new (std::nothrow) CIFileRequest(*this, client),
                 [&](CIFileRequest& request) { return request.start(reference, cachePriority); });
}

bool CIMhegFilesystem::isSourceSupported(const char* source) { return source != nullptr && std::strcmp(source, "CI:") == 0; }
