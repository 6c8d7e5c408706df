/*
 * Keeps time as a base value and the chip time at which it was taken; a read adds the chip ticks
 * gone by since then, scaled by the rate, so nothing has to tick. PCR packets, a decoder's offered
 * timestamp and a direct set all replace this pair through setLocked. One mutex guards the pair
 * and the settings. Calls that attach to or detach from the demux are made with that mutex
 * released, because packets arrive with an input's lock already held.
 */
#include "platform/chip/StcChannel.h"

#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipResult.h"
#include "platform/chip/Demux.h"
#include "platform/chip/PesAssembler.h"
#include "platform/chip/Timestamp.h"

#include <cstdlib>
#include <cstring>

namespace {

// A PCR further than this from the running clock is a discontinuity (the clock jumps to it).
const int64_t kJumpTicks = timestamp::TICKS_PER_SECOND / 2;

}  // namespace

void StcChannel::getDefaultSettings(unsigned index, Settings* settings) {
    // Fields not named below stay zero: no PCR channel, and every flag false.
    std::memset(settings, 0, sizeof *settings);
    settings->timebase = 0;
    settings->mode = MODE_AUTO;
    settings->behaviour = BEHAVIOUR_FIRST_AVAILABLE;
    settings->transportType = TRANSPORT_TS;
    settings->pcrOffsetThreshold = 8;
    settings->maxPcrError = 255;
}

StcChannel::StcChannel(unsigned index, const Settings& settings)
    : m_index(index), m_settings(), m_attached(nullptr), m_valid(false), m_base(0), m_baseChip(0), m_rate(1000), m_status() {
    // The defaults give setSettings a mode and channel to compare with; they also stay in force if
    // it refuses the given mode.
    getDefaultSettings(index, &m_settings);
    setSettings(settings);
}

StcChannel::~StcChannel() {
    PidChannel* attached = nullptr;
    {
        // The pointer is taken under the lock, but the detach runs after it is released, to keep
        // the lock order that packet delivery uses.
        std::lock_guard<std::mutex> lock(m_mutex);
        attached = m_attached;
        m_attached = nullptr;
    }
    if (attached != nullptr) Demux::instance().detachConsumer(attached, this);
}

void StcChannel::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int StcChannel::setSettings(const Settings& settings) {
    if (settings.mode != MODE_AUTO && settings.mode != MODE_PCR) return CHIP_ERROR_BAD_ARGUMENT;
    // A channel given in automatic mode is stored with the settings but not attached.
    PidChannel* wanted = settings.mode == MODE_PCR ? settings.pcrPidChannel : nullptr;
    PidChannel* previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Writing the same mode and channel again leaves the running time and the PCR counts
        // alone.
        bool retarget = settings.mode != m_settings.mode || settings.pcrPidChannel != m_settings.pcrPidChannel;
        m_settings = settings;
        if (retarget) {
            m_valid = false;
            m_status.pcrCount = 0;
            m_status.discontinuities = 0;
        }
        ++m_status.settingsWrites;
        previous = m_attached;
        m_attached = wanted;
    }
    // The demux's locks are taken outside this clock's: packets arrive under them.
    if (previous != wanted) {
        if (previous != nullptr) Demux::instance().detachConsumer(previous, this);
        if (wanted != nullptr && !Demux::instance().attachConsumer(wanted, this)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Another setSettings call may have run while the lock was free, so the pointer is
            // cleared only if it is still this call's channel.
            if (m_attached == wanted) m_attached = nullptr;
        }
    }
    return CHIP_OK;
}

void StcChannel::invalidate() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_valid = false;
    ++m_status.invalidations;
}

StcChannel::Status StcChannel::status() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Status status = m_status;
    // The valid flag is filled in only on the copy; the one inside m_status is not kept up to
    // date.
    status.valid = m_valid;
    return status;
}

bool StcChannel::value(uint64_t* stc) const {
    uint64_t chipNow = ChipClock::instance().now();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_valid) return false;
    *stc = valueAt(chipNow);
    return true;
}

uint64_t StcChannel::valueAt(uint64_t chipNow) const {
    uint64_t elapsed = chipNow - m_baseChip;
    // At rate 2000, 90000 elapsed chip ticks count as 180000; at rate 0 they count as none.
    if (m_rate != 1000) elapsed = elapsed * static_cast<uint64_t>(m_rate) / 1000;
    return timestamp::add(m_base, elapsed);
}

int StcChannel::setRate(int rate) {
    if (rate < 0) return CHIP_ERROR_BAD_ARGUMENT;
    uint64_t chipNow = ChipClock::instance().now();
    std::lock_guard<std::mutex> lock(m_mutex);
    // The time reached at the old rate becomes the new base. Without this, going from 1000 to 2000
    // after 90000 ticks would make the clock leap by another 90000, as the new rate would apply to
    // the past too.
    if (m_valid) setLocked(valueAt(chipNow), chipNow);
    m_rate = rate;
    return CHIP_OK;
}

int StcChannel::rate() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rate;
}

void StcChannel::setLocked(uint64_t stc, uint64_t chipNow) {
    m_base = stc & timestamp::MASK;
    m_baseChip = chipNow;
    m_valid = true;
}

void StcChannel::setValue(uint64_t stc) {
    uint64_t chipNow = ChipClock::instance().now();
    std::lock_guard<std::mutex> lock(m_mutex);
    setLocked(stc, chipNow);
}

void StcChannel::offerTimestamp(uint64_t pts, bool fromVideo) {
    uint64_t chipNow = ChipClock::instance().now();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only a clock without a time takes the offer, so later timestamps do not disturb it until
    // invalidate or a retarget.
    if (m_settings.mode != MODE_AUTO || m_valid) return;
    if (m_settings.behaviour == BEHAVIOUR_VIDEO_MASTER && !fromVideo) return;
    if (m_settings.behaviour == BEHAVIOUR_AUDIO_MASTER && fromVideo) return;
    setLocked(pts, chipNow);
}

void StcChannel::transportPacket(const uint8_t* packet) {
    uint64_t pcr = 0;
    bool discontinuity = false;
    if (!PesAssembler::readPcr(packet, &pcr, &discontinuity)) return;
    uint64_t chipNow = ChipClock::instance().now();
    std::lock_guard<std::mutex> lock(m_mutex);
    // A packet can still arrive between the change of settings and the detach, so the mode is
    // checked again under the lock.
    if (m_settings.mode != MODE_PCR) return;
    // The PCR counts at 27 MHz, so 27000000 becomes 90000, one second of 90 kHz ticks.
    uint64_t base = (pcr / 300) & timestamp::MASK;
    ++m_status.pcrCount;
    if (m_valid) {
        int64_t drift = timestamp::difference(base, valueAt(chipNow));
        if (discontinuity || std::llabs(drift) > kJumpTicks) ++m_status.discontinuities;
    } else {
        ++m_status.discontinuities;
    }
    // The clock takes every PCR, large drift or small; the test above affects only the count.
    setLocked(base, chipNow);
}
