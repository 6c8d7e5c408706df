// TerrestrialTunerCacheSerialiser: keeps the terrestrial tuner cache (the tuning and signal
// figures found for each channel) and the terrestrial RF plan configuration in table 2 of the
// data store, version 9. Key 0xFFFFFFFF holds an 18-byte header (word 0, version, country, the
// two band-table flags as bytes, the record count at offset 14); keys 0, 1, ... one 28-byte
// record per cache entry. Tuning parameters are stored as the codes of the tables below.
//
// Used by the terrestrial tuner traits on their thread; no lock of its own.
#ifndef SLX_SCAN_TERRESTRIALTUNERCACHESERIALISER_H
#define SLX_SCAN_TERRESTRIALTUNERCACHESERIALISER_H

#include "slx/selection/AnyTerrestrialTunerCacheSerialiser.h"
#include "slx/selection/AnyTunerCacheVisitor.h"

#include <cstdint>

class AnyPersistentStorage;

class TerrestrialTunerCacheSerialiser : public AnyTerrestrialTunerCacheSerialiser, public AnyTunerCacheVisitor {
public:
    enum : uint16_t { TABLE = 2 };
    enum : uint32_t { HEADER_KEY = 0xFFFFFFFFu, VERSION = 9, RECORD_SIZE = 28, HEADER_SIZE = 18, FREQUENCY_SEARCH_CHANNELS = 150 };

    // One code table: (tune-parameter value, stored code) pairs.
    struct CodePair {
        uint32_t value;
        uint8_t code;
    };
    struct CodeTable {
        const CodePair* pairs;
        unsigned count;
        // The code of the last pair whose value matches, else the first pair's code.
        uint8_t code(uint32_t value) const;
        // The value of the last pair whose code matches, else the first pair's value.
        uint32_t value(uint8_t code) const;
    };
    static const CodeTable BANDWIDTH, CONSTELLATION, NETWORK, HIERARCHY, CODE_RATE, GUARD_INTERVAL, TRANSMISSION_MODE;

    explicit TerrestrialTunerCacheSerialiser(AnyPersistentStorage& storage);

    // Header, then every entry the cache visits (the header counts at most 100).
    bool write(const AnyTunerCache& cache, const TerrestrialTunerConfiguration& configuration) override;
    // Refuses a header of another version, leaving cache and configuration alone; otherwise
    // replaces both with what is stored. False at the first failed read.
    bool read(AnyTunerCache& cache, TerrestrialTunerConfiguration& configuration) override;
    // Writes one record at the running index.
    bool visitCacheEntry(const AnyTunerCache& cache, const TransportStreamAddress& address, const ZAZ_TuneToParams& tuning,
                         const ZAZ_SignalParams& highPriority, const ZAZ_SignalParams& lowPriority) override;

private:
    AnyPersistentStorage& m_storage;
    uint32_t m_index;
};

#endif
