/*
 * Stream data passes through one buffer: getBuffer() lends its free tail, writeComplete() adds
 * what the caller filled in to the waiting bytes, and deliver() hands them from the front to the
 * demux input. deliver() also runs at clock ticks and when a pause ends, so data held back moves
 * on without another write. m_start and m_pending mark the waiting bytes and change under m_mutex.
 * Apart from this, one capture shared by all pumps can copy the transport streams written to them
 * into a file.
 */
#include "platform/chip/Playpump.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/Demux.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/quolt_root.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

QuoltTracer s_tracer("chip/playpump", false);

// Taken while a pump's m_mutex is held (writeComplete() and flush()), so code holding it must not
// call into a pump.
std::mutex s_captureMutex;
std::FILE* s_capture = nullptr;  // guarded by s_captureMutex
std::FILE* s_flushes = nullptr;  // guarded by s_captureMutex
unsigned long long s_captured = 0;  // guarded by s_captureMutex

void capture(const uint8_t* data, unsigned amount) {
    std::lock_guard<std::mutex> lock(s_captureMutex);
    if (s_capture == nullptr) return;
    s_captured += std::fwrite(data, 1, amount, s_capture);
    std::fflush(s_capture);
}

// A flush notes how much the capture held then, one line in the file's ".flushes" beside it.
void captureFlushed() {
    std::lock_guard<std::mutex> lock(s_captureMutex);
    if (s_flushes == nullptr) return;
    std::fprintf(s_flushes, "%llu\n", s_captured);
    std::fflush(s_flushes);
}

}  // namespace

// Both files are opened before the running capture is touched, so a failure leaves that one going.
// A null or empty name opens nothing and so ends the capture.
bool Playpump::captureTo(const char* file) {
    std::FILE* opened = nullptr;
    std::FILE* flushes = nullptr;
    std::string path;
    if (file != nullptr && file[0] != '\0') {
        path = file[0] == '/' ? quoltRootPath(file) : std::string(file);
        opened = std::fopen(path.c_str(), "wb");
        flushes = opened != nullptr ? std::fopen((path + ".flushes").c_str(), "w") : nullptr;
        if (flushes == nullptr) {
            if (opened != nullptr) std::fclose(opened);
            return false;
        }
    }
    std::lock_guard<std::mutex> lock(s_captureMutex);
    if (s_capture != nullptr) std::fclose(s_capture);
    if (s_flushes != nullptr) std::fclose(s_flushes);
    s_capture = opened;
    s_flushes = flushes;
    s_captured = 0;
    if (opened != nullptr) trace_output(&s_tracer, 3, 1, 0, trace_string("transport streams written to playpumps go to %s\n", path.c_str()));
    return true;
}

bool Playpump::captureFromEnvironment() {
    const char* file = std::getenv("QUOLT_PLAYPUMP_CAPTURE");
    // Checked here because captureTo() would take an empty name as a request to stop.
    return file != nullptr && file[0] != '\0' && captureTo(file);
}

Playpump::Playpump(unsigned index, DemuxInput* input)
    : m_index(index), m_input(input), m_started(false), m_paused(false), m_listening(false), m_start(0), m_pending(0), m_lastRoom(0), m_played(0) {
    std::memset(&m_settings, 0, sizeof m_settings);
}

// The clock holds a pointer to this pump and would otherwise call refresh() on a destroyed object.
Playpump::~Playpump() { ChipClock::instance().removeListener(this); }

void Playpump::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int Playpump::setSettings(const Settings& settings) {
    if (settings.transportType != TRANSPORT_TS && settings.transportType != TRANSPORT_ES) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    // deliver() picks its path by the transport type, so it must not change while data may be
    // waiting.
    if (m_started) return CHIP_ERROR_BUSY;
    m_settings = settings;
    return CHIP_OK;
}

int Playpump::start() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_started) return CHIP_ERROR_BUSY;
    // The pump stays registered through stop(), so this happens once; a failed attempt is repeated
    // at the next start.
    if (!m_listening) m_listening = ChipClock::instance().addListener(this);
    ChipClock::instance().wake();
    if (m_buffer.empty()) m_buffer.resize(BUFFER_BYTES);
    m_started = true;
    m_paused = false;
    m_start = 0;
    m_pending = 0;
    // Starting from an empty buffer's room means the data callback comes only after room has
    // shrunk and grown again.
    m_lastRoom = BUFFER_BYTES;
    return CHIP_OK;
}

