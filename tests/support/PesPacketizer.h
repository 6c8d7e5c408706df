// Writes elementary streams into PES packets and those into transport packets for the tests, the
// way a multiplexer does: one PES per access unit with its PTS, 184-byte payloads, the last packet
// of a PES filled with adaptation-field stuffing, and PCRs in adaptation fields.
#ifndef TESTS_SUPPORT_PESPACKETIZER_H
#define TESTS_SUPPORT_PESPACKETIZER_H

#include <cstdint>
#include <vector>

namespace testsupport {

class PesPacketizer {
public:
    typedef std::vector<uint8_t> Bytes;

    explicit PesPacketizer(unsigned pid) : m_pid(pid), m_counter(0) {}

    // A PES packet; bounded writes its length (video may leave it 0).
    static Bytes pes(unsigned streamId, const Bytes& payload, bool hasPts, uint64_t pts, bool bounded = true) {
        Bytes out = {0x00, 0x00, 0x01, static_cast<uint8_t>(streamId), 0, 0, 0x80, static_cast<uint8_t>(hasPts ? 0x80 : 0x00),
                     static_cast<uint8_t>(hasPts ? 5 : 0)};
        if (hasPts) {
            out.push_back(static_cast<uint8_t>(0x21 | ((pts >> 29) & 0x0E)));
            out.push_back(static_cast<uint8_t>(pts >> 22));
            out.push_back(static_cast<uint8_t>(0x01 | ((pts >> 14) & 0xFE)));
            out.push_back(static_cast<uint8_t>(pts >> 7));
            out.push_back(static_cast<uint8_t>(0x01 | ((pts << 1) & 0xFE)));
        }
        out.insert(out.end(), payload.begin(), payload.end());
        size_t length = out.size() - 6;
        if (bounded && length <= 0xFFFF) {
            out[4] = static_cast<uint8_t>(length >> 8);
            out[5] = static_cast<uint8_t>(length);
        }
        return out;
    }

    // The transport packets of one PES (or of any bytes starting a unit); pcr >= 0 puts a PCR
    // (27 MHz) in the first packet.
    Bytes packets(const Bytes& unit, int64_t pcr = -1) {
        Bytes out;
        size_t at = 0;
        bool first = true;
        while (at < unit.size() || first) {
            uint8_t p[188];
            p[0] = 0x47;
            p[1] = static_cast<uint8_t>((first ? 0x40 : 0x00) | (m_pid >> 8));
            p[2] = static_cast<uint8_t>(m_pid);
            unsigned adaptation = 0;  // bytes of the adaptation field including its length byte
            if (first && pcr >= 0) adaptation = 8;
            size_t left = unit.size() - at;
            if (left < 184 - adaptation) adaptation = 184 - static_cast<unsigned>(left);
            p[3] = static_cast<uint8_t>((adaptation ? 0x30 : 0x10) | (m_counter & 0x0F));
            m_counter = (m_counter + 1) & 0x0F;
            size_t pos = 4;
            if (adaptation > 0) {
                p[4] = static_cast<uint8_t>(adaptation - 1);
                if (adaptation > 1) {
                    p[5] = 0x00;
                    size_t fill = 6;
                    if (first && pcr >= 0 && adaptation >= 8) {
                        writePcr(p, static_cast<uint64_t>(pcr));
                        fill = 12;
                    }
                    for (size_t i = fill; i < 4 + adaptation; ++i) p[i] = 0xFF;
                }
                pos = 4 + adaptation;
            }
            size_t take = 188 - pos;
            for (size_t i = 0; i < take; ++i) p[pos + i] = unit[at + i];
            at += take;
            out.insert(out.end(), p, p + 188);
            first = false;
        }
        return out;
    }

    // A packet with only an adaptation field carrying a PCR (27 MHz).
    Bytes pcrPacket(uint64_t pcr) {
        Bytes p(188, 0xFF);
        p[0] = 0x47;
        p[1] = static_cast<uint8_t>(m_pid >> 8);
        p[2] = static_cast<uint8_t>(m_pid);
        p[3] = static_cast<uint8_t>(0x20 | (m_counter & 0x0F));
        p[4] = 183;
        writePcr(p.data(), pcr);
        return p;
    }

private:
    // The PCR flag and the PCR (27 MHz) in a packet's adaptation field.
    static void writePcr(uint8_t* p, uint64_t pcr) {
        uint64_t base = pcr / 300;
        unsigned extension = static_cast<unsigned>(pcr % 300);
        p[5] = 0x10;
        p[6] = static_cast<uint8_t>(base >> 25);
        p[7] = static_cast<uint8_t>(base >> 17);
        p[8] = static_cast<uint8_t>(base >> 9);
        p[9] = static_cast<uint8_t>(base >> 1);
        p[10] = static_cast<uint8_t>(((base & 1) << 7) | 0x7E | (extension >> 8));
        p[11] = static_cast<uint8_t>(extension);
    }

    unsigned m_pid;
    unsigned m_counter;
};

}  // namespace testsupport

#endif
