// CIMhegFilesystem: the file system of "CI:" references, files of the CI module's application
// opened through DIRU_CAMOpenFile, one CIFileRequest per open file. This receiver has no
// conditional-access interface, so every open is refused there; the request's contract stands
// for a host that has one.
#ifndef MHEG_HOST_CIMHEGFILESYSTEM_H
#define MHEG_HOST_CIMHEGFILESYSTEM_H

#include "mheg/host/MhegRequestFilesystem.h"

#include <atomic>

class CIMhegFilesystem;

class CIFileRequest {
public:
    CIFileRequest(CIMhegFilesystem& filesystem, AnyMhegFilesystemClient* client) : m_filesystem(filesystem), m_client(client) {}
    // Closes the CI handle.
    ~CIFileRequest();

    // False when started already or when the CI stack gives no handle.
    bool start(const FileReference& reference, int cachePriority);
    static void fileReadyCallback(void* handle, void* userData, unsigned size, const unsigned char* data);
    void fileReady(void* handle, unsigned size, const unsigned char* data);

    const FileReference& fileName() const { return m_reference; }
    unsigned fileSize() const { return m_size; }
    const unsigned char* fileRead() const { return m_data; }

private:
    CIFileRequest(const CIFileRequest&) = delete;
    CIFileRequest& operator=(const CIFileRequest&) = delete;

    CIMhegFilesystem& m_filesystem;
    AnyMhegFilesystemClient* m_client;
    std::atomic<void*> m_handle{nullptr};
    FileReference m_reference;
    unsigned m_size = 0;
    const unsigned char* m_data = nullptr;
};

class CIMhegFilesystem : public MhegRequestFilesystem<CIFileRequest> {
public:
    void* fileOpen(const FileReference& reference, bool urgent, AnyMhegFilesystemClient* client, int cachePriority,
                   AnyMhegFilesystemClient::ContentType contentType, bool wantContent, bool restrictAccess) override;
    bool isSourceSupported(const char* source) override;
};

#endif
