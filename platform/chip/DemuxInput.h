// DemuxInput: one input of the demux, the transport stream of a tuner's parser band or of a
// playback (fed from a file through FilePlayback, or from memory by calling deliverPackets).
// Packets of PIDs with an open channel go to that channel (through its key slot first, when it
// has one); for channels with started message filters their sections (or PES packets) are
// reassembled, matched against each filter and written to its ring, and the demux's call-back
// thread is told. Everything runs on the thread that delivers the packets.
#ifndef PLATFORM_CHIP_DEMUXINPUT_H
#define PLATFORM_CHIP_DEMUXINPUT_H

#include "platform/frontends/AnyTransportStreamSink.h"

#include <cstdint>
#include <mutex>

class Demux;
class PidChannel;
class SectionFilter;

class DemuxInput : public AnyTransportStreamSink {
public:
    enum Kind { PARSER_BAND = 0, PLAYBACK = 1 };
    enum { PIDS = 8192 };

    struct Counters {
        uint64_t packets;           // packets received
        uint64_t syncErrors;        // packets not starting with 0x47, dropped
        uint64_t continuityErrors;  // of all channels
        uint64_t sections;          // whole sections reassembled
    };

    Kind kind() const { return m_kind; }
    unsigned number() const { return m_number; }
    Counters counters() const;
    void resetCounters();

    // Takes count 188-byte packets in stream order (from a tuner's packet source, or a player).
    void deliverPackets(const uint8_t* packets, unsigned count) override;
    // Takes bytes of an elementary stream (a playpump in elementary-stream mode): they go to the
    // consumers of every channel open on the input. False when no consumer took them.
    bool deliverElementaryStream(const uint8_t* data, unsigned size);

    ~DemuxInput();

private:
    friend class Demux;

    DemuxInput(Demux& demux, Kind kind, unsigned number);
    DemuxInput(const DemuxInput&) = delete;
    DemuxInput& operator=(const DemuxInput&) = delete;

    class Distributor;
    class PesDistributor;

    void savePayload(PidChannel* channel, const uint8_t* packet);

    // Records call-back events of a filter for the end of the batch.
    void touch(SectionFilter* filter, unsigned events);

    // Filters touched by the current batch and their events, raised once the batch is done.
    struct Touched {
        SectionFilter* filter;
        unsigned events;
    };

    Demux& m_demux;
    const Kind m_kind;
    const unsigned m_number;

    mutable std::mutex m_mutex;  // guards the channel table, the channels and their filter lists
    PidChannel* m_channels[PIDS];
    Counters m_counters;
    Touched m_touched[32];
    unsigned m_touchedCount;
};

#endif
