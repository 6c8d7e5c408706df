#include "tests/support/SectionReassembler.h"

#include <cstdio>
#include <map>

namespace testsupport {

namespace {

struct PidState {
    std::vector<unsigned char> open;
    bool collecting = false;
    int lastCounter = -1;
};

unsigned sectionSize(const std::vector<unsigned char>& s) {
    return 3u + (((s[1] & 0x0Fu) << 8) | s[2]);
}

// Feeds bytes of a payload to the open section of a PID; emits what completes. Returns the
// number of bytes used (the rest starts new sections when the packet allows it).
size_t feed(PidState& state, unsigned pid, const unsigned char* p, size_t n, std::vector<TsSection>& out) {
    size_t used = 0;
    while (used < n && state.collecting) {
        state.open.push_back(p[used++]);
        if (state.open.size() >= 3 && state.open.size() == sectionSize(state.open)) {
            out.push_back(TsSection{pid, state.open});
            state.open.clear();
            state.collecting = false;
        }
    }
    return used;
}

}  // namespace

std::vector<unsigned char> readFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

std::vector<TsSection> reassembleSections(const std::vector<unsigned char>& ts, const std::set<unsigned>& pids) {
    std::vector<TsSection> out;
    std::map<unsigned, PidState> states;
    for (size_t offset = 0; offset + 188 <= ts.size(); offset += 188) {
        const unsigned char* packet = &ts[offset];
        if (packet[0] != 0x47 || (packet[1] & 0x80) != 0) continue;
        unsigned pid = ((packet[1] & 0x1Fu) << 8) | packet[2];
        if (pid == 0x1FFF || (!pids.empty() && pids.count(pid) == 0)) continue;
        if ((packet[3] & 0xC0) != 0) continue;  // scrambled
        unsigned adaptation = (packet[3] >> 4) & 3u;
        if ((adaptation & 1u) == 0) continue;   // no payload
        size_t start = 4;
        if (adaptation == 3) start += 1u + packet[4];
        if (start >= 188) continue;
        PidState& state = states[pid];
        int counter = packet[3] & 0x0F;
        if (state.lastCounter >= 0) {
            if (counter == state.lastCounter) continue;  // a repeated packet
            if (counter != ((state.lastCounter + 1) & 0x0F)) {
                state.open.clear();
                state.collecting = false;
            }
        }
        state.lastCounter = counter;
        const unsigned char* payload = packet + start;
        size_t n = 188 - start;
        bool unitStart = (packet[1] & 0x40) != 0;
        if (!unitStart) {
            feed(state, pid, payload, n, out);
            continue;
        }
        size_t pointer = payload[0];
        if (1 + pointer > n) {
            state.open.clear();
            state.collecting = false;
            continue;
        }
        feed(state, pid, payload + 1, pointer, out);
        state.open.clear();  // a section still open here was cut short
        state.collecting = false;
        size_t i = 1 + pointer;
        while (i < n && payload[i] != 0xFF) {
            state.collecting = true;
            i += feed(state, pid, payload + i, n - i, out);
        }
    }
    return out;
}

std::vector<TsSection> splitSectionFile(const std::vector<unsigned char>& bytes) {
    std::vector<TsSection> out;
    size_t i = 0;
    while (i + 3 <= bytes.size()) {
        size_t size = 3u + (((bytes[i + 1] & 0x0Fu) << 8) | bytes[i + 2]);
        if (i + size > bytes.size()) break;
        out.push_back(TsSection{0x1FFF, std::vector<unsigned char>(bytes.begin() + i, bytes.begin() + i + size)});
        i += size;
    }
    return out;
}

std::vector<TsSection> sectionsOfFixture(const std::string& path) {
    std::vector<unsigned char> bytes = readFile(path);
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bin") == 0) return splitSectionFile(bytes);
    return reassembleSections(bytes);
}

}  // namespace testsupport
