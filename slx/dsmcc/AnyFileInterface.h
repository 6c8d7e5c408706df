// dsmcc::AnyFileInterface: how the MHEG file systems and the HbbTV carousel layer open files of
// the service's carousel asynchronously. fileOpen answers a request (null when the engine refused
// the path); the client hears once, through fileRequestCompleted, that the request is ready (1)
// or failed (2). Completions run on the opening thread (a cached file, before fileOpen returns)
// or on the engine thread "DSMCC", with the engine's main mutex held: a client may read the
// request and close it from there (the close is deferred), but must not open another file.
#ifndef SLX_DSMCC_ANYFILEINTERFACE_H
#define SLX_DSMCC_ANYFILEINTERFACE_H

#include "utilities/QuoltString.h"

namespace dsmcc {

typedef int CacheMode;
typedef int CachePriority;

// Mode 1: the priority with its lowest bit set; mode 2: cleared; mode 0: 0 (a fresh copy); any
// other mode: -1 (the default).
inline CachePriority convertToCachePriority(CacheMode mode, int priority) {
    switch (mode) {
        case 0: return 0;
        case 1: return priority | 1;
        case 2: return priority & ~1;
        default: return -1;
    }
}

struct FileRequestParameters {
    bool urgent = false;
    CacheMode cacheMode = -1;
    int cachePriority = -1;
    bool launchOrSpawnApp = false;
};

class AnyFileInterface;

class AnyFileRequest {
public:
    enum Status { kReady = 1, kFailed = 2, kPending = 4 };
    virtual AnyFileInterface& fileInterface() const = 0;
    virtual const quolt::String& fullPath() const = 0;
    virtual int status() const = 0;
    // The file's bytes (the engine's, valid while the request is open): only when ready.
    virtual bool contents(const unsigned char*& data, unsigned long& size) const = 0;
    virtual ~AnyFileRequest() {}
};

class AnyFileClient {
public:
    virtual void fileRequestCompleted(AnyFileRequest& request) = 0;
    virtual ~AnyFileClient() {}
};

class AnyFileInterface {
public:
    virtual AnyFileRequest* fileOpen(const quolt::String& path, AnyFileClient& client,
                                     const FileRequestParameters* parameters = nullptr) = 0;
    // Closes and deletes an open request; true for null, false for one that is not open.
    virtual bool fileClose(AnyFileRequest* request) = 0;
    virtual ~AnyFileInterface() {}
};

}  // namespace dsmcc

#endif
