#include "platform/frontends/PacketSource.h"

#include "utilities/os/zidad_debug.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A paced source hands its stream over in chunks, as a real front end's DMA fills the demux's
// buffers: a chunk is due when its last packet is, and spans at most this much of the broadcast
// (fewer packets where PacketSource::chunkAt says): a stream wakes the source and the demux at
// most 25 times a second where no PID of sections is denser than 12 packets in 40 ms, rather
// than every 2 ms.
const int64_t kChunkNs = 40 * 1000 * 1000;
// A chunk not yet due is waited for at least this long.
const std::chrono::milliseconds kLeastSleep(2);
const ZIDAD_TaskPriority kSourcePriority = 4;
// How often a held source looks whether it was released.
const std::chrono::milliseconds kHeldLook(10);
// The file is read through a buffer of this many packets, so that a chunk of a few tens of
// packets is copied out of memory instead of costing a read of the file each.
const size_t kReadBufferPackets = 1024;

}  // namespace

std::atomic<bool> PacketSource::s_held(false);
std::atomic<PacketSource::Clock::rep> PacketSource::s_heldSince(0);

void PacketSource::setHeld(bool held) {
    if (held && !s_held) s_heldSince = Clock::now().time_since_epoch().count();
    s_held = held;
}

PacketSource::PacketSource(const char* name, AnyTransportStreamSink* output)
    : m_name(name),
      m_output(output),
      m_threadStarted(false),
      m_quit(false),
      m_generation(0),
      m_playing(false),
      m_delivering(false),
      m_deliveringGeneration(0),
      m_clock(nullptr),
      m_paced(true),
      m_packetsDelivered(0) {}

PacketSource::~PacketSource() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        ++m_generation;
    }
    m_wake.notify_all();
    m_thread.terminate();
}

bool PacketSource::start(std::shared_ptr<const TransportStreamFile> stream, Clock::time_point startAt, bool paced,
                         std::shared_ptr<const ClockedTables> clocked, const BroadcastClock* clock) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_threadStarted) {
        m_threadStarted = m_thread.initialise(this, 0, kSourcePriority, m_name);
        if (!m_threadStarted) return false;
    }
    // The new stream comes with the new generation, so that the thread, which leaves a pass once
    // the generation changes, always finds the new stream when it starts its next pass.
    ++m_generation;
    m_stream = std::move(stream);
    m_clocked = clock != nullptr ? std::move(clocked) : nullptr;
    m_clock = clock;
    m_startAt = startAt;
    m_paced = paced;
    m_playing = m_stream != nullptr && m_stream->packetCount() > 0;
    m_packetsDelivered = 0;
    m_wake.notify_all();
    // A batch of the stream before that is being handed out is through before this returns.
    m_wake.wait(lock, [this] { return !m_delivering || m_deliveringGeneration == m_generation; });
    return true;
}

void PacketSource::stop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_generation;
    m_playing = false;
    m_wake.notify_all();
    m_wake.wait(lock, [this] { return !m_delivering; });
}

bool PacketSource::isPlaying() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playing;
}

uint64_t PacketSource::packetsDelivered() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packetsDelivered;
}

void PacketSource::threadMain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        if (!m_playing) {
            m_wake.wait(lock);
            continue;
        }
        play(lock, m_generation);
    }
}

