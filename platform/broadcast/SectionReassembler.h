// Reassembles the sections of transport-stream packets, per PID: follows the pointer field,
// sections spanning packets and several sections in one packet, ignores repeated packets and
// drops a section left open across a continuity break or a new section start. Sections come out
// whole, good CRC or not; what to make of them is the caller's business.
#ifndef PLATFORM_BROADCAST_SECTIONREASSEMBLER_H
#define PLATFORM_BROADCAST_SECTIONREASSEMBLER_H

#include <cstddef>
#include <map>
#include <set>
#include <vector>

class SectionReassembler {
public:
    struct Section {
        unsigned pid;
        std::vector<unsigned char> bytes;
    };

    // Only the PIDs in pids when that set is not empty; never the null PID.
    explicit SectionReassembler(std::set<unsigned> pids = {});

    // Feeds one 188-byte packet; the sections it completes are appended to out.
    void feed(const unsigned char* packet, std::vector<Section>& out);

private:
    struct PidState {
        std::vector<unsigned char> open;
        bool collecting = false;
        int lastCounter = -1;
    };

    size_t take(PidState& state, unsigned pid, const unsigned char* bytes, size_t n, std::vector<Section>& out);

    std::set<unsigned> m_pids;
    std::map<unsigned, PidState> m_states;
};

#endif
