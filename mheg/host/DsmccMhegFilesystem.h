// DsmccMhegFilesystem: the file system of "DSM:" references, files of the mounted object carousel
// opened through the DSM-CC engine's file interface, one DsmccFileRequest per open file. No thread
// of its own: completions come on the DSM-CC thread, or inside fileOpen for a cached file.
#ifndef MHEG_HOST_DSMCCMHEGFILESYSTEM_H
#define MHEG_HOST_DSMCCMHEGFILESYSTEM_H

#include "mheg/host/MhegRequestFilesystem.h"
#include "slx/dsmcc/AnyFileInterface.h"

#include <atomic>

class DsmccInterface;
class DsmccMhegFilesystem;

// The cache mode a request's cache priority asks of the carousel: -1 the default for -1, 0 for
// 0, 1 for an odd priority and 2 for an even one.
dsmcc::CacheMode mhegCacheModeFor(int cachePriority);

class DsmccFileRequest : public dsmcc::AnyFileClient {
public:
    // A null client hears nothing (the request can still be read once it completed).
    DsmccFileRequest(DsmccInterface& dsmcc, DsmccMhegFilesystem& filesystem, AnyMhegFilesystemClient* client);
    // Closes the carousel's request.
    ~DsmccFileRequest() override;

    // False when started already, for a reference that is not a valid absolute "DSM://" one, or
    // when the carousel refuses the open.
    bool start(const FileReference& reference, bool urgent, int cachePriority, bool isApplication);
    void fileRequestCompleted(dsmcc::AnyFileRequest& request) override;

    const unsigned char* fileRead() const;
    unsigned fileSize() const;
    const FileReference& fileName() const { return m_reference; }
    // The carousel path of a reference: "/" and everything after "DSM://".
    static std::string carouselPath(const FileReference& reference);

private:
    DsmccFileRequest(const DsmccFileRequest&) = delete;
    DsmccFileRequest& operator=(const DsmccFileRequest&) = delete;

    DsmccInterface& m_dsmcc;
    DsmccMhegFilesystem& m_filesystem;
    AnyMhegFilesystemClient* m_client;
    FileReference m_reference;
    std::atomic<dsmcc::AnyFileRequest*> m_request{nullptr};
    bool m_started = false;
};

class DsmccMhegFilesystem : public MhegRequestFilesystem<DsmccFileRequest> {
public:
    explicit DsmccMhegFilesystem(DsmccInterface& dsmcc) : m_dsmcc(dsmcc) {}

    void* fileOpen(const FileReference& reference, bool urgent, AnyMhegFilesystemClient* client, int cachePriority,
                   AnyMhegFilesystemClient::ContentType contentType, bool wantContent, bool restrictAccess) override;
    bool isSourceSupported(const char* source) override;

private:
    DsmccInterface& m_dsmcc;
};

#endif
