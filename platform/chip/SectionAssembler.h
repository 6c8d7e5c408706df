// SectionAssembler: the section reassembly of one PID channel. It takes the channel's transport
// packets in stream order and gives out every whole section: it follows the pointer field, sections
// spanning packets and several sections in one packet, stops at stuffing (0xFF), drops the
// section it holds when the continuity counter shows lost packets (or a packet arrives marked with a
// transport error), ignores repeated packets, and refuses sections longer than 4096 bytes.
#ifndef PLATFORM_CHIP_SECTIONASSEMBLER_H
#define PLATFORM_CHIP_SECTIONASSEMBLER_H

#include <cstdint>

class SectionAssembler {
public:
    enum { PACKET_SIZE = 188, MAX_SECTION = 4096 };

    // Receives each whole section; the bytes (in the packet itself when the section lies whole
    // in one packet, else in the assembler's buffer) are valid only during the call.
    class Output {
    public:
        virtual void section(const unsigned char* bytes, unsigned length) = 0;
        // A section header announced more than MAX_SECTION bytes; the section is dropped.
        virtual void sectionTooLong() {}

    protected:
        ~Output() = default;
    };

    struct Counters {
        uint64_t packets;             // packets of the PID taken
        uint64_t continuityErrors;    // counter jumps (each drops an open section)
        uint64_t duplicatePackets;    // repeated packets ignored
        uint64_t droppedSections;     // open sections lost to a jump, an error or a cut
        uint64_t scrambledPackets;    // packets with scrambled payload, ignored
    };

    SectionAssembler();

    // Takes one 188-byte packet of the channel's PID.
    void packet(const uint8_t* packet, Output& output);
    // Forgets the open section and the continuity counter (a new start of the channel).
    void reset();

    const Counters& counters() const { return m_counters; }

private:
    // Appends up to n bytes to the open section; gives the section out when it is complete.
    // Returns the bytes used.
    unsigned append(const uint8_t* bytes, unsigned n, Output& output);
    void dropOpen();

    unsigned char m_section[MAX_SECTION];
    unsigned m_have;   // bytes of the open section held
    unsigned m_need;   // its whole size once the header is known, else 0
    bool m_open;
    int m_lastCounter;  // -1 before the first packet
    Counters m_counters;
};

#endif
