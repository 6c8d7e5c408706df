#include "slx/dsmcc/CarouselTreeDump.h"

#include "slx/dsmcc/FileInterface.h"
#include "slx/dsmcc/QuoltDsmcc.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

// Counts the completions of a batch of requests and wakes the waiting thread.
class BatchClient : public dsmcc::AnyFileClient {
public:
    void fileRequestCompleted(dsmcc::AnyFileRequest&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_completed;
        m_done.notify_all();
    }
    bool waitFor(unsigned count, unsigned waitMs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_done.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return m_completed >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    unsigned m_completed = 0;
};

std::vector<std::string> splitListing(const std::string& text) {
    std::vector<std::string> names;
    if (text.empty()) return names;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

bool followable(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

struct CarouselTreeDump::Entry {
    std::string name;
    std::string path;
    std::string folder;  // where it is written
    dsmcc::AnyFileRequest* request = nullptr;
    bool ready = false;
    int type = ::FileRequest::OBJECT_UNKNOWN;
    std::string bytes;  // a copy: the engine's bytes are valid while the request is open
};

std::string CarouselTreeDump::escapeName(const std::string& name) {
    std::string out;
    for (unsigned char b : name) {
        if (b > 0x20 && b < 0x7F && b != '%' && b != ',' && b != '/') {
            out += char(b);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        }
    }
    return out;
}

void CarouselTreeDump::openAll(std::vector<Entry>& entries) {
    BatchClient client;
    unsigned opened = 0;
    dsmcc::FileInterface& files = m_engine.fileInterface();
    for (Entry& e : entries) {
        e.request = files.fileOpen(quolt::String(e.path.c_str()), client);
        if (e.request) ++opened;
    }
    client.waitFor(opened, m_waitMs);
    // Every request is read and closed before the client goes; a pending one hears no more.
    for (Entry& e : entries) {
        if (!e.request) continue;
        auto* mine = static_cast<dsmcc::FileRequest*>(e.request);
        const unsigned char* data = nullptr;
        unsigned long size = 0;
        if (e.request->contents(data, size)) {
            e.ready = true;
            e.type = m_engine.objectType(mine->handle());
            e.bytes.assign(reinterpret_cast<const char*>(data), size);
        }
        files.fileClose(e.request);
        e.request = nullptr;
    }
}

bool CarouselTreeDump::list(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    std::vector<Entry> entries(1);
    entries[0].path = path;
    openAll(entries);
    if (!entries[0].ready || entries[0].type != ::FileRequest::OBJECT_DIRECTORY) return false;
    names = splitListing(entries[0].bytes);
    return true;
}

bool CarouselTreeDump::dump(const std::string& path, const std::string& folder, Counts& counts) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::vector<Entry> top(1);
    top[0].path = path;
    top[0].folder = folder;
    openAll(top);
    if (!top[0].ready || top[0].type != ::FileRequest::OBJECT_DIRECTORY) return false;
    // Level by level: the objects of every directory of one level are asked for together, so a
    // module that never completes costs one wait per batch of a level, not one per directory. A
    // directory's own request already holds its listing.
    std::vector<Entry> level = top;
    while (!level.empty()) {
        std::vector<Entry> entries;
        for (const Entry& directory : level) {
            std::filesystem::create_directories(directory.folder, error);
            ++counts.directories;
            const std::string& p = directory.path;
            std::string base = p == "/" ? "" : (p.back() == '/' ? p.substr(0, p.size() - 1) : p);
            for (const std::string& name : splitListing(directory.bytes)) {
                if (!followable(name)) continue;
                Entry e;
                e.name = name;
                e.path = base + "/" + name;
                e.folder = directory.folder + "/" + escapeName(name);
                entries.push_back(e);
            }
        }
        level.clear();
        // In batches, as the file interface holds a bounded number of requests.
        for (size_t first = 0; first < entries.size(); first += kBatch) {
            std::vector<Entry> batch(entries.begin() + first, entries.begin() + std::min(entries.size(), first + kBatch));
            openAll(batch);
            for (Entry& e : batch) {
                if (!e.ready) {
                    ++counts.failed;
                } else if (e.type == ::FileRequest::OBJECT_DIRECTORY) {
                    level.push_back(e);
                } else if (e.type == ::FileRequest::OBJECT_FILE) {
                    if (FILE* f = std::fopen(e.folder.c_str(), "wb")) {
                        if (!e.bytes.empty()) std::fwrite(e.bytes.data(), 1, e.bytes.size(), f);
                        std::fclose(f);
                        ++counts.files;
                        counts.bytes += e.bytes.size();
                    }
                } else {
                    ++counts.others;
                }
            }
        }
    }
    return true;
}
