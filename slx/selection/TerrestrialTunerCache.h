// TerrestrialTunerCache: per terrestrial channel, the tuning parameters and the signal of its
// high- and low-priority streams found when it last locked. Slots 0 to N-1 hold the channels
// first..last of the country plan (channel numbers up to and including 150 count as plan
// channels); slots N to 2N-1 hold frequency-search steps (numbers above 150), each taking the
// first free position of a table of N when first cached. An entry is valid when its frequency is
// between 1 and 899999 kHz.
//
// accept() reports every entry under its own channel number: a frequency-search entry under its
// step (above 150), which frequencyChannel() maps back to the step, so a serialiser that
// translates the numbers above 150 keeps every entry across a restart. frequencyChannel takes no
// lock: a visitor may call it during the visit.
//
// Shared by all tuners: every operation takes the cache's mutex; the client hears of a change
// after it is released.
#ifndef SLX_TERRESTRIALTUNERCACHE_H
#define SLX_TERRESTRIALTUNERCACHE_H

#include "slx/selection/AnyTunerCache.h"
#include "utilities/ZidadMutex.h"

#include <vector>

class AnyTunerCacheClient;

class TerrestrialTunerCache : public AnyTunerCache {
public:
    enum : int { LAST_PLAN_CHANNEL = 150, MAX_VALID_FREQUENCY = 899999 };

    // A cache for the plan channels first to last (the receiver's is 0 to 100).
    TerrestrialTunerCache(int firstChannel, int lastChannel);
    bool initialise();
    // The one client told of changes (a second replaces the first).
    void attach(AnyTunerCacheClient& client);

    // The entry of the address's channel, with its PLP marked from the address (valid unless
    // the address has none).
    bool lookup(const TransportStreamAddress& address, ZAZ_TuneToParams& tuning) const override;
    // The signal of the address's stream (low priority or high).
    bool lookup(const TransportStreamAddress& address, ZAZ_SignalParams& signal) const override;
    // Stores the entry and the signal of the address's stream; the client hears of it when an
    // entry became valid or invalid, or a valid one changed its network type, bandwidth,
    // hierarchy, constellation, code rates, guard interval or transmission mode.
    void insert(const TransportStreamAddress& address, const ZAZ_TuneToParams& tuning,
                const ZAZ_SignalParams& signal) override;
    // Visits the valid entries in slot order. A non-hierarchical entry has its low-priority
    // signal cleared first.
    bool accept(AnyTunerCacheVisitor& visitor) const override;
    int size() const override;
    void clear() override;
    // The step of a frequency-search entry's number (the number itself); -1 for a plan channel.
    int frequencyChannel(int number) const override;
    void updateTunerCacheAnalogFrequency(const TransportStreamAddress&) override {}
    int calculateWriteCount() const override { return 0; }

private:
    TerrestrialTunerCache(const TerrestrialTunerCache&) = delete;
    TerrestrialTunerCache& operator=(const TerrestrialTunerCache&) = delete;

    static bool isValid(const ZAZ_TuneToParams& tuning) {
        return tuning.frequency >= 1 && tuning.frequency <= MAX_VALID_FREQUENCY;
    }
    // The slot holding a channel, or -1.
    int slotOf(int channel) const;
    // The same, a frequency-search step not yet held taking the first free position.
    int reserveSlot(int channel);
    // The channel number a slot is reported under.
    int channelOfSlot(int slot) const;
    void notifyClient(bool changed);

    mutable ZidadMutex m_mutex;  // guards every field below
    int m_first;
    int m_validCount;
    int m_channels;  // N
    std::vector<ZAZ_TuneToParams> m_entries;           // 2N
    mutable std::vector<ZAZ_SignalParams> m_signals;   // 2N pairs: high priority, low priority
    std::vector<int> m_frequencySearch;                // N steps, -1 free
    AnyTunerCacheClient* m_client;
};

#endif
