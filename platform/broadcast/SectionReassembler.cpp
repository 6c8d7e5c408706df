#include "platform/broadcast/SectionReassembler.h"

#include <utility>

namespace {

size_t sectionSize(const std::vector<unsigned char>& s) { return 3u + (((s[1] & 0x0Fu) << 8) | s[2]); }

}  // namespace

SectionReassembler::SectionReassembler(std::set<unsigned> pids) : m_pids(std::move(pids)) {}

// Feeds bytes of a payload to the open section of a PID and emits it once whole. Returns the
// number of bytes used (the rest may start new sections).
size_t SectionReassembler::take(PidState& state, unsigned pid, const unsigned char* bytes, size_t n, std::vector<Section>& out) {
    size_t used = 0;
    while (used < n && state.collecting) {
        state.open.push_back(bytes[used++]);
        if (state.open.size() >= 3 && state.open.size() == sectionSize(state.open)) {
            out.push_back(Section{pid, state.open});
            state.open.clear();
            state.collecting = false;
        }
    }
    return used;
}

void SectionReassembler::feed(const unsigned char* packet, std::vector<Section>& out) {
    if (packet[0] != 0x47 || (packet[1] & 0x80) != 0) return;
    unsigned pid = ((packet[1] & 0x1Fu) << 8) | packet[2];
    if (pid == 0x1FFF || (!m_pids.empty() && m_pids.count(pid) == 0)) return;
    if ((packet[3] & 0xC0) != 0) return;  // scrambled
    unsigned adaptation = (packet[3] >> 4) & 3u;
    if ((adaptation & 1u) == 0) return;   // no payload
    size_t start = 4;
    if (adaptation == 3) start += 1u + packet[4];
    if (start >= 188) return;
    PidState& state = m_states[pid];
    int counter = packet[3] & 0x0F;
    if (state.lastCounter >= 0) {
        if (counter == state.lastCounter) return;  // a repeated packet
        if (counter != ((state.lastCounter + 1) & 0x0F)) {
            state.open.clear();
            state.collecting = false;
        }
    }
    state.lastCounter = counter;
    const unsigned char* payload = packet + start;
    size_t n = 188 - start;
    if ((packet[1] & 0x40) == 0) {
        take(state, pid, payload, n, out);
        return;
    }
    size_t pointer = payload[0];
    if (1 + pointer > n) {
        state.open.clear();
        state.collecting = false;
        return;
    }
    take(state, pid, payload + 1, pointer, out);
    state.open.clear();  // a section still open here was cut short
    state.collecting = false;
    size_t i = 1 + pointer;
    while (i < n && payload[i] != 0xFF) {
        state.collecting = true;
        i += take(state, pid, payload + i, n - i, out);
    }
}
