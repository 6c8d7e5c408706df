#include "platform/broadcast/SectionPacketizer.h"

#include <algorithm>

SectionPacketizer::SectionPacketizer(unsigned pid) : m_pid(pid & 0x1FFF), m_counter(0) {}

std::vector<uint8_t> SectionPacketizer::packetize(const std::vector<uint8_t>& section, unsigned minPackets) {
    std::vector<uint8_t> payload;
    payload.reserve(section.size() + 1);
    payload.push_back(0);  // pointer field: the section starts right after it
    payload.insert(payload.end(), section.begin(), section.end());
    unsigned count = std::max(packetsNeeded(section.size()), std::min(minPackets, packetsAtMost(section.size())));
    const bool spread = count > packetsNeeded(section.size());

    std::vector<uint8_t> out(size_t(count) * PACKET_SIZE, 0xFF);
    size_t position = 0;
    for (unsigned n = 0; n < count; ++n) {
        uint8_t* packet = &out[size_t(n) * PACKET_SIZE];
        // Spread evenly: the first (size % count) packets carry one byte more.
        size_t take = spread ? payload.size() / count + (n < payload.size() % count ? 1 : 0)
                             : std::min<size_t>(PAYLOAD_SIZE, payload.size() - position);
        packet[0] = 0x47;
        packet[1] = uint8_t((n == 0 ? 0x40 : 0x00) | (m_pid >> 8));
        packet[2] = uint8_t(m_pid);
        size_t at = 4;
        if (spread && take < PAYLOAD_SIZE) {
            // An adaptation field of stuffing fills what the payload leaves.
            packet[3] = uint8_t(0x30 | m_counter);
            packet[4] = uint8_t(PAYLOAD_SIZE - take - 1);
            if (packet[4] > 0) packet[5] = 0x00;
            at = PACKET_SIZE - take;
        } else {
            packet[3] = uint8_t(0x10 | m_counter);
        }
        std::copy(payload.begin() + std::ptrdiff_t(position), payload.begin() + std::ptrdiff_t(position + take), packet + at);
        position += take;
        m_counter = (m_counter + 1) & 0x0F;
    }
    return out;
}
