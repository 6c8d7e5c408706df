#include "platform/chip/RecordingPlayback.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/Demux.h"
#include "platform/chip/Dma.h"
#include "platform/chip/PesAssembler.h"
#include "platform/chip/PlaybackFile.h"
#include "platform/chip/Record.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/Timestamp.h"

#include "utilities/os/zidad_debug.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int64_t kTicksPerMs = 90;
const unsigned kPacket = 188;
const unsigned kUnit = 752;  // 4 packets, 47 cipher blocks: where reads of encrypted data start
const unsigned kBatchPackets = 256;
// The most a reverse step hands over, when no later random-access point bounds it.
const uint64_t kStepBytes = 1 << 20;
// The clock a decoder presents by is set again when it strays further than this.
const int64_t kStcToleranceTicks = 90000;

std::atomic<bool> s_clocksHeld(false);

// The console's "playback_hold on|off".
void playbackHoldCommand(void* argument) {
    const char* text = static_cast<const char*>(argument);
    char state[4] = {};
    if (text == nullptr || std::sscanf(text, "%3s", state) != 1 || (std::strcmp(state, "on") != 0 && std::strcmp(state, "off") != 0)) {
        ZIDAD_DebugOut("usage: playback_hold on|off\n", 0);
        return;
    }
    const bool held = std::strcmp(state, "on") == 0;
    RecordingPlayback::setClocksHeld(held);
    ZIDAD_DebugOut(held ? "playback: clocks held\n" : "playback: clocks run\n", 0);
}

}  // namespace

RecordingPlayback::RecordingPlayback(DemuxInput* input)
    : m_input(input),
      m_file(nullptr),
      m_record(nullptr),
      m_listening(false),
      m_state(STATE_STOPPED),
      m_rate(1000),
      m_clock(0),
      m_lastNow(0),
      m_haveOrigin(false),
      m_origin(0),
      m_pcrPid(-1),
      m_lastPcrTicks(0),
      m_first(0),
      m_end(0),
      m_readOffset(0),
      m_bufferStart(0),
      m_bufferLength(0),
      m_endSignalled(false),
      m_beginningSignalled(false),
      m_errorSignalled(false),
      m_syncLost(false),
      m_lastStepTicks(0),
      m_stepped(false),
      m_bytesPlayed(0),
      m_unpacedCredit(0) {
    getDefaultSettings(&m_settings);
}

RecordingPlayback::~RecordingPlayback() { ChipClock::instance().removeListener(this); }

PidChannel* RecordingPlayback::openPidChannel(unsigned pid) { return Demux::instance().openPidChannel(m_input, pid); }

void RecordingPlayback::closePidChannel(PidChannel* channel) { Demux::instance().closePidChannel(channel); }

void RecordingPlayback::getDefaultSettings(Settings* settings) {
    std::memset(settings, 0, sizeof *settings);
    settings->endOfStreamAction = ACTION_PAUSE;
    settings->beginningOfStreamAction = ACTION_PLAY;
}

void RecordingPlayback::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int RecordingPlayback::setSettings(const Settings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state != STATE_STOPPED && settings.playpump != m_settings.playpump) return CHIP_ERROR_BUSY;
    StcChannel* previous = m_settings.stcChannel;
    bool trick = m_settings.stcTrick;
    m_settings = settings;
    if (previous != nullptr && trick && (previous != settings.stcChannel || !settings.stcTrick)) previous->setRate(1000);
    if (m_state != STATE_STOPPED) applyRate();
    return CHIP_OK;
}