// Plays the current stream until the generation changes: waits for each packet's time, reads
// the packets that are due and hands them to the output outside the lock.
void PacketSource::play(std::unique_lock<std::mutex>& lock, uint64_t generation) {
    std::shared_ptr<const TransportStreamFile> stream = m_stream;
    std::shared_ptr<const ClockedTables> clocked = m_clocked;
    const BroadcastClock* clock = m_clock;
    Clock::time_point startAt = m_startAt;
    const bool paced = m_paced;

    lock.unlock();
    std::vector<char> readBuffer(kReadBufferPackets * TransportStreamFile::PACKET_SIZE);
    FILE* file = fopen(stream->path().c_str(), "rb");
    bool positioned = file != nullptr && setvbuf(file, readBuffer.data(), _IOFBF, readBuffer.size()) == 0 &&
                      fseeko(file, off_t(stream->firstPacketOffset()), SEEK_SET) == 0;
    lock.lock();
    if (!positioned) {
        if (file != nullptr) fclose(file);
        ZIDAD_DebugPrintf("SIMULATED BROADCAST ERROR: %s cannot be read; its tuner delivers nothing\n", stream->path().c_str());
        if (m_generation == generation) m_playing = false;
        return;
    }

    const uint64_t count = stream->packetCount();
    const int64_t passNs = stream->loopDurationNs();
    std::vector<uint8_t> buffer(UNPACED_CHUNK_PACKETS * TransportStreamFile::PACKET_SIZE);
    std::vector<uint8_t> sectionPackets(0x2000, 0);
    uint64_t pass = 0;
    uint64_t index = 0;
    size_t cursor = 0;
    size_t aheadCursor = 0;
    // The next paced chunk (its packets and when it is due), worked out once while it is waited for.
    bool chunkKnown = false;
    unsigned chunk = 0;
    int64_t chunkDueNs = 0;
    bool failed = false;
    bool wasHeld = false;

    while (!m_quit && m_generation == generation && !failed) {
        if (s_held) {
            // The stream's time stands still while held: its start moves on by the time held. A
            // hold this thread sees late counts from when it began (or from the start, when the
            // source started held), so that a busy machine does not make up the time in a burst.
            Clock::time_point now = Clock::now();
            Clock::time_point heldFrom = now;
            if (!wasHeld) {
                Clock::time_point since{Clock::duration(s_heldSince.load())};
                heldFrom = std::min(now, std::max(since, startAt));
            }
            wasHeld = true;
            m_wake.wait_for(lock, kHeldLook, [&] { return m_quit || m_generation != generation; });
            startAt += Clock::now() - heldFrom;
            continue;
        }
        wasHeld = false;
        unsigned batch = 0;
        int64_t passStartNs = int64_t(pass) * passNs;
        int64_t elapsedNs = 0;
        if (paced) {
            Clock::time_point now = Clock::now();
            elapsedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now - startAt).count();
            if (!chunkKnown) {
                chunk = chunkAt(*stream, index, cursor, sectionPackets);
                chunkDueNs = passStartNs + stream->packetTimeNs(index + chunk - 1, aheadCursor);
                chunkKnown = true;
            }
            if (chunkDueNs > elapsedNs) {
                Clock::time_point wakeAt = std::max(startAt + std::chrono::nanoseconds(chunkDueNs), now + kLeastSleep);
                m_wake.wait_until(lock, wakeAt, [&] { return m_quit || m_generation != generation; });
                continue;
            }
            batch = chunk;
            chunkKnown = false;
        } else {
            batch = unsigned(std::min<uint64_t>(UNPACED_CHUNK_PACKETS, count - index));
        }

        m_delivering = true;
        m_deliveringGeneration = generation;
        lock.unlock();
        bool readOk = fread(buffer.data(), TransportStreamFile::PACKET_SIZE, batch, file) == batch;
        if (readOk && clocked != nullptr) restamp(*stream, *clocked, *clock, buffer.data(), batch, index, passStartNs, startAt, paced, elapsedNs);
        if (readOk) m_output->deliverPackets(buffer.data(), batch);
        index += batch;
        if (index >= count) {
            index = 0;
            cursor = 0;
            aheadCursor = 0;
            ++pass;
            if (fseeko(file, off_t(stream->firstPacketOffset()), SEEK_SET) != 0) readOk = false;
        }
        lock.lock();
        m_delivering = false;
        m_wake.notify_all();
        if (readOk) {
            if (m_generation == generation) m_packetsDelivered += batch;
        } else {
            failed = true;
        }
    }
    fclose(file);
    if (failed) {
        ZIDAD_DebugPrintf("SIMULATED BROADCAST ERROR: %s cannot be read; its tuner delivers nothing\n", stream->path().c_str());
        if (m_generation == generation) m_playing = false;
    }
}

