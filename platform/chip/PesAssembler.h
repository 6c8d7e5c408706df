// PesAssembler: the PES packets of one PID from its transport packets, for a decoder. A PES
// starts with a packet whose payload-unit-start flag is set and ends when its declared length is
// reached or, for a PES of unbounded length (video), at the next start.
//
// Nothing is read past what a header declares or a packet holds: a packet with a transport
// error, a reserved adaptation field control or an adaptation field longer than the packet is
// dropped with the PES it interrupts; a continuity jump drops the open PES; a PES cut short by
// the next start, one whose header is wrong or claims more than the PES holds, and one longer
// than the assembler keeps are dropped. Each case is counted.
#ifndef PLATFORM_CHIP_PESASSEMBLER_H
#define PLATFORM_CHIP_PESASSEMBLER_H

#include <cstdint>
#include <vector>

class PesAssembler {
public:
    enum { PACKET_SIZE = 188 };

    // A whole PES packet as parse() reads it; the pointers are valid only during the call.
    struct Pes {
        const uint8_t* bytes;  // the whole PES packet, from its start code
        unsigned size;
        unsigned streamId;
        const uint8_t* payload;
        unsigned payloadSize;
        bool hasPts;
        uint64_t pts;  // 90 kHz, 33 bits
        bool hasDts;
        uint64_t dts;
    };

    class Output {
    public:
        virtual void pes(const Pes& pes) = 0;

    protected:
        ~Output() = default;
    };

    struct Counters {
        uint64_t packets;           // packets of the PID taken
        uint64_t pesPackets;        // whole PES packets given out
        uint64_t errorPackets;      // transport error, scrambled, reserved or lying adaptation field
        uint64_t continuityErrors;  // counter jumps
        uint64_t duplicatePackets;  // repeated packets ignored
        uint64_t truncatedPes;      // cut short by the next start or by lost packets
        uint64_t badPes;            // wrong header, or a header claiming more than the PES holds
        uint64_t oversizedPes;      // longer than the assembler keeps
        uint64_t overrunBytes;      // payload past a PES's declared length, ignored
    };

    // maxPesBytes: the longest PES kept whole.
    explicit PesAssembler(unsigned maxPesBytes);

    // Takes one 188-byte packet of the PID (sync byte already checked).
    void packet(const uint8_t* packet, Output& output);
    // Gives out an open PES of unbounded length (the end of a stream).
    void flush(Output& output);
    // Forgets the open PES and the continuity counter.
    void reset();

    const Counters& counters() const { return m_counters; }

    // Reads a whole PES packet of size bytes; false when it is not one or its header lies.
    static bool parse(const uint8_t* bytes, unsigned size, Pes* pes);
    // The PCR of a transport packet in 27 MHz units; false when it carries none or its adaptation
    // field is malformed. discontinuity receives the packet's discontinuity indicator.
    static bool readPcr(const uint8_t* packet, uint64_t* pcr, bool* discontinuity);

private:
    void append(const uint8_t* bytes, unsigned n, Output& output);
    void emit(Output& output);
    void dropOpen(uint64_t& counter);

    const unsigned m_max;
    std::vector<uint8_t> m_buffer;
    bool m_open;
    unsigned m_total;  // the whole PES size once its header is read; 0 while unknown or unbounded
    bool m_unbounded;
    int m_lastCounter;  // -1 before the first packet
    Counters m_counters;
};

#endif