int RecordingPlayback::start(PlaybackFile* file) {
    if (file == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != STATE_STOPPED) return CHIP_ERROR_BUSY;
        if (m_settings.playpump == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
    }
    bool listening = ChipClock::instance().addListener(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state != STATE_STOPPED) return CHIP_ERROR_BUSY;
    m_listening = m_listening || listening;
    m_file = file;
    m_file->refreshIndex();
    NavigationIndex* index = m_file->index();
    m_haveOrigin = index != nullptr && !index->empty();
    m_origin = m_haveOrigin ? index->entries().front().timestamp : 0;
    m_pcrPid = -1;
    m_lastPcrTicks = 0;
    m_file->bounds(&m_first, &m_end);
    m_readOffset = m_first;
    m_bufferStart = 0;
    m_bufferLength = 0;
    m_clock = firstTicks();
    m_lastNow = ChipClock::instance().now();
    m_state = STATE_PLAYING;
    m_rate = 1000;
    m_endSignalled = false;
    m_beginningSignalled = false;
    m_errorSignalled = false;
    m_syncLost = false;
    m_stepped = false;
    m_bytesPlayed = 0;
    m_unpacedCredit = 0;
    Demux::instance().flushConsumers(m_input);
    syncClock();
    applyRate();
    // The first round only once the playback plays (and under its lock, which the round takes):
    // a round that came before would find it stopped and ask for none, and with no other
    // listener at work the playback would never move.
    ChipClock::instance().wake();
    return CHIP_OK;
}

void RecordingPlayback::stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == STATE_STOPPED) return;
    m_state = STATE_STOPPED;
    m_file = nullptr;
    m_bufferLength = 0;
    m_rate = 1000;
    if (m_settings.stcChannel != nullptr && m_settings.stcTrick) m_settings.stcChannel->setRate(1000);
}

int RecordingPlayback::pause() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == STATE_STOPPED) return CHIP_ERROR_NOT_STARTED;
    m_state = STATE_PAUSED;
    applyRate();
    return CHIP_OK;
}

int RecordingPlayback::play() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == STATE_STOPPED) return CHIP_ERROR_NOT_STARTED;
    bool wasReverse = m_rate < 0;
    m_rate = 1000;
    m_state = STATE_PLAYING;
    m_lastNow = ChipClock::instance().now();
    m_endSignalled = false;
    m_beginningSignalled = false;
    // Forward again from where stepping back stopped.
    if (wasReverse) jumpTo(m_clock);
    applyRate();
    return CHIP_OK;
}

int RecordingPlayback::setTrickRate(int rate) {
    if (rate == 0) return pause();
    if (rate == 1000) return play();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == STATE_STOPPED) return CHIP_ERROR_NOT_STARTED;
    if (rate < 0 && (m_file->index() == nullptr || m_file->index()->empty())) return CHIP_ERROR_NOT_SUPPORTED;
    bool wasReverse = m_rate < 0;
    m_rate = rate;
    m_state = STATE_TRICK;
    m_lastNow = ChipClock::instance().now();
    m_endSignalled = false;
    m_beginningSignalled = false;
    if (wasReverse && rate > 0) jumpTo(m_clock);
    if (rate < 0) m_stepped = false;
    applyRate();
    return CHIP_OK;
}

int RecordingPlayback::seek(uint64_t positionMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == STATE_STOPPED) return CHIP_ERROR_NOT_STARTED;
    refreshBounds();
    int64_t target = static_cast<int64_t>(positionMs) * kTicksPerMs;
    int64_t first = firstTicks();
    NavigationIndex* index = m_file->index();
    if (index == nullptr || index->empty()) {
        if (target > first) return CHIP_ERROR_NOT_SUPPORTED;
        target = first;
    }
    int64_t end = endTicks();
    if (target > end) target = end;
    if (target < first) target = first;
    m_endSignalled = false;
    m_beginningSignalled = false;
    jumpTo(target);
    return CHIP_OK;
}

void RecordingPlayback::attachRecord(Record* record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_record = record;
}

void RecordingPlayback::detachRecord() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_record = nullptr;
    if (m_file != nullptr) m_file->forgetRecord();
}

RecordingPlayback::Status RecordingPlayback::status() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Status status;
    std::memset(&status, 0, sizeof status);
    status.state = m_state;
    status.trickRate = m_state == STATE_PAUSED ? 0 : m_rate;
    if (m_state == STATE_STOPPED || m_file == nullptr) return status;
    status.positionMs = m_clock > 0 ? static_cast<uint64_t>(m_clock / kTicksPerMs) : 0;
    int64_t first = firstTicks();
    int64_t end = endTicks();
    status.firstPositionMs = first > 0 ? static_cast<uint64_t>(first / kTicksPerMs) : 0;
    status.lastPositionMs = end > 0 && end != INT64_MAX ? static_cast<uint64_t>(end / kTicksPerMs) : 0;
    status.readOffset = m_readOffset;
    status.bytesPlayed = m_bytesPlayed;
    return status;
}

