#include "platform/chip/SectionAssembler.h"

#include <cstring>

SectionAssembler::SectionAssembler() : m_have(0), m_need(0), m_open(false), m_lastCounter(-1), m_counters() {}

void SectionAssembler::reset() {
    m_have = 0;
    m_need = 0;
    m_open = false;
    m_lastCounter = -1;
}

void SectionAssembler::dropOpen() {
    if (m_open) ++m_counters.droppedSections;
    m_open = false;
    m_have = 0;
    m_need = 0;
}

unsigned SectionAssembler::append(const uint8_t* bytes, unsigned n, Output& output) {
    unsigned used = 0;
    if (m_have < 3) {
        unsigned take = 3 - m_have < n ? 3 - m_have : n;
        std::memcpy(m_section + m_have, bytes, take);
        m_have += take;
        used += take;
        if (m_have < 3) return used;
        m_need = 3u + (((m_section[1] & 0x0Fu) << 8) | m_section[2]);
        if (m_need > MAX_SECTION) {
            // The rest of the packet cannot be trusted to hold section boundaries.
            dropOpen();
            output.sectionTooLong();
            return n;
        }
    }
    unsigned take = m_need - m_have < n - used ? m_need - m_have : n - used;
    std::memcpy(m_section + m_have, bytes + used, take);
    m_have += take;
    used += take;
    if (m_have == m_need) {
        m_open = false;
        unsigned length = m_have;
        m_have = 0;
        m_need = 0;
        output.section(m_section, length);
    }
    return used;
}

void SectionAssembler::packet(const uint8_t* p, Output& output) {
    ++m_counters.packets;
    if ((p[1] & 0x80) != 0) {
        // Transport error: neither the payload nor the counter can be trusted.
        dropOpen();
        m_lastCounter = -1;
        return;
    }
    unsigned adaptation = (p[3] >> 4) & 3u;
    if ((adaptation & 1u) == 0) return;  // no payload; the counter does not advance
    int counter = p[3] & 0x0F;
    if (m_lastCounter >= 0) {
        if (counter == m_lastCounter) {
            ++m_counters.duplicatePackets;
            return;
        }
        if (counter != ((m_lastCounter + 1) & 0x0F)) {
            ++m_counters.continuityErrors;
            dropOpen();
        }
    }
    m_lastCounter = counter;
    if ((p[3] & 0xC0) != 0) {
        ++m_counters.scrambledPackets;
        dropOpen();
        return;
    }
    unsigned start = 4;
    if (adaptation == 3) start += 1u + p[4];
    if (start >= PACKET_SIZE) return;
    const uint8_t* payload = p + start;
    unsigned n = PACKET_SIZE - start;

    if ((p[1] & 0x40) == 0) {
        if (m_open) append(payload, n, output);
        return;
    }
    unsigned pointer = payload[0];
    if (1 + pointer > n) {
        dropOpen();
        return;
    }
    if (m_open) {
        append(payload + 1, pointer, output);
        dropOpen();  // still open where the next section starts: it was cut short
    }
    unsigned i = 1 + pointer;
    while (i < n && payload[i] != 0xFF) {
        // A section that lies whole in this packet (most short tables, many EIT sections) is
        // given out from the packet itself, without the copy; the rest are gathered in m_section.
        if (n - i >= 3) {
            unsigned need = 3u + (((payload[i + 1] & 0x0Fu) << 8) | payload[i + 2]);
            if (need <= n - i) {
                output.section(payload + i, need);
                i += need;
                continue;
            }
        }
        m_open = true;
        m_have = 0;
        m_need = 0;
        i += append(payload + i, n - i, output);
        if (m_open) break;  // continues in the next packet
    }
}
