// The carousel's files in memory for the engine's tests and benchmarks: a DSM-CC engine face
// whose file interface serves them as a cache does.
#ifndef TESTS_MHEG_ENGINE_MEMORYDSMCC_H
#define TESTS_MHEG_ENGINE_MEMORYDSMCC_H

#include "slx/dsmcc/FileInterface.h"
#include "tests/mheg/engine/NullDsmcc.h"

#include <map>
#include <mutex>
#include <string>

// The carousel's files in memory: an open of a file it holds completes at once (as a cached
// file does), any other open is refused.
class MemoryFileInterface : public dsmcc::FileInterface {
public:
    struct Request : dsmcc::AnyFileRequest {
        Request(dsmcc::AnyFileInterface& owner, const std::string& bytes) : owner(owner), bytes(bytes) {}
        dsmcc::AnyFileInterface& fileInterface() const override { return owner; }
        const quolt::String& fullPath() const override { return path; }
        int status() const override { return kReady; }
        bool contents(const unsigned char*& data, unsigned long& size) const override {
            data = reinterpret_cast<const unsigned char*>(bytes.data());
            size = bytes.size();
            return true;
        }
        dsmcc::AnyFileInterface& owner;
        std::string bytes;
        quolt::String path;
    };
    dsmcc::AnyFileRequest* fileOpen(const quolt::String& path, dsmcc::AnyFileClient& client, const dsmcc::FileRequestParameters*) override {
        std::lock_guard<std::mutex> lock(m_lock);
        auto file = files.find(path.charArray());
        if (file == files.end()) return nullptr;
        auto* request = new Request(*this, file->second);
        request->path = path;
        client.fileRequestCompleted(*request);
        return request;
    }
    bool fileClose(dsmcc::AnyFileRequest* request) override {
        delete static_cast<Request*>(request);
        return true;
    }
    std::map<std::string, std::string> files;

private:
    std::mutex m_lock;
};

class MemoryDsmcc : public NullDsmcc {
public:
    dsmcc::FileInterface* fileInterface() override { return &files; }
    MemoryFileInterface files;
};

#endif
