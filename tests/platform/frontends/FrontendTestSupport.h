// Helpers of the front-end tests: a root folder of the test's own, synthetic transport streams
// whose packets carry their own index, and a sink that keeps what it receives.
#ifndef TESTS_PLATFORM_FRONTENDS_FRONTENDTESTSUPPORT_H
#define TESTS_PLATFORM_FRONTENDS_FRONTENDTESTSUPPORT_H

#include "platform/frontends/AnyTransportStreamSink.h"
#include "tests/support/SyntheticStream.h"
#include "tests/support/TestRootFolder.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

// A temporary folder set as QUOLT_ROOT for the life of the object, removed afterwards.
class TempRoot {
public:
    TempRoot() {
        char folder[] = "/tmp/quolt-frontends-XXXXXX";
        if (mkdtemp(folder) != nullptr) m_path = folder;
        m_rootVariable.set(m_path);
        std::string command = "mkdir -p '" + m_path + "/broadcast'";
        if (system(command.c_str()) != 0) m_path.clear();
    }
    ~TempRoot() {
        m_rootVariable.restore();
        if (!m_path.empty()) {
            std::string command = "rm -rf '" + m_path + "'";
            if (system(command.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", m_path.c_str());
        }
    }
    const std::string& path() const { return m_path; }
    // A path below the broadcast folder.
    std::string broadcast(const std::string& name) const { return m_path + "/broadcast/" + name; }
    // Writes text to the broadcast folder's headend file; returns its path.
    std::string writeHeadend(const std::string& text) const {
        std::string path = broadcast("headend.txt");
        std::ofstream(path) << text;
        return path;
    }

private:
    std::string m_path;
    RootVariable m_rootVariable;
};

// A sink that keeps every packet it receives (or only counts them) and lets a test wait for some.
class CollectingSink : public AnyTransportStreamSink {
public:
    explicit CollectingSink(bool keep = true) : m_keep(keep) {}

    void deliverPackets(const uint8_t* packets, unsigned count) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_keep) m_bytes.insert(m_bytes.end(), packets, packets + count * size_t(PACKET_SIZE));
        m_packets += count;
        m_changed.notify_all();
    }

    // Waits until at least count packets arrived or timeoutMs passed; true when they did.
    bool waitFor(uint64_t count, unsigned timeoutMs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_packets >= count; });
    }
    uint64_t packets() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_packets;
    }
    std::vector<uint8_t> bytes() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bytes;
    }

private:
    bool m_keep;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<uint8_t> m_bytes;
    uint64_t m_packets = 0;
};

#endif
