// Helpers of the tests over the section filter bank: a requester that keeps the sections handed
// to it, and feeding packets into a demux input in steps that let the bank drain in between
// (so that no chip buffer overflows and every section the bank can deliver is delivered).
#ifndef TESTS_PORTING_MEDIA_FILTERBANKTESTSUPPORT_H
#define TESTS_PORTING_MEDIA_FILTERBANKTESTSUPPORT_H

#include "platform/chip/Demux.h"
#include "porting/media/zaz_section_filter.h"
#include "utilities/os/zidad_os.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace banktest {

typedef std::vector<uint8_t> Bytes;

// Returns once the demux has handed out every call-back, holds no section and the banks hold no
// block; false when that does not happen within the time.
inline bool waitIdle(unsigned timeoutMs = 20000) {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Demux::instance().waitForCallbacks();
        // The chip's bytes first: the bank takes a block before it releases them, so bytes read
        // as gone and then no block means the section has been delivered.
        bool chipEmpty = Demux::instance().heldBytes() == 0;
        ZAZ_FilterBankCounters counters;
        zaz_filter_bank_counters(&counters);
        if (chipEmpty && counters.blocksInUse == 0) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Pushes the packets into the input a few at a time, waiting for the bank to drain after each step.
inline bool pushDrained(DemuxInput* input, const Bytes& packets, unsigned packetsPerStep = 16) {
    unsigned count = static_cast<unsigned>(packets.size() / 188);
    for (unsigned i = 0; i < count; i += packetsPerStep) {
        unsigned n = count - i < packetsPerStep ? count - i : packetsPerStep;
        input->deliverPackets(&packets[i * 188], n);
        if (!waitIdle()) return false;
    }
    return true;
}

// A requester of filters: lends a heap buffer per section and keeps each section handed over.
class Requester {
public:
    struct Received {
        unsigned pid;
        Bytes bytes;
    };

    static void* requestBuffer(void* user, uint32_t size) { return static_cast<Requester*>(user)->lend(size); }
    static void sectionReady(void* user, uint32_t pid, void* buffer) { static_cast<Requester*>(user)->take(pid, buffer); }
    static void releaseBuffer(void*, void*) {}

    ~Requester() { EXPECT_EQ(0, m_lent.load()) << "buffers lent and never handed back"; }

    // A request for the PID; -1 leaves table id, extension or version open.
    ZAZ_SectionFilterRequest request(unsigned pid, int tid = -1, int extension = -1, int excludedVersion = -1) {
        ZAZ_SectionFilterRequest r;
        std::memset(&r, 0, sizeof r);
        r.pid = pid;
        r.anyTableId = tid < 0;
        r.tableId = tid < 0 ? 0 : static_cast<uint32_t>(tid);
        r.anyExtension = extension < 0;
        r.extension = extension < 0 ? 0 : static_cast<uint32_t>(extension);
        r.anyVersion = excludedVersion < 0;
        r.version = excludedVersion < 0 ? 0 : static_cast<uint32_t>(excludedVersion);
        r.userData = this;
        r.requestBuffer = requestBuffer;
        r.sectionReady = sectionReady;
        r.releaseBuffer = releaseBuffer;
        return r;
    }

    std::vector<Bytes> sections() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Bytes> out;
        for (const Received& r : m_received) out.push_back(r.bytes);
        return out;
    }
    std::vector<Received> received() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received.size();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.clear();
    }
    void refuseBuffers(bool refuse) { m_refuse = refuse; }

private:
    void* lend(uint32_t size) {
        if (m_refuse) return nullptr;
        ++m_lent;
        return std::malloc(size);
    }
    void take(unsigned pid, void* buffer) {
        const uint8_t* p = static_cast<const uint8_t*>(buffer);
        unsigned length = 3u + (((p[1] & 0x0Fu) << 8) | p[2]);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.push_back(Received{pid, Bytes(p, p + length)});
        }
        std::free(buffer);
        --m_lent;
    }

    mutable std::mutex m_mutex;
    std::vector<Received> m_received;
    std::atomic<int> m_lent{0};
    std::atomic<bool> m_refuse{false};
};

}  // namespace banktest

#endif
