// A file-system client for the MHEG file-system tests: counts its completions per handle and
// keeps the last response, safe from any thread.
#ifndef TESTS_MHEG_HOST_MHEGFILECLIENT_H
#define TESTS_MHEG_HOST_MHEGFILECLIENT_H

#include "mheg/host/AnyMhegFilesystem.h"

#include <map>
#include <mutex>

namespace mheghosttest {

// Tallies completions under one mutex that the getters take too, so a test can poll while a
// request completes on another thread; handles serve only as map keys and are never dereferenced,
// so a closed handle can still be asked about.
class RecordingClient : public AnyMhegFilesystemClient {
public:
    bool fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_count[handle];
        m_response[handle] = response;
        m_filesystem = &filesystem;
        ++m_total;
        return true;
    }
    unsigned count(void* handle) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Looking first keeps the query from inserting an entry, which operator[] does for a
        // missing key; a handle without a completion gives 0.
        return m_count.count(handle) ? m_count[handle] : 0;
    }
    unsigned total() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_total;
    }
    Response response(void* handle) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_response.count(handle) ? m_response[handle] : Response(-1);
    }
    AnyMhegFilesystem* filesystem() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_filesystem;
    }

private:
    std::mutex m_mutex;
    std::map<void*, unsigned> m_count;
    std::map<void*, Response> m_response;
    AnyMhegFilesystem* m_filesystem = nullptr;
    unsigned m_total = 0;
};

}  // namespace mheghosttest

#endif
