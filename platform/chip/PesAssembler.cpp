/*
 * Payload flows from packet(), which checks the transport header and the continuity counter,
 * through append(), which gathers it in one buffer, to emit(), which has parse() read the finished
 * PES and hands it to the caller's Output. Only one PES is open at a time, and the open flag,
 * buffer and expected size change together. parse() and readPcr() touch no assembler state, so
 * they also work alone.
 */
#include "platform/chip/PesAssembler.h"

#include <cstring>

namespace {

// Stream ids whose PES has no optional header (ISO/IEC 13818-1, 2.4.3.7).
bool hasNoOptionalHeader(unsigned id) {
    return id == 0xBC || id == 0xBE || id == 0xBF || id == 0xF0 || id == 0xF1 || id == 0xFF || id == 0xF2 || id == 0xF8;
}

// A 33-bit timestamp in its 5-byte form with its three marker bits; false when a marker is 0.
bool readTimestamp(const uint8_t* p, uint64_t* value) {
    // The 33 bits are split 3, 15 and 15, with a marker in bit 0 of bytes 0, 2 and 4. The bytes 21
    // 00 05 BF 21 (hex) give 65536 + 24448 + 16 = 90000, one second.
    if ((p[0] & 1) == 0 || (p[2] & 1) == 0 || (p[4] & 1) == 0) return false;
    *value = (uint64_t(p[0] & 0x0E) << 29) | (uint64_t(p[1]) << 22) | (uint64_t(p[2] & 0xFE) << 14) | (uint64_t(p[3]) << 7) |
             (uint64_t(p[4]) >> 1);
    return true;
}

}  // namespace

PesAssembler::PesAssembler(unsigned maxPesBytes)
    : m_max(maxPesBytes), m_open(false), m_total(0), m_unbounded(false), m_lastCounter(-1), m_counters() {}

void PesAssembler::reset() {
    m_buffer.clear();
    m_open = false;
    m_total = 0;
    m_unbounded = false;
    m_lastCounter = -1;
}

// The caller picks the counter for the reason of the loss; it moves only when a PES was open, so a
// loss between two PES packets counts none.
void PesAssembler::dropOpen(uint64_t& counter) {
    if (m_open) ++counter;
    m_open = false;
    m_buffer.clear();
}

void PesAssembler::packet(const uint8_t* p, Output& output) {
    ++m_counters.packets;
    if ((p[1] & 0x80) != 0 || (p[3] & 0xC0) != 0) {
        // Transport error or scrambled payload: the data of this packet is lost.
        ++m_counters.errorPackets;
        dropOpen(m_counters.truncatedPes);
        return;
    }
    unsigned control = (p[3] >> 4) & 3;
    if (control == 0) {
        ++m_counters.errorPackets;
        return;
    }
    unsigned offset = 4;
    bool discontinuity = false;
    if (control & 2) {
        unsigned length = p[4];
        // After the 4 header bytes and the length byte 183 bytes remain; a packet that also has a
        // payload must leave at least one for it.
        if (length > (control == 3 ? 182u : 183u)) {
            ++m_counters.errorPackets;
            dropOpen(m_counters.truncatedPes);
            return;
        }
        // With length 0 there is no flags byte, and p[5] is already payload.
        if (length > 0) discontinuity = (p[5] & 0x80) != 0;
        offset = 5 + length;
    }
    // The counter does not advance on packets without payload, so they must leave before the
    // comparison below.
    if ((control & 1) == 0) return;
    int counter = p[3] & 0x0F;
    if (m_lastCounter >= 0 && !discontinuity) {
        if (counter == m_lastCounter) {
            ++m_counters.duplicatePackets;
            return;
        }
        // The counter has 4 bits: after 15 comes (15 + 1) & 15 = 0.
        if (counter != ((m_lastCounter + 1) & 0x0F)) {
            ++m_counters.continuityErrors;
            dropOpen(m_counters.truncatedPes);
        }
    }
    m_lastCounter = counter;
    if (p[1] & 0x40) {
        // An unbounded PES can only be known complete here; a bounded one still open has missed
        // its declared length.
        if (m_open) {
            if (m_unbounded) {
                emit(output);
            } else {
                dropOpen(m_counters.truncatedPes);
            }
        }
        m_open = true;
        m_buffer.clear();
        m_total = 0;
        m_unbounded = false;
    }
    if (!m_open) return;
    append(p + offset, PACKET_SIZE - offset, output);
}