// --- helpers, m_mutex held -------------------------------------------------------------------

void RecordingPlayback::refreshBounds() {
    m_file->bounds(&m_first, &m_end);
    m_file->refreshIndex();
    NavigationIndex* index = m_file->index();
    if (!m_haveOrigin && index != nullptr && !index->empty()) {
        m_haveOrigin = true;
        m_origin = index->entries().front().timestamp;
    }
}

int64_t RecordingPlayback::firstTicks() const {
    NavigationIndex* index = m_file->index();
    if (index == nullptr || index->empty()) return 0;
    const NavigationEntry* entry = index->firstAtOrAfter(m_first);
    if (entry == nullptr) entry = &index->entries().back();
    return static_cast<int64_t>(entry->timeMs) * kTicksPerMs;
}

int64_t RecordingPlayback::endTicks() const {
    NavigationIndex* index = m_file->index();
    if (index != nullptr && !index->empty()) return static_cast<int64_t>(index->entries().back().timeMs) * kTicksPerMs;
    return m_pcrPid >= 0 ? m_lastPcrTicks : INT64_MAX;
}

bool RecordingPlayback::growing() const { return m_settings.timeshifting && m_record != nullptr && m_record->isStarted(); }

void RecordingPlayback::signal(const ChipCallback& callback) { ChipNotifier::instance().post(callback); }

void RecordingPlayback::syncClock() {
    if (m_settings.stcChannel == nullptr || !m_haveOrigin) return;
    m_settings.stcChannel->setValue((m_origin + static_cast<uint64_t>(m_clock)) & timestamp::MASK);
}

void RecordingPlayback::applyRate() {
    if (m_settings.stcChannel == nullptr || !m_settings.stcTrick) return;
    int rate = m_state == STATE_PAUSED || m_rate < 0 ? 0 : m_rate;
    m_settings.stcChannel->setRate(rate);
}

void RecordingPlayback::jumpTo(int64_t ticks) {
    NavigationIndex* index = m_file->index();
    uint64_t offset = m_first;
    if (index != nullptr && !index->empty() && ticks > 0) {
        const NavigationEntry* entry = index->randomAccessAtOrBefore(static_cast<uint32_t>(ticks / kTicksPerMs), m_first);
        if (entry != nullptr) offset = entry->offset;
    }
    m_readOffset = offset;
    m_bufferLength = 0;
    m_clock = ticks;
    m_lastPcrTicks = ticks;
    m_stepped = false;
    Demux::instance().flushConsumers(m_input);
    syncClock();
}

bool RecordingPlayback::fill(bool* error) {
    *error = false;
    if (m_readOffset + kPacket > m_end) return false;
    uint64_t aligned = m_readOffset - m_readOffset % kUnit;
    size_t want = static_cast<size_t>(std::min<uint64_t>(READ_BYTES, m_end - aligned));
    if (m_buffer.size() < READ_BYTES) m_buffer.resize(READ_BYTES);
    long got = m_file->read(aligned, m_buffer.data(), want);
    if (got < 0) {
        *error = true;
        return false;
    }
    size_t length = static_cast<size_t>(got);
    if (m_settings.dma != nullptr && m_settings.keySlot != nullptr) {
        // Whole units only, so that no block is read cut in two: the last bytes of a recording
        // that ends inside a unit are its end (and were left clear beyond the last block).
        if (length >= kUnit) length -= length % kUnit;
        if (m_settings.dma->transfer(m_settings.keySlot, m_buffer.data(), length) != CHIP_OK) {
            *error = true;
            return false;
        }
    }
    m_bufferStart = aligned;
    m_bufferLength = length;
    m_errorSignalled = false;
    return m_readOffset + kPacket <= m_bufferStart + m_bufferLength;
}

