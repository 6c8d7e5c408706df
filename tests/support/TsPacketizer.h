// Writes sections into 188-byte transport packets for the tests, the way a multiplexer does:
// either packed (a section starts right after the previous one, several sections share a packet,
// the pointer field points at the first start in a packet) or one section per packet run (the rest
// of the last packet stuffed with 0xFF). The continuity counter runs per packetizer; adaptation
// fields of a given size can be put in every packet.
#ifndef TESTS_SUPPORT_TSPACKETIZER_H
#define TESTS_SUPPORT_TSPACKETIZER_H

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testsupport {

typedef std::vector<uint8_t> Bytes;

class TsPacketizer {
public:
    explicit TsPacketizer(unsigned pid, unsigned adaptationLength = 0) : m_pid(pid), m_adaptation(adaptationLength), m_counter(0) {}

    // Packets carrying the sections; packed puts them back to back, otherwise each starts a packet.
    // The last packet is stuffed with 0xFF.
    Bytes packets(const std::vector<Bytes>& sections, bool packed = true) {
        Bytes out;
        if (!packed) {
            for (const Bytes& s : sections) append(out, {s});
            return out;
        }
        append(out, sections);
        return out;
    }

    unsigned counter() const { return m_counter; }

private:
    void append(Bytes& out, const std::vector<Bytes>& sections) {
        Bytes stream;
        std::vector<size_t> starts;
        for (const Bytes& s : sections) {
            starts.push_back(stream.size());
            stream.insert(stream.end(), s.begin(), s.end());
        }
        size_t position = 0;
        size_t nextStart = 0;
        while (position < stream.size()) {
            while (nextStart < starts.size() && starts[nextStart] < position) ++nextStart;
            unsigned adaptation = m_adaptation;
            size_t capacity = 184 - adaptation;
            size_t start = nextStart < starts.size() ? starts[nextStart] : stream.size();
            bool unitStart = start < position + capacity - 1;
            if (start == position + capacity - 1) {
                // A section would start in the last byte, where no pointer field can point: one
                // more adaptation byte moves it to the next packet.
                ++adaptation;
                --capacity;
            }
            uint8_t packet[188];
            for (uint8_t& b : packet) b = 0xFF;
            packet[0] = 0x47;
            packet[1] = static_cast<uint8_t>((unitStart ? 0x40 : 0x00) | (m_pid >> 8));
            packet[2] = static_cast<uint8_t>(m_pid);
            packet[3] = static_cast<uint8_t>((adaptation > 0 ? 0x30 : 0x10) | (m_counter & 0x0F));
            m_counter = (m_counter + 1) & 0x0F;
            size_t at = 4;
            if (adaptation > 0) {
                packet[4] = static_cast<uint8_t>(adaptation - 1);
                if (adaptation > 1) packet[5] = 0x00;
                at += adaptation;
            }
            if (unitStart) packet[at++] = static_cast<uint8_t>(start - position);
            size_t take = std::min(188 - at, stream.size() - position);
            for (size_t i = 0; i < take; ++i) packet[at + i] = stream[position + i];
            position += take;
            out.insert(out.end(), packet, packet + 188);
        }
    }

    unsigned m_pid;
    unsigned m_adaptation;
    unsigned m_counter;
};

// A null packet (PID 0x1FFF).
inline Bytes nullPacket() {
    Bytes p(188, 0xFF);
    p[0] = 0x47;
    p[1] = 0x1F;
    p[2] = 0xFF;
    p[3] = 0x10;
    return p;
}

}  // namespace testsupport

#endif
