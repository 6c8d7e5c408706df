// Puts sections into 188-byte transport packets of one PID, each section starting a packet
// (pointer field 0) and the rest of its last packet stuffed with 0xFF; or a group of sections
// back to back, each starting where the one before ends, as a multiplexer packs a table's many
// small sections (the pointer field of a packet names where the first one starting in it
// begins). A section may be spread
// over more packets than it needs, their payloads shortened by adaptation-field stuffing: that
// is how a multiplexer makes a PID's packet count come out at a multiple of 16, so that the
// continuity counter runs on without a break when a file plays in a loop.
#ifndef PLATFORM_BROADCAST_SECTIONPACKETIZER_H
#define PLATFORM_BROADCAST_SECTIONPACKETIZER_H

#include <cstddef>
#include <cstdint>
#include <vector>

class SectionPacketizer {
public:
    enum { PACKET_SIZE = 188, PAYLOAD_SIZE = 184 };

    explicit SectionPacketizer(unsigned pid);

    // The packets of one section: at least packetsNeeded(section.size()) of them, or spread over
    // minPackets when that is more (at most one payload byte a packet).
    std::vector<uint8_t> packetize(const std::vector<uint8_t>& section, unsigned minPackets = 0);

    // The packets of sections sent back to back: a section starts in the packet where the one
    // before it ends, unless fewer than its 3 header bytes would fit there (the rest of that
    // packet is stuffed and it starts the next one); the last packet's rest is stuffed.
    std::vector<uint8_t> packetizeTogether(const std::vector<std::vector<uint8_t>>& sections);
    // How many packets packetizeTogether makes of sections of these sizes.
    static unsigned packetsTogether(const std::vector<size_t>& sizes);

    // The fewest packets a section of size bytes takes (with its pointer field).
    static unsigned packetsNeeded(size_t size) { return unsigned((size + 1 + PAYLOAD_SIZE - 1) / PAYLOAD_SIZE); }
    // The most packets a section of size bytes can be spread over.
    static unsigned packetsAtMost(size_t size) { return unsigned(size + 1); }

    unsigned pid() const { return m_pid; }
    // The continuity counter of the next packet.
    unsigned counter() const { return m_counter; }

private:
    unsigned m_pid;
    unsigned m_counter;
};

#endif
