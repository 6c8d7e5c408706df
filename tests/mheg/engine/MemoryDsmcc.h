// The carousel's files in memory for the engine's tests and benchmarks: a DSM-CC engine face
// whose file interface serves them as a cache does.
#ifndef TESTS_MHEG_ENGINE_MEMORYDSMCC_H
#define TESTS_MHEG_ENGINE_MEMORYDSMCC_H

#include "slx/dsmcc/FileInterface.h"
#include "tests/mheg/engine/NullDsmcc.h"

#include <map>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>

// The carousel's files in memory: an open of a file it holds completes at once (as a cached
// file does), any other open is refused. Files go in through put, or straight into files before
// the engine starts.
class MemoryFileInterface : public dsmcc::FileInterface {
public:
    struct Request : dsmcc::AnyFileRequest {
        Request(dsmcc::AnyFileInterface& owner, const quolt::String& path, const std::string& bytes) : owner(owner), path(path), bytes(bytes) {}
        dsmcc::AnyFileInterface& fileInterface() const override { return owner; }
        const quolt::String& fullPath() const override { return path; }
        int status() const override { return kReady; }
        bool contents(const unsigned char*& data, unsigned long& size) const override {
            data = reinterpret_cast<const unsigned char*>(bytes.data());
            size = bytes.size();
            return true;
        }
        dsmcc::AnyFileInterface& owner;
        quolt::String path;
        std::string bytes;
    };
    dsmcc::AnyFileRequest* fileOpen(const quolt::String& path, dsmcc::AnyFileClient& client, const dsmcc::FileRequestParameters*) override {
        Request* request;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_opened.insert(path.charArray());
            auto file = files.find(path.charArray());
            if (file == files.end()) return nullptr;
            request = new Request(*this, path, file->second);
        }
        // Completed outside the lock: the client may open another file from the completion.
        client.fileRequestCompleted(*request);
        return request;
    }
    bool fileClose(dsmcc::AnyFileRequest* request) override {
        delete static_cast<Request*>(request);
        return true;
    }
    // Adds or replaces a file while the engine may be opening others.
    void put(const std::string& path, const std::string& bytes) {
        std::lock_guard<std::mutex> lock(m_lock);
        files[path] = bytes;
    }
    // True once an open of the path has been asked for.
    bool wasOpened(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_opened.count(path) != 0;
    }
    std::map<std::string, std::string> files;

private:
    std::mutex m_lock;
    std::set<std::string> m_opened;
};

// The files below a folder, by their path under it ("/s/a.mhg"), as MemoryFileInterface serves
// them: a carousel tree written by a test's encoder or extracted from a capture.
inline void readCarouselTree(const std::string& root, const std::string& relative, std::map<std::string, std::string>& out) {
    DIR* dir = opendir((root + relative).c_str());
    if (dir == nullptr) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = relative + "/" + name;
        struct stat info;
        if (stat((root + path).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            readCarouselTree(root, path, out);
        } else {
            std::ifstream in(root + path, std::ios::binary);
            out[path] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    closedir(dir);
}

class MemoryDsmcc : public NullDsmcc {
public:
    dsmcc::FileInterface* fileInterface() override { return &files; }
    // None unless a test gives one (MemoryStreamInterface.h).
    dsmcc::StreamInterface* streamInterface() override { return streams; }
    dsmcc::StreamInterface* streams = nullptr;
    // Written out (the engine asks again once it has no application), in order with the engine's
    // trace lines.
    void searchForMhegBootApp(const char*) override {
        std::fputs("memory dsmcc: boot application search\n", stdout);
        std::fflush(stdout);
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(m_hookLock);
            hook = m_onSearch;
        }
        if (hook) hook();
    }
    // Work run on the engine's thread at each search from now on, as a carousel's answer would
    // come; may be set while the engine runs.
    void onSearch(std::function<void()> hook) {
        std::lock_guard<std::mutex> lock(m_hookLock);
        m_onSearch = std::move(hook);
    }
    MemoryFileInterface files;

private:
    std::mutex m_hookLock;
    std::function<void()> m_onSearch;
};

#endif
