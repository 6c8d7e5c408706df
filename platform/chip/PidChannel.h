// PidChannel: one PID of one demux input, opened by whoever wants its packets (message filters,
// decoders, system time clocks and records). Opening the same PID of the same input again gives
// the same channel with one more user; it goes when its last user closes it. Each channel has an
// index, unique among the open channels of the chip, and reassembles the sections or PES packets
// of its PID for the message filters started on it. A key slot of the transport engine added to
// the channel descrambles its packets before anyone sees them.
#ifndef PLATFORM_CHIP_PIDCHANNEL_H
#define PLATFORM_CHIP_PIDCHANNEL_H

#include "platform/chip/AnyPidChannelConsumer.h"
#include "platform/chip/PesAssembler.h"
#include "platform/chip/SectionAssembler.h"

#include <vector>

class DemuxInput;
class KeySlot;
class SectionFilter;

class PidChannel {
public:
    DemuxInput& input() const { return m_input; }
    unsigned pid() const { return m_pid; }
    // The chip's index of the channel (0 to Demux::PID_CHANNELS - 1).
    unsigned index() const { return m_index; }

private:
    friend class Demux;
    friend class DemuxInput;

    // The longest PES packet a message filter of the channel can be given.
    enum { MAX_PES_MESSAGE = 1 << 20 };

    PidChannel(DemuxInput& input, unsigned pid, unsigned index)
        : m_input(input), m_pid(pid), m_index(index), m_users(1), m_pesAssembler(MAX_PES_MESSAGE), m_keySlot(nullptr),
          m_payloadStarted(false), m_lastCounter(-1) {}
    PidChannel(const PidChannel&) = delete;
    PidChannel& operator=(const PidChannel&) = delete;

    // The fields below are guarded by the input's lock.
    DemuxInput& m_input;
    const unsigned m_pid;
    const unsigned m_index;
    unsigned m_users;
    SectionAssembler m_assembler;
    std::vector<SectionFilter*> m_filters;  // started message filters
    std::vector<AnyPidChannelConsumer*> m_consumers;  // decoders, clocks and records taking its packets
    PesAssembler m_pesAssembler;  // for message filters capturing whole PES packets
    KeySlot* m_keySlot;           // descrambles the packets first; null when none
    // Message filters capturing every payload byte: a unit start has been seen since the last
    // continuity jump, and the last continuity counter (-1 none).
    bool m_payloadStarted;
    int m_lastCounter;
};

#endif