// The chunk that starts at packet index: the packets after it while they lie within kChunkNs of
// its first, up to PACED_CHUNK_PACKETS in all and PACED_SECTION_PACKETS of any one PID that
// carries sections, or up to PACED_SPARSE_SECTION_PACKETS of one whose packets came no denser
// than one per SPARSE_SECTION_PACKET_NS since the chunk's first (at least the first packet; never
// past the end of the pass). counts is 8192 zeros, left so.
unsigned PacketSource::chunkAt(const TransportStreamFile& stream, uint64_t index, size_t& cursor, std::vector<uint8_t>& counts) {
    const uint64_t count = stream.packetCount();
    const int64_t firstNs = stream.packetTimeNs(index, cursor);
    size_t ahead = cursor;
    unsigned chunk = 0;
    while (chunk < PACED_CHUNK_PACKETS && index + chunk < count) {
        const int64_t sinceFirstNs = chunk > 0 ? stream.packetTimeNs(index + chunk, ahead) - firstNs : 0;
        if (sinceFirstNs > kChunkNs) break;
        unsigned pid = stream.pidOf(index + chunk);
        if (stream.carriesSections(pid) && ++counts[pid] > PACED_SECTION_PACKETS && chunk > 0) {
            const unsigned n = counts[pid];
            if (n > PACED_SPARSE_SECTION_PACKETS || sinceFirstNs < int64_t(n - 1) * SPARSE_SECTION_PACKET_NS) break;
        }
        ++chunk;
    }
    for (unsigned k = 0; k <= chunk && index + k < count; ++k) counts[stream.pidOf(index + k)] = 0;
    return chunk;
}

// Stamps the clocked tables of a chunk (count packets from index of the pass that starts at
// passStartNs) with the broadcast time at which each packet is due, so that a chunk that spans a
// second tells each half its own second. A chunk that comes later than one chunk's span after its
// time (a busy machine) is stamped no earlier than that: the time told never lags the clock by
// more than a chunk. Unpaced streams are stamped with the time now.
void PacketSource::restamp(const TransportStreamFile& stream, const ClockedTables& clocked, const BroadcastClock& clock, uint8_t* packets,
                           unsigned count, uint64_t index, int64_t passStartNs, Clock::time_point startAt, bool paced, int64_t elapsedNs) {
    int64_t utc = 0;
    if (!paced) {
        if (clock.now(utc)) clocked.restamp(packets, count, utc);
        return;
    }
    size_t cursor = 0;
    const int64_t earliestNs = elapsedNs - kChunkNs;
    auto utcOf = [&](unsigned k, int64_t& told) {
        int64_t dueNs = std::max(passStartNs + stream.packetTimeNs(index + k, cursor), earliestNs);
        return clock.at(startAt + std::chrono::nanoseconds(dueNs), told);
    };
    // Mostly the whole chunk lies within one second of the clock.
    int64_t lastUtc = 0;
    if (count == 0 || !utcOf(count - 1, lastUtc)) return;
    if (utcOf(0, utc) && utc == lastUtc) {
        clocked.restamp(packets, count, utc);
        return;
    }
    cursor = 0;
    unsigned from = 0;
    int64_t fromUtc = 0;
    bool fromKnown = false;
    for (unsigned k = 0; k <= count; ++k) {
        bool known = false;
        if (k < count) known = utcOf(k, utc);
        if (k == count || known != fromKnown || utc != fromUtc) {
            if (fromKnown && k > from) clocked.restamp(packets + size_t(from) * TransportStreamFile::PACKET_SIZE, k - from, fromUtc);
            from = k;
            fromKnown = known;
            fromUtc = utc;
        }
    }
}