uint64_t RecordingPlayback::deliver(int64_t limitTicks, uint64_t budget, uint64_t maxBytes) {
    uint64_t total = 0;
    const uint8_t* batch = nullptr;
    unsigned count = 0;
    auto flush = [&]() {
        if (count == 0) return;
        m_input->deliverPackets(batch, count);
        m_bytesPlayed += static_cast<uint64_t>(count) * kPacket;
        count = 0;
    };
    while (total + kPacket <= maxBytes) {
        if (m_readOffset + kPacket > m_bufferStart + m_bufferLength || m_readOffset < m_bufferStart) {
            flush();
            bool error = false;
            if (!fill(&error)) {
                if (error && !m_errorSignalled) {
                    m_errorSignalled = true;
                    signal(m_settings.error);
                }
                break;
            }
        }
        const uint8_t* p = m_buffer.data() + (m_readOffset - m_bufferStart);
        if (p[0] != 0x47) {
            flush();
            // Lost sync: on to the next byte that starts two packets in a row.
            if (!m_syncLost) {
                m_syncLost = true;
                signal(m_settings.parsingError);
            }
            const uint8_t* end = m_buffer.data() + m_bufferLength;
            const uint8_t* q = p + 1;
            while (q < end && !(q[0] == 0x47 && (q + kPacket >= end || q[kPacket] == 0x47))) ++q;
            m_readOffset += static_cast<uint64_t>(q - p);
            continue;
        }
        m_syncLost = false;
        unsigned pid = ((p[1] & 0x1Fu) << 8) | p[2];
        uint64_t pcr = 0;
        if (PesAssembler::readPcr(p, &pcr, nullptr) && (m_pcrPid < 0 || static_cast<unsigned>(m_pcrPid) == pid)) {
            m_pcrPid = static_cast<int>(pid);
            uint64_t base = (pcr / 300) & timestamp::MASK;
            if (!m_haveOrigin) {
                // Without an index, stream time 0 is the first PCR (the clock ran from 0 at the
                // start).
                m_haveOrigin = true;
                m_origin = base;
                syncClock();
            }
            int64_t time = timestamp::difference(base, m_origin);
            if (time > limitTicks) break;
            m_lastPcrTicks = time;
        } else if (m_pcrPid < 0 && total + kPacket > budget) {
            break;
        }
        if (count == 0) batch = p;
        ++count;
        m_readOffset += kPacket;
        total += kPacket;
        if (count == kBatchPackets) flush();
    }
    flush();
    return total;
}

void RecordingPlayback::deliverRange(uint64_t from, uint64_t to) {
    m_readOffset = from;
    m_bufferLength = 0;
    while (m_readOffset < to) {
        // Everything up to the end of the range, whatever its time.
        uint64_t before = m_readOffset;
        deliver(INT64_MAX, to - m_readOffset, to - m_readOffset);
        if (m_readOffset == before) break;
    }
}

void RecordingPlayback::reachedEnd() {
    if (m_endSignalled) return;
    m_endSignalled = true;
    signal(m_settings.endOfStream);
    switch (m_settings.endOfStreamAction) {
    case ACTION_PAUSE:
        m_state = STATE_PAUSED;
        applyRate();
        break;
    case ACTION_LOOP:
        m_endSignalled = false;
        jumpTo(firstTicks());
        break;
    default:
        break;
    }
}

void RecordingPlayback::reachedBeginning() {
    if (m_beginningSignalled) return;
    m_beginningSignalled = true;
    signal(m_settings.beginningOfStream);
    m_rate = 1000;
    m_state = m_settings.beginningOfStreamAction == ACTION_PAUSE ? STATE_PAUSED : STATE_PLAYING;
    jumpTo(firstTicks());
    applyRate();
}

