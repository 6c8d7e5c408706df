// dsmcc::FileInterface: the engine's file interface for clients, and dsmcc::FileRequest, one open
// client request: pending (4) until the engine completes it as ready (1) or failed (2), once.
// The interface owns its open requests (at most kMaxRequests: each pins the module that holds its
// file) and guards the list with its own mutex; fileOpen and fileClose come from any thread.
#ifndef SLX_DSMCC_FILEINTERFACE_H
#define SLX_DSMCC_FILEINTERFACE_H

#include "dsmcc_src/FileRequest.h"
#include "slx/dsmcc/OpenRequestList.h"
#include "slx/dsmcc/AnyFileInterface.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class QuoltDsmcc;

namespace dsmcc {

class FileInterface;

class FileRequest : public AnyFileRequest {
public:
    FileRequest(FileInterface& fileInterface, QuoltDsmcc& engine, AnyFileClient& client);
    // Closes the engine's request, which releases its module.
    ~FileRequest() override;

    // Stores the path and opens it through the engine; the engine's result (0 when started).
    unsigned start(const quolt::String& path, const FileRequestParameters& parameters);

    // The engine's call-back: false without user data; otherwise the request's fileReady.
    static bool fileReadyCallback(const char* path, ::FileRequest* handle, const void* data, void* userData);
    // Completes the request unless it holds another engine handle (then false).
    bool fileReady(const char* path, ::FileRequest* handle, const void* data);

    AnyFileInterface& fileInterface() const override;
    const quolt::String& fullPath() const override { return m_path; }
    int status() const override { return m_status.load(); }
    bool contents(const unsigned char*& data, unsigned long& size) const override;
    uintptr_t handle() const { return m_handle.load(); }

private:
    FileRequest(const FileRequest&) = delete;
    FileRequest& operator=(const FileRequest&) = delete;

    FileInterface& m_interface;
    QuoltDsmcc& m_engine;
    AnyFileClient& m_client;
    quolt::String m_path;
    std::atomic<int> m_status{kPending};
    std::atomic<uintptr_t> m_handle{0};
};

class FileInterface : public AnyFileInterface {
public:
    enum { kMaxRequests = OpenRequestList<FileRequest>::kMaxRequests };

    FileInterface() {}
    ~FileInterface() override;
    bool initialise(QuoltDsmcc& engine);

    AnyFileRequest* fileOpen(const quolt::String& path, AnyFileClient& client,
                             const FileRequestParameters* parameters = nullptr) override;
    bool fileClose(AnyFileRequest* request) override;
    void closeAllRequests();
    unsigned openRequestCount();

private:
    FileInterface(const FileInterface&) = delete;
    FileInterface& operator=(const FileInterface&) = delete;

    QuoltDsmcc* m_engine = nullptr;
    OpenRequestList<FileRequest> m_requests;
};

}  // namespace dsmcc

#endif
