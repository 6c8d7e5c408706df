// A consumer of PID channels of the simulated demux that keeps every transport packet it is given
// (as a decoder would receive them) and counts the stream's discontinuities (a playback's jumps).
#ifndef TESTS_SUPPORT_PACKETCOLLECTOR_H
#define TESTS_SUPPORT_PACKETCOLLECTOR_H

#include "platform/chip/AnyPidChannelConsumer.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace testsupport {

class PacketCollector : public AnyPidChannelConsumer {
public:
    void transportPacket(const uint8_t* packet) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets.insert(m_packets.end(), packet, packet + 188);
    }
    void elementaryData(const uint8_t*, unsigned) override {}
    void discontinuity() override { ++m_discontinuities; }

    std::vector<uint8_t> packets() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_packets;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets.clear();
    }
    int discontinuities() const { return m_discontinuities.load(); }

private:
    mutable std::mutex m_mutex;  // guards m_packets
    std::vector<uint8_t> m_packets;
    std::atomic<int> m_discontinuities{0};
};

}  // namespace testsupport

#endif