void RecordingPlayback::forward(int64_t elapsedTicks) {
    m_clock += elapsedTicks;
    if (m_readOffset < m_first) {
        // A time-shift record dropped what was still to play: on from the oldest kept point.
        jumpTo(firstTicks());
        signal(m_settings.beginningOfStream);
    }
    uint64_t budget = 0;
    if (m_pcrPid < 0) {
        m_unpacedCredit += elapsedTicks * (UNPACED_BITS_PER_SECOND / 8) / 90000;
        m_unpacedCredit = std::min<int64_t>(m_unpacedCredit, 1 << 20);
        budget = m_unpacedCredit > 0 ? static_cast<uint64_t>(m_unpacedCredit) : 0;
        if (!m_haveOrigin && m_bytesPlayed == 0) budget = std::max<uint64_t>(budget, kUnit * 16);
    }
    uint64_t delivered = deliver(m_clock + LEAD_MS * kTicksPerMs, budget, UINT64_MAX);
    if (m_pcrPid < 0) m_unpacedCredit -= static_cast<int64_t>(std::min<uint64_t>(delivered, budget));
    bool dataLeft = m_readOffset + kPacket <= m_end;
    if (dataLeft) return;
    int64_t end = endTicks();
    bool arriving = m_file->growing();
    if (growing() || arriving) {
        // Live: the clock cannot pass what is recorded (or downloaded); a fast playback that
        // catches up with a record plays on at normal speed.
        if (end != INT64_MAX && m_clock > end) m_clock = end;
        if (!arriving && m_rate > 1000 && m_clock >= end && !m_endSignalled) {
            m_endSignalled = true;
            signal(m_settings.endOfStream);
            if (m_settings.endOfStreamAction == ACTION_PAUSE) {
                m_state = STATE_PAUSED;
            } else {
                m_rate = 1000;
                m_state = STATE_PLAYING;
            }
            applyRate();
        }
        return;
    }
    if (end == INT64_MAX || m_clock >= end) {
        if (end != INT64_MAX && m_clock > end) m_clock = end;
        reachedEnd();
    }
}

void RecordingPlayback::backward(int64_t elapsedTicks) {
    m_clock -= elapsedTicks;
    int64_t first = firstTicks();
    if (m_clock <= first) {
        m_clock = first;
        reachedBeginning();
        return;
    }
    if (m_stepped && m_lastStepTicks - m_clock < REVERSE_STEP_MS * kTicksPerMs) return;
    NavigationIndex* index = m_file->index();
    const NavigationEntry* entry = index->randomAccessAtOrBefore(static_cast<uint32_t>(m_clock / kTicksPerMs), m_first);
    if (entry == nullptr) return;
    const NavigationEntry* next = index->randomAccessAfter(entry->offset);
    uint64_t to = next != nullptr ? next->offset : entry->offset + kStepBytes;
    to = std::min(to, std::min<uint64_t>(entry->offset + kStepBytes, m_end));
    Demux::instance().flushConsumers(m_input);
    deliverRange(entry->offset, to);
    if (m_settings.stcChannel != nullptr && m_haveOrigin) {
        // Held on the point's picture: the clock stands just past its timestamp.
        m_settings.stcChannel->setValue(timestamp::add(entry->timestamp, 9000));
    }
    m_lastStepTicks = m_clock;
    m_stepped = true;
}

void RecordingPlayback::setClocksHeld(bool held) { s_clocksHeld = held; }

bool RecordingPlayback::clocksHeld() { return s_clocksHeld; }

void RecordingPlayback::registerCommands() {
    ZIDAD_RegisterCommand("playback_hold", "Hold the clock of every playback (on) or let them play on (off)", playbackHoldCommand,
                          ZIDAD_DEBUG_PARAM_STRING);
}

// Reads on at every tick while it plays (or stands paused, its clock watched); a held clock
// delivers what is due at the position it stands at.
uint64_t RecordingPlayback::refresh(uint64_t now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == STATE_STOPPED || m_file == nullptr) return ChipClock::NO_ROUND;
    const uint64_t next = now + ChipClock::REFRESH_INTERVAL_TICKS;
    int64_t elapsed = static_cast<int64_t>(now - m_lastNow);
    m_lastNow = now;
    if (elapsed < 0 || s_clocksHeld) elapsed = 0;
    refreshBounds();
    if (m_settings.stcChannel != nullptr && m_haveOrigin && m_rate > 0 && m_state != STATE_PAUSED) {
        uint64_t stc = 0;
        uint64_t wanted = (m_origin + static_cast<uint64_t>(m_clock)) & timestamp::MASK;
        if (!m_settings.stcChannel->value(&stc) || std::llabs(timestamp::difference(stc, wanted)) > kStcToleranceTicks) syncClock();
    }
    if (m_state == STATE_PAUSED) return next;
    if (m_rate > 0) {
        forward(elapsed * m_rate / 1000);
    } else {
        backward(elapsed * -m_rate / 1000);
    }
    return next;
}
