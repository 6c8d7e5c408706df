// PidChannel: one PID of one demux input, opened by whoever wants its packets (message filters,
// decoders and system time clocks; recorders later). Opening the same PID of the same input again gives the same
// channel with one more user; it goes when its last user closes it. Each channel has an index,
// unique among the open channels of the chip, and reassembles the sections of its PID for the
// message filters started on it.
#ifndef PLATFORM_CHIP_PIDCHANNEL_H
#define PLATFORM_CHIP_PIDCHANNEL_H

#include "platform/chip/AnyPidChannelConsumer.h"
#include "platform/chip/SectionAssembler.h"

#include <vector>

class DemuxInput;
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

    PidChannel(DemuxInput& input, unsigned pid, unsigned index) : m_input(input), m_pid(pid), m_index(index), m_users(1) {}
    PidChannel(const PidChannel&) = delete;
    PidChannel& operator=(const PidChannel&) = delete;

    // The fields below are guarded by the input's lock.
    DemuxInput& m_input;
    const unsigned m_pid;
    const unsigned m_index;
    unsigned m_users;
    SectionAssembler m_assembler;
    std::vector<SectionFilter*> m_filters;  // started message filters
    std::vector<AnyPidChannelConsumer*> m_consumers;  // decoders and clocks taking its packets
};

#endif