void PesAssembler::append(const uint8_t* bytes, unsigned n, Output& output) {
    if (m_total != 0) {
        // Never 0 here: a PES that reaches m_total is closed at once.
        unsigned room = m_total - static_cast<unsigned>(m_buffer.size());
        if (n > room) {
            m_counters.overrunBytes += n - room;
            n = room;
        }
    }
    if (m_buffer.size() + n > m_max) {
        dropOpen(m_counters.oversizedPes);
        return;
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + n);
    // The length field may arrive split over packets, so it waits for six bytes. It counts what
    // follows them: 178 means a PES of 184 bytes.
    if (m_total == 0 && !m_unbounded && m_buffer.size() >= 6) {
        unsigned length = (unsigned(m_buffer[4]) << 8) | m_buffer[5];
        if (length == 0) {
            m_unbounded = true;
        } else if (6u + length > m_max) {
            dropOpen(m_counters.oversizedPes);
            return;
        } else {
            m_total = 6 + length;
            if (m_buffer.size() > m_total) {
                m_counters.overrunBytes += m_buffer.size() - m_total;
                m_buffer.resize(m_total);
            }
        }
    }
    if (m_total != 0 && m_buffer.size() == m_total) {
        emit(output);
        m_open = false;
    }
}

void PesAssembler::flush(Output& output) {
    // A PES whose length field has not arrived is not yet marked unbounded, so it is dropped as
    // truncated.
    if (m_open && m_unbounded) {
        emit(output);
    } else {
        dropOpen(m_counters.truncatedPes);
    }
    m_open = false;
}

void PesAssembler::emit(Output& output) {
    Pes pes;
    if (parse(m_buffer.data(), static_cast<unsigned>(m_buffer.size()), &pes)) {
        ++m_counters.pesPackets;
        output.pes(pes);
    } else {
        ++m_counters.badPes;
    }
    // The Pes given out points into this buffer, so it is cleared only after the output returns.
    m_buffer.clear();
}

bool PesAssembler::parse(const uint8_t* b, unsigned size, Pes* pes) {
    if (b == nullptr || size < 6 || b[0] != 0 || b[1] != 0 || b[2] != 1) return false;
    unsigned length = (unsigned(b[4]) << 8) | b[5];
    unsigned end = size;
    if (length != 0) {
        if (6u + length > size) return false;
        end = 6 + length;
    }
    std::memset(pes, 0, sizeof *pes);
    pes->bytes = b;
    pes->size = end;
    pes->streamId = b[3];
    if (hasNoOptionalHeader(pes->streamId)) {
        pes->payload = b + 6;
        pes->payloadSize = end - 6;
        return true;
    }
    if (end < 9 || (b[6] & 0xC0) != 0x80) return false;
    unsigned flags = b[7] >> 6;
    unsigned headerLength = b[8];
    // Flags value 1 would mean a DTS without a PTS, which the format forbids.
    if (9u + headerLength > end || flags == 1) return false;
    if (flags & 2) {
        if (headerLength < 5 || !readTimestamp(b + 9, &pes->pts)) return false;
        pes->hasPts = true;
    }
    if (flags == 3) {
        // The DTS follows the PTS's 5 bytes, so it starts at 9 + 5 and needs 10 header bytes.
        if (headerLength < 10 || !readTimestamp(b + 14, &pes->dts)) return false;
        pes->hasDts = true;
    }
    pes->payload = b + 9 + headerLength;
    pes->payloadSize = end - 9 - headerLength;
    return true;
}

bool PesAssembler::readPcr(const uint8_t* p, uint64_t* pcr, bool* discontinuity) {
    if ((p[3] & 0x20) == 0) return false;
    unsigned length = p[4];
    // Seven bytes are the flags byte and the six of the PCR.
    if (length > 183 || length < 7 || (p[5] & 0x10) == 0) return false;
    if (discontinuity != nullptr) *discontinuity = (p[5] & 0x80) != 0;
    // A 33-bit base at 90 kHz and a 9-bit extension: base 90000 and extension 0 give 27000000, one
    // second.
    uint64_t base = (uint64_t(p[6]) << 25) | (uint64_t(p[7]) << 17) | (uint64_t(p[8]) << 9) | (uint64_t(p[9]) << 1) | (p[10] >> 7);
    uint64_t extension = (uint64_t(p[10] & 1) << 8) | p[11];
    *pcr = base * 300 + extension;
    return true;
}
