/*
 * Stores what the tuner found on each channel, so that a later tune can start from it. Entries are
 * indexed by slot and signals by twice the slot plus the priority, so the two streams of a channel
 * share one set of tuning parameters but keep separate signals. insert reserves a slot, adjusts
 * the count of valid entries, stores, and tells the client once the mutex is free; lookup and
 * accept read through the same slot numbers. The private slot helpers take no lock and rely on the
 * caller holding it.
 */
#include "slx/selection/TerrestrialTunerCache.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/AnyTunerCacheClient.h"
#include "slx/selection/AnyTunerCacheVisitor.h"

namespace {

const ZAZ_SignalParams NO_SIGNAL = {0, 0};

// The frequency is left out, so a relock at a slightly different frequency is stored without
// counting as a change.
bool differInKeptMembers(const ZAZ_TuneToParams& a, const ZAZ_TuneToParams& b) {
    return a.networkType != b.networkType || a.bandwidth != b.bandwidth || a.hierarchy != b.hierarchy ||
           a.constellation != b.constellation || a.codeRateHp != b.codeRateHp || a.codeRateLp != b.codeRateLp ||
           a.guardInterval != b.guardInterval || a.transmissionMode != b.transmissionMode;
}

// The offset inside a slot's signal pair: slot 21 keeps its high-priority signal at 42 and its
// low-priority one at 43.
unsigned priorityOf(const TransportStreamAddress& address) { return address.isLowPriority() ? 1 : 0; }

}  // namespace

// m_channels is declared before the vectors and so is ready when they are sized from it. Channels
// 0 to 100 give 101 channels, 202 entries and 404 signals; a last channel below the first gives
// none, and then no channel finds a slot.
TerrestrialTunerCache::TerrestrialTunerCache(int firstChannel, int lastChannel)
    : m_first(firstChannel),
      m_validCount(0),
      m_channels(lastChannel >= firstChannel ? lastChannel - firstChannel + 1 : 0),
      m_entries(2 * static_cast<size_t>(m_channels), ZAZ_TuneToParams()),
      m_signals(4 * static_cast<size_t>(m_channels), NO_SIGNAL),
      m_frequencySearch(static_cast<size_t>(m_channels), -1),
      m_client(nullptr) {}

bool TerrestrialTunerCache::initialise() { return m_mutex.initialise(); }

void TerrestrialTunerCache::attach(AnyTunerCacheClient& client) {
    ZidadMutexLock lock(m_mutex);
    m_client = &client;
}

int TerrestrialTunerCache::slotOf(int channel) const {
    if (channel <= LAST_PLAN_CHANNEL) {
        // In 64 bits: a channel read from storage may be any 32-bit value.
        long long slot = static_cast<long long>(channel) - m_first;
        return slot >= 0 && slot < m_channels ? static_cast<int>(slot) : -1;
    }
    // With 101 plan channels, a step held at position 2 has slot 103. The free marker -1 cannot
    // match here, because the number sought is above 150.
    for (int position = 0; position < m_channels; ++position) {
        if (m_frequencySearch[position] == channel) return m_channels + position;
    }
    return -1;
}

int TerrestrialTunerCache::reserveSlot(int channel) {
    int slot = slotOf(channel);
    // A plan channel outside the range ends here with -1 and does not use up a frequency-search
    // position.
    if (slot >= 0 || channel <= LAST_PLAN_CHANNEL) return slot;
    for (int position = 0; position < m_channels; ++position) {
        if (m_frequencySearch[position] == -1) {
            m_frequencySearch[position] = channel;
            return m_channels + position;
        }
    }
    return -1;
}

int TerrestrialTunerCache::channelOfSlot(int slot) const {
    return slot < m_channels ? m_first + slot : m_frequencySearch[slot - m_channels];
}

