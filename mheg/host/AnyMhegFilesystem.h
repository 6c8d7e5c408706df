// AnyMhegFilesystem: an asynchronous file system of MHEG content (carousel, CI, HTTP, hybrid).
// fileOpen returns a request handle or null; the completion reaches the client once.
#ifndef MHEG_HOST_ANYMHEGFILESYSTEM_H
#define MHEG_HOST_ANYMHEGFILESYSTEM_H

#include "mheg/host/AnyMhegFilesystemClient.h"
#include "slx/dsmcc/FileReference.h"

class AnyMhegFilesystem {
public:
    virtual void* fileOpen(const FileReference& reference, bool urgent, AnyMhegFilesystemClient* client, int cachePriority,
                           AnyMhegFilesystemClient::ContentType contentType, bool wantContent, bool restrictAccess) = 0;
    virtual FileReference fileName(void* handle) = 0;
    virtual FileReference targetFileName(void* handle) = 0;
    virtual unsigned fileSize(void* handle) = 0;
    virtual const unsigned char* fileRead(void* handle) = 0;
    virtual void fileClose(void* handle) = 0;
    virtual void fileUpdateCachePriority(void* handle, int priority) = 0;
    virtual bool isSourceSupported(const char* source) = 0;
    virtual ~AnyMhegFilesystem() {}
};

#endif
