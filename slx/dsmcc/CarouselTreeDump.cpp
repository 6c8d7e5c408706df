#include "slx/dsmcc/CarouselTreeDump.h"

#include "slx/dsmcc/FileInterface.h"
#include "slx/dsmcc/QuoltDsmcc.h"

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

std::vector<std::string> splitListing(const unsigned char* data, unsigned long size) {
    std::vector<std::string> names;
    if (!data || size == 0) return names;
    std::string text(reinterpret_cast<const char*>(data), size);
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
    dsmcc::AnyFileRequest* request = nullptr;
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
    // A request still pending is closed by the caller with the rest; the client then hears no more.
}

bool CarouselTreeDump::list(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    std::vector<Entry> entries(1);
    entries[0].path = path;
    openAll(entries);
    dsmcc::AnyFileRequest* request = entries[0].request;
    bool ok = false;
    if (request) {
        const unsigned char* data = nullptr;
        unsigned long size = 0;
        auto* mine = static_cast<dsmcc::FileRequest*>(request);
        if (request->contents(data, size) && m_engine.objectType(mine->handle()) == ::FileRequest::OBJECT_DIRECTORY) {
            names = splitListing(data, size);
            ok = true;
        }
        m_engine.fileInterface().fileClose(request);
    }
    return ok;
}

bool CarouselTreeDump::dump(const std::string& path, const std::string& folder, Counts& counts) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::vector<std::string> names;
    if (!list(path, names)) return false;
    return dumpDirectory(path, folder, counts);
}

bool CarouselTreeDump::dumpDirectory(const std::string& path, const std::string& folder, Counts& counts) {
    std::vector<std::string> names;
    if (!list(path, names)) {
        ++counts.failed;
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    ++counts.directories;
    std::vector<Entry> entries;
    std::string base = path == "/" ? "" : (path.back() == '/' ? path.substr(0, path.size() - 1) : path);
    for (const std::string& name : names) {
        if (!followable(name)) continue;
        Entry e;
        e.name = name;
        e.path = base + "/" + name;
        entries.push_back(e);
    }
    openAll(entries);
    std::vector<Entry> directories;
    for (Entry& e : entries) {
        if (!e.request) {
            ++counts.failed;
            continue;
        }
        auto* mine = static_cast<dsmcc::FileRequest*>(e.request);
        const unsigned char* data = nullptr;
        unsigned long size = 0;
        if (!e.request->contents(data, size)) {
            ++counts.failed;
        } else {
            int type = m_engine.objectType(mine->handle());
            if (type == ::FileRequest::OBJECT_DIRECTORY) {
                directories.push_back(e);
            } else if (type == ::FileRequest::OBJECT_FILE) {
                std::string file = folder + "/" + escapeName(e.name);
                if (FILE* f = std::fopen(file.c_str(), "wb")) {
                    if (size != 0) std::fwrite(data, 1, size, f);
                    std::fclose(f);
                    ++counts.files;
                    counts.bytes += size;
                }
            } else {
                ++counts.others;
            }
        }
        m_engine.fileInterface().fileClose(e.request);
    }
    for (const Entry& d : directories) dumpDirectory(d.path, folder + "/" + escapeName(d.name), counts);
    return true;
}
