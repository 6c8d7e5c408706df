// MhegRequestFilesystem: the part of a file system that hands out one request object per open file
// as its handle (the carousel's and the CI module's): the handle's name, size and bytes come from
// the request, a close deletes it, and the open requests are counted. Request has fileName(),
// fileSize() and fileRead().
#ifndef MHEG_HOST_MHEGREQUESTFILESYSTEM_H
#define MHEG_HOST_MHEGREQUESTFILESYSTEM_H

#include "mheg/host/AnyMhegFilesystem.h"

#include <atomic>

template <class Request>
class MhegRequestFilesystem : public AnyMhegFilesystem {
public:
    FileReference fileName(void* handle) override {
        return handle != nullptr ? static_cast<Request*>(handle)->fileName() : FileReference::invalid;
    }
    FileReference targetFileName(void* handle) override { return fileName(handle); }
    unsigned fileSize(void* handle) override { return handle != nullptr ? static_cast<Request*>(handle)->fileSize() : 0; }
    const unsigned char* fileRead(void* handle) override {
        return handle != nullptr ? static_cast<Request*>(handle)->fileRead() : nullptr;
    }
    void fileClose(void* handle) override {
        if (handle == nullptr) return;
        m_open.fetch_sub(1);
        delete static_cast<Request*>(handle);
    }
    void fileUpdateCachePriority(void*, int) override {}
    unsigned openRequests() const { return m_open.load(); }

protected:
    // The request as the handle when started (counted first: a completion inside the start may
    // already close it); deleted and null when not.
    template <class Start>
    void* adopt(Request* request, Start start) {
        if (request == nullptr) return nullptr;
        m_open.fetch_add(1);
        if (start(*request)) return request;
        m_open.fetch_sub(1);
        delete request;
        return nullptr;
    }

private:
    std::atomic<unsigned> m_open{0};
};

#endif
