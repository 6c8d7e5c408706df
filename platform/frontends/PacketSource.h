// PacketSource: the transport-stream output of one demodulator. While its demodulator is locked
// it plays the multiplex's file in a loop into a sink, on a thread of its own: in chunks of up to
// 40 ms or 12 packets, each handed over once its last packet's time (from the file's PCR) has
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
    // The most packets handed to the output in one call: unpaced 48 KiB; paced 2.2 KiB. A stream
    // that is nearly all one PID (a carousel) fills that PID's 8 KiB message ring of the demux a
    // chunk at a time while the ring's reader catches up: a chunk of a quarter of the ring leaves
    // the reader the time of three more to catch up.
    // A paced chunk is due once 12 packets are (or 40 ms after its first); a late wake-up hands
    // over at most PACED_BATCH_PACKETS.
    enum { UNPACED_CHUNK_PACKETS = 256, PACED_CHUNK_PACKETS = 12, PACED_BATCH_PACKETS = 64 };

    void threadMain() override;
    void play(std::unique_lock<std::mutex>& lock, uint64_t generation);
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