bool TerrestrialTunerCache::lookup(const TransportStreamAddress& address, ZAZ_TuneToParams& tuning) const {
    ZidadMutexLock lock(m_mutex);
    int slot = slotOf(address.channelNumber());
    if (slot < 0 || !isValid(m_entries[slot])) return false;
    tuning = m_entries[slot];
    // The entry is shared by the PLPs of a channel, so the PLP comes from the address and not from
    // whichever stream was stored last.
    bool plp = address.getPlpId() != TransportStreamAddress::NO_PLP;
    tuning.isDvbT2 = plp ? 1 : 0;
    tuning.plpId = plp ? static_cast<uint8_t>(address.getPlpId()) : 0;
    return true;
}

bool TerrestrialTunerCache::lookup(const TransportStreamAddress& address, ZAZ_SignalParams& signal) const {
    ZidadMutexLock lock(m_mutex);
    int slot = slotOf(address.channelNumber());
    if (slot < 0 || !isValid(m_entries[slot])) return false;
    signal = m_signals[2 * slot + priorityOf(address)];
    return true;
}

void TerrestrialTunerCache::insert(const TransportStreamAddress& address, const ZAZ_TuneToParams& tuning,
                                   const ZAZ_SignalParams& signal) {
    bool changed = false;
    {
        ZidadMutexLock lock(m_mutex);
        int slot = reserveSlot(address.channelNumber());
        // No slot: the channel lies outside the plan range or the frequency-search table is full,
        // and the result is dropped.
        if (slot < 0) return;
        ZAZ_TuneToParams& entry = m_entries[slot];
        bool wasValid = isValid(entry);
        bool nowValid = isValid(tuning);
        // Storing frequency 0 over a valid entry adds 0 - 1 = -1; replacing one valid entry by
        // another adds 0.
        m_validCount += (nowValid ? 1 : 0) - (wasValid ? 1 : 0);
        // Worked out before the assignment below, which overwrites the old parameters it compares.
        changed = wasValid != nowValid || (wasValid && nowValid && differInKeptMembers(entry, tuning));
        entry = tuning;
        m_signals[2 * slot + priorityOf(address)] = signal;
    }
    notifyClient(changed);
}

bool TerrestrialTunerCache::accept(AnyTunerCacheVisitor& visitor) const {
    ZidadMutexLock lock(m_mutex);
    for (int slot = 0; slot < 2 * m_channels; ++slot) {
        const ZAZ_TuneToParams& entry = m_entries[slot];
        if (!isValid(entry)) continue;
        if (entry.hierarchy == 0) m_signals[2 * slot + 1] = NO_SIGNAL;
        TransportStreamAddress address(channelOfSlot(slot), static_cast<ZAZ_Network>(entry.networkType));
        if (entry.networkType == ZAZ_NETWORK_DVBT2 && entry.isDvbT2 != 0) address.setPlpId(entry.plpId);
        // The visitor runs with the mutex held, so it must not wait for another thread that needs
        // this cache. Its first false ends the visit.
        if (!visitor.visitCacheEntry(*this, address, entry, m_signals[2 * slot], m_signals[2 * slot + 1])) return false;
    }
    return true;
}

int TerrestrialTunerCache::size() const {
    ZidadMutexLock lock(m_mutex);
    return m_validCount;
}

void TerrestrialTunerCache::clear() {
    {
        ZidadMutexLock lock(m_mutex);
        for (ZAZ_TuneToParams& entry : m_entries) entry = ZAZ_TuneToParams();
        for (ZAZ_SignalParams& signal : m_signals) signal = NO_SIGNAL;
        for (int& step : m_frequencySearch) step = -1;
        m_validCount = 0;
    }
    // Reported even when the cache was already empty.
    notifyClient(true);
}

int TerrestrialTunerCache::frequencyChannel(int number) const { return number > LAST_PLAN_CHANNEL ? number : -1; }

void TerrestrialTunerCache::notifyClient(bool changed) {
    AnyTunerCacheClient* client;
    {
        ZidadMutexLock lock(m_mutex);
        // The pointer is copied under the mutex and used after its release, so the client may call
        // back into the cache. The client has to outlive such a call.
        client = m_client;
    }
    if (changed && client != nullptr) client->tunerCacheChanged(*this);
}
