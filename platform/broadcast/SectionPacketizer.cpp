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

namespace {

// Where each packet of sections packed back to back begins in their concatenation, and where
// each of those packets' payload ends (the rest stuffed): walks the same layout for counting and
// for writing.
struct PackedPacket {
    size_t from, to;   // bytes [from, to) of the concatenation
    bool start;        // a section starts in it: the payload begins with a pointer field
    size_t pointer;    // bytes before that start
};

std::vector<PackedPacket> packedLayout(const std::vector<size_t>& sizes) {
    const size_t payloadSize = SectionPacketizer::PAYLOAD_SIZE;
    std::vector<size_t> starts;
    size_t total = 0;
    for (size_t size : sizes) {
        starts.push_back(total);
        total += size;
    }
    std::vector<PackedPacket> packets;
    size_t position = 0;
    size_t next = 0;  // the first section not started yet
    while (position < total) {
        PackedPacket packet{position, 0, false, 0};
        // A section starting here with at least its header in the packet (after the pointer).
        if (next < starts.size() && starts[next] + 3 <= position + payloadSize - 1) {
            packet.start = true;
            packet.pointer = starts[next] - position;
            size_t end = std::min(total, position + payloadSize - 1);
            // Sections that would start too near the end to hold their header move on.
            while (next < starts.size() && starts[next] < end) {
                if (starts[next] + 3 > position + payloadSize - 1) {
                    end = starts[next];
                    break;
                }
                ++next;
            }
            packet.to = end;
        } else {
            size_t end = std::min(total, position + payloadSize);
            if (next < starts.size() && starts[next] < end) end = starts[next];
            packet.to = end;
        }
        packets.push_back(packet);
        position = packet.to;
    }
    return packets;
}

}  // namespace

unsigned SectionPacketizer::packetsTogether(const std::vector<size_t>& sizes) { return unsigned(packedLayout(sizes).size()); }

std::vector<uint8_t> SectionPacketizer::packetizeTogether(const std::vector<std::vector<uint8_t>>& sections) {
    std::vector<size_t> sizes;
    std::vector<uint8_t> bytes;
    for (const std::vector<uint8_t>& section : sections) {
        sizes.push_back(section.size());
        bytes.insert(bytes.end(), section.begin(), section.end());
    }
    const std::vector<PackedPacket> layout = packedLayout(sizes);
    std::vector<uint8_t> out(layout.size() * PACKET_SIZE, 0xFF);
    for (size_t n = 0; n < layout.size(); ++n) {
        uint8_t* packet = &out[n * PACKET_SIZE];
        const PackedPacket& p = layout[n];
        packet[0] = 0x47;
        packet[1] = uint8_t((p.start ? 0x40 : 0x00) | (m_pid >> 8));
        packet[2] = uint8_t(m_pid);
        packet[3] = uint8_t(0x10 | m_counter);
        size_t at = 4;
        if (p.start) packet[at++] = uint8_t(p.pointer);
        std::copy(bytes.begin() + std::ptrdiff_t(p.from), bytes.begin() + std::ptrdiff_t(p.to), packet + at);
        m_counter = (m_counter + 1) & 0x0F;
    }
    return out;
}