// Waiting data is discarded, but the buffer's memory and the count of bytes played are kept for
// the next start.
void Playpump::stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    m_paused = false;
    m_start = 0;
    m_pending = 0;
}

int Playpump::setPause(bool paused) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) return CHIP_ERROR_NOT_STARTED;
    m_paused = paused;
    if (!paused) deliver();
    return CHIP_OK;
}

int Playpump::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_settings.transportType == TRANSPORT_TS) captureFlushed();
    // Discarded bytes do not count as played. The room now begins at the front of the buffer, so a
    // writer must ask getBuffer() again after a flush.
    m_start = 0;
    m_pending = 0;
    return CHIP_OK;
}

bool Playpump::isStarted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

Playpump::Status Playpump::status() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Status status;
    status.started = m_started;
    status.paused = m_paused;
    // Data the consumers have yet to work off counts as well, so the depth can stay above 0 when
    // the buffer itself is empty.
    status.fifoDepth = m_pending + Demux::instance().consumerBacklog(m_input);
    status.fifoSize = BUFFER_BYTES;
    status.bytesPlayed = m_played;
    return status;
}

PidChannel* Playpump::openPidChannel(unsigned pid) { return Demux::instance().openPidChannel(m_input, pid); }

void Playpump::closePidChannel(PidChannel* channel) { Demux::instance().closePidChannel(channel); }

unsigned Playpump::room() const {
    unsigned used = m_pending + Demux::instance().consumerBacklog(m_input);
    // The backlog can push the sum past the buffer size, where the unsigned subtraction would
    // wrap.
    return used >= BUFFER_BYTES ? 0 : BUFFER_BYTES - used;
}

// The room starts after what waits; what was delivered from the front is moved out of the way
// here only, so that a writer's room stays where it is while deliveries go on until it completes.
int Playpump::getBuffer(void** buffer, unsigned* size) {
    if (buffer == nullptr || size == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) return CHIP_ERROR_NOT_STARTED;
    if (m_start > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_pending);
        m_start = 0;
    }
    // The backlog can make this smaller than the free tail, even 0, and the call still succeeds.
    unsigned free = room();
    unsigned contiguous = BUFFER_BYTES - m_pending;
    *buffer = m_buffer.data() + m_pending;
    *size = free < contiguous ? free : contiguous;
    return CHIP_OK;
}

int Playpump::writeComplete(unsigned amount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) return CHIP_ERROR_NOT_STARTED;
    // A tick between getBuffer() and this call may deliver data, but it raises m_start by what it
    // takes off m_pending. Their sum, where the writer's bytes begin, stays the same.
    if (amount > BUFFER_BYTES - m_start - m_pending) return CHIP_ERROR_BAD_ARGUMENT;
    if (m_settings.transportType == TRANSPORT_TS) capture(m_buffer.data() + m_start + m_pending, amount);
    m_pending += amount;
    deliver();
    return CHIP_OK;
}

// Callers hold m_mutex.
void Playpump::deliver() {
    if (m_pending == 0 || m_paused) return;
    unsigned taken = 0;
    const uint8_t* data = m_buffer.data() + m_start;
    if (m_settings.transportType == TRANSPORT_TS) {
        // Only whole packets go out: of 1000 waiting bytes 5 packets, 940 bytes, are taken, and 60
        // wait for the rest of their packet.
        unsigned packets = m_pending / DemuxInput::PACKET_SIZE;
        if (packets > 0) m_input->deliverPackets(data, packets);
        taken = packets * DemuxInput::PACKET_SIZE;
    } else if (m_input->deliverElementaryStream(data, m_pending)) {
        // Elementary data is taken whole or not at all; when refused it stays and is offered again
        // at the next tick.
        taken = m_pending;
    }
    if (taken == 0) return;
    m_start += taken;
    m_pending -= taken;
    m_played += taken;
}

// Paces the data at every tick while started.
uint64_t Playpump::refresh(uint64_t now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) return ChipClock::NO_ROUND;
    deliver();
    unsigned free = room();
    // Compared with the previous tick, not with the last callback: free room of 100, 60 and then
    // 80 posts at the third.
    if (free > m_lastRoom) ChipNotifier::instance().post(m_settings.dataCallback);
    m_lastRoom = free;
    return now + ChipClock::REFRESH_INTERVAL_TICKS;
}
