// PacketSource: the transport-stream output of one demodulator. While its demodulator is locked
// it plays the multiplex's file in a loop into a sink, on a thread of its own: in chunks of up to
// 40 ms (fewer packets where one PID of sections would fill its demux ring), each handed over once its last packet's time (from the file's PCR) has
// come (or as fast as the sink takes them when unpaced), from packet 0 again after the last one. A stream with clocked tables has them re-stamped from the broadcast
// clock on their way out.
#ifndef PLATFORM_FRONTENDS_PACKETSOURCE_H
#define PLATFORM_FRONTENDS_PACKETSOURCE_H

#include "platform/frontends/AnyTransportStreamSink.h"
#include "platform/frontends/BroadcastClock.h"
#include "platform/frontends/ClockedTables.h"
#include "platform/frontends/TransportStreamFile.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PacketSource : private ZidadThreadTarget {
public:
    using Clock = std::chrono::steady_clock;

    // name names the thread; packets go to output.
    PacketSource(const char* name, AnyTransportStreamSink* output);
    ~PacketSource();

    // Plays stream from its first packet, which is due at startAt; paced false delivers without
    // waiting. Replaces whatever played before: once it returns, nothing of the stream before
    // reaches the output. False when the thread cannot be started.
    // clocked and clock (both or neither): the tables re-stamped from that clock while it runs.
    bool start(std::shared_ptr<const TransportStreamFile> stream, Clock::time_point startAt, bool paced,
               std::shared_ptr<const ClockedTables> clocked = nullptr, const BroadcastClock* clock = nullptr);
    // Stops playing; once it returns, nothing more reaches the output until the next start.
    void stop();
    bool isPlaying() const;

    // Packets delivered since the last start.
    uint64_t packetsDelivered() const;

    // Holds every source (tests): while held a source delivers nothing and its stream's time
    // stands still; released, it goes on from the packet it stood at.
    static void setHeld(bool held);

private:
    // The most packets handed to the output in one call: unpaced 48 KiB. A paced chunk spans at
    // most 40 ms of the broadcast and PACED_CHUNK_PACKETS packets, and holds at most
    // PACED_SECTION_PACKETS packets of any one PID that carries sections: the demux gathers such
    // a PID's sections in an 8 KiB message ring, and a chunk of a quarter of the ring leaves its
    // reader the time of three more to catch up (a carousel PID that is nearly all of a stream
    // is handed over 12 packets at a time). A PID whose packets come no denser than one per
    // SPARSE_SECTION_PACKET_NS since the chunk's first may pass that, up to
    // PACED_SPARSE_SECTION_PACKETS: at that rate the rest of its ring takes 10 ms to fill, as long
    // as a dense PID's of a 5 Mbit/s stream after its 12 (an EIT paced at hundreds of packets a
    // second goes in chunks of the whole 40 ms instead of one every 12 packets). Packets of the
    // decoders' PIDs and null packets count only against the span and the total. A chunk is due
    // when its last packet is; a late wake-up hands over the chunks due one after the other.
    enum { UNPACED_CHUNK_PACKETS = 256, PACED_CHUNK_PACKETS = 256, PACED_SECTION_PACKETS = 12, PACED_SPARSE_SECTION_PACKETS = 24 };
    static constexpr int64_t SPARSE_SECTION_PACKET_NS = 500 * 1000;

    void threadMain() override;
    void play(std::unique_lock<std::mutex>& lock, uint64_t generation);
    static unsigned chunkAt(const TransportStreamFile& stream, uint64_t index, size_t& cursor, std::vector<uint8_t>& counts);
    static void restamp(const TransportStreamFile& stream, const ClockedTables& clocked, const BroadcastClock& clock, uint8_t* packets,
                        unsigned count, uint64_t index, int64_t passStartNs, Clock::time_point startAt, bool paced, int64_t elapsedNs);

    const char* m_name;
    AnyTransportStreamSink* m_output;
    ZidadThread m_thread;

    mutable std::mutex m_mutex;  // guards every field below
    std::condition_variable m_wake;
    bool m_threadStarted;
    bool m_quit;
    uint64_t m_generation;  // counts starts and stops; a pass that sees it change ends
    bool m_playing;
    bool m_delivering;      // the thread is inside the output's deliverPackets
    uint64_t m_deliveringGeneration;  // the generation whose packets it is handing out
    std::shared_ptr<const TransportStreamFile> m_stream;
    std::shared_ptr<const ClockedTables> m_clocked;
    const BroadcastClock* m_clock;
    Clock::time_point m_startAt;
    bool m_paced;
    uint64_t m_packetsDelivered;

    static std::atomic<bool> s_held;
    // When the sources were last held (the steady clock's count).
    static std::atomic<Clock::rep> s_heldSince;
};

#endif
