#include "slx/scan/TerrestrialTunerCacheSerialiser.h"

#include "porting/system/zaz_settings.h"
#include "profile/nvds/AnyPersistentStorage.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/AnyTunerCache.h"

#include <cstring>

namespace {

const TerrestrialTunerCacheSerialiser::CodePair kBandwidth[] = {{3, 8}, {1, 6}, {2, 7}};
const TerrestrialTunerCacheSerialiser::CodePair kConstellation[] = {
    {ZAZ_CONSTELLATION_QAM256, 3}, {ZAZ_CONSTELLATION_QPSK, 0}, {ZAZ_CONSTELLATION_QAM16, 1}, {ZAZ_CONSTELLATION_QAM64, 2}};
const TerrestrialTunerCacheSerialiser::CodePair kNetwork[] = {{0, 255}, {17, 17}, {1, 1}, {16, 16}};
const TerrestrialTunerCacheSerialiser::CodePair kHierarchy[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}};
const TerrestrialTunerCacheSerialiser::CodePair kCodeRate[] = {{0, 0}, {8, 1}, {32, 2}, {64, 3}, {256, 5}, {512, 7}, {1024, 8}};
const TerrestrialTunerCacheSerialiser::CodePair kGuardInterval[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
const TerrestrialTunerCacheSerialiser::CodePair kTransmissionMode[] = {{0, 1}, {1, 2}};

template <unsigned N>
TerrestrialTunerCacheSerialiser::CodeTable table(const TerrestrialTunerCacheSerialiser::CodePair (&pairs)[N]) {
    return TerrestrialTunerCacheSerialiser::CodeTable{pairs, N};
}

uint32_t maximumRecords() { return static_cast<uint32_t>(ZAZ_SettingsMaxNumberOfMultiplexes()); }

// Record offsets.
enum : unsigned {
    AT_CHANNEL = 4,
    AT_FREQUENCY = 8,
    AT_BANDWIDTH = 12,
    AT_CONSTELLATION = 13,
    AT_NETWORK = 14,
    AT_HIERARCHY = 15,
    AT_CODE_RATE_HP = 16,
    AT_CODE_RATE_LP = 17,
    AT_GUARD = 18,
    AT_MODE = 19,
    AT_SIGNAL_HP = 20,
    AT_SIGNAL_LP = 22,
    AT_PLP_VALID = 24,
    AT_PLP_ID = 25
};

uint32_t wordAt(const uint8_t* record, unsigned offset) {
    uint32_t value;
    std::memcpy(&value, record + offset, 4);
    return value;
}

}  // namespace

const TerrestrialTunerCacheSerialiser::CodeTable TerrestrialTunerCacheSerialiser::BANDWIDTH = table(kBandwidth);
const TerrestrialTunerCacheSerialiser::CodeTable TerrestrialTunerCacheSerialiser::CONSTELLATION = table(kConstellation);
const TerrestrialTunerCacheSerialiser::CodeTable TerrestrialTunerCacheSerialiser::NETWORK = table(kNetwork);
const TerrestrialTunerCacheSerialiser::CodeTable TerrestrialTunerCacheSerialiser::HIERARCHY = table(kHierarchy);
const TerrestrialTunerCacheSerialiser::CodeTable TerrestrialTunerCacheSerialiser::CODE_RATE = table(kCodeRate);
const TerrestrialTunerCacheSerialiser::CodeTable TerrestrialTunerCacheSerialiser::GUARD_INTERVAL = table(kGuardInterval);
const TerrestrialTunerCacheSerialiser::CodeTable TerrestrialTunerCacheSerialiser::TRANSMISSION_MODE = table(kTransmissionMode);

uint8_t TerrestrialTunerCacheSerialiser::CodeTable::code(uint32_t v) const {
    uint8_t result = pairs[0].code;
    for (unsigned i = 0; i < count; ++i) {
        if (pairs[i].value == v) result = pairs[i].code;
    }
    return result;
}

uint32_t TerrestrialTunerCacheSerialiser::CodeTable::value(uint8_t c) const {
    uint32_t result = pairs[0].value;
    for (unsigned i = 0; i < count; ++i) {
        if (pairs[i].code == c) result = pairs[i].value;
    }
    return result;
}

TerrestrialTunerCacheSerialiser::TerrestrialTunerCacheSerialiser(AnyPersistentStorage& storage) : m_storage(storage), m_index(0) {}

bool TerrestrialTunerCacheSerialiser::write(const AnyTunerCache& cache, const TerrestrialTunerConfiguration& configuration) {
    const uint32_t zero = 0, version = VERSION, country = configuration.country;
    const uint8_t option1 = configuration.option1 ? 1 : 0, option2 = configuration.option2 ? 1 : 0;
    bool result = m_storage.write(TABLE, HEADER_KEY, 0, 4, &zero) && m_storage.write(TABLE, HEADER_KEY, 4, 4, &version) &&
                  m_storage.write(TABLE, HEADER_KEY, 8, 4, &country) && m_storage.write(TABLE, HEADER_KEY, 12, 1, &option1) &&
                  m_storage.write(TABLE, HEADER_KEY, 13, 1, &option2);
    uint32_t count = static_cast<uint32_t>(cache.size() > 0 ? cache.size() : 0);
    if (count > maximumRecords()) count = maximumRecords();
    if (result && m_storage.write(TABLE, HEADER_KEY, 14, 4, &count)) {
        m_index = 0;
        return cache.accept(*this);
    }
    m_index = 0;
    return false;
}

bool TerrestrialTunerCacheSerialiser::visitCacheEntry(const AnyTunerCache& cache, const TransportStreamAddress& address,
                                                      const ZAZ_TuneToParams& tuning, const ZAZ_SignalParams& highPriority,
                                                      const ZAZ_SignalParams& lowPriority) {
    uint8_t record[RECORD_SIZE] = {};
    int channel = address.channelNumber();
    if (channel > static_cast<int>(FREQUENCY_SEARCH_CHANNELS)) channel = cache.frequencyChannel(channel);
    uint32_t frequency = tuning.frequency * 100;
    std::memcpy(record + AT_CHANNEL, &channel, 4);
    std::memcpy(record + AT_FREQUENCY, &frequency, 4);
    record[AT_BANDWIDTH] = BANDWIDTH.code(tuning.bandwidth);
    record[AT_CONSTELLATION] = CONSTELLATION.code(tuning.constellation);
    record[AT_NETWORK] = NETWORK.code(tuning.networkType);
    record[AT_HIERARCHY] = HIERARCHY.code(tuning.hierarchy);
    record[AT_CODE_RATE_HP] = CODE_RATE.code(tuning.codeRateHp);
    record[AT_CODE_RATE_LP] = CODE_RATE.code(tuning.codeRateLp);
    record[AT_GUARD] = GUARD_INTERVAL.code(tuning.guardInterval);
    record[AT_MODE] = TRANSMISSION_MODE.code(tuning.transmissionMode);
    record[AT_SIGNAL_HP] = static_cast<uint8_t>(highPriority.quality);
    record[AT_SIGNAL_HP + 1] = static_cast<uint8_t>(highPriority.strength);
    record[AT_SIGNAL_LP] = static_cast<uint8_t>(lowPriority.quality);
    record[AT_SIGNAL_LP + 1] = static_cast<uint8_t>(lowPriority.strength);
    record[AT_PLP_VALID] = tuning.isDvbT2 != 0 ? 1 : 0;
    record[AT_PLP_ID] = tuning.plpId;
    bool written = m_storage.write(TABLE, m_index, 0, RECORD_SIZE, record);
    if (written) ++m_index;
    return written;
}

bool TerrestrialTunerCacheSerialiser::read(AnyTunerCache& cache, TerrestrialTunerConfiguration& configuration) {
    uint32_t zero = 1, version = 0;
    if (!m_storage.read(TABLE, HEADER_KEY, 0, 4, &zero) || !m_storage.read(TABLE, HEADER_KEY, 4, 4, &version)) return false;
    if (zero != 0 || version != VERSION) return false;
    uint32_t country = 0, count = 0;
    uint8_t option1 = 0, option2 = 0;
    if (!m_storage.read(TABLE, HEADER_KEY, 8, 4, &country) || !m_storage.read(TABLE, HEADER_KEY, 12, 1, &option1) ||
        !m_storage.read(TABLE, HEADER_KEY, 13, 1, &option2) || !m_storage.read(TABLE, HEADER_KEY, 14, 4, &count)) {
        return false;
    }
    if (count > maximumRecords()) count = maximumRecords();
    configuration.country = country;
    configuration.option1 = option1 != 0;
    configuration.option2 = option2 != 0;
    cache.clear();
    for (uint32_t key = 0; key < count; ++key) {
        uint8_t record[RECORD_SIZE];
        if (!m_storage.read(TABLE, key, 0, RECORD_SIZE, record)) return false;
        ZAZ_TuneToParams tuning;
        std::memset(&tuning, 0, sizeof tuning);
        tuning.frequency = wordAt(record, AT_FREQUENCY) / 100;
        tuning.bandwidth = BANDWIDTH.value(record[AT_BANDWIDTH]);
        tuning.constellation = CONSTELLATION.value(record[AT_CONSTELLATION]);
        tuning.networkType = NETWORK.value(record[AT_NETWORK]);
        tuning.hierarchy = HIERARCHY.value(record[AT_HIERARCHY]);
        tuning.codeRateHp = CODE_RATE.value(record[AT_CODE_RATE_HP]);
        tuning.codeRateLp = CODE_RATE.value(record[AT_CODE_RATE_LP]);
        tuning.guardInterval = GUARD_INTERVAL.value(record[AT_GUARD]);
        tuning.transmissionMode = TRANSMISSION_MODE.value(record[AT_MODE]);
        tuning.isDvbT2 = record[AT_PLP_VALID] != 0 ? 1 : 0;
        tuning.plpId = record[AT_PLP_ID];
        TransportStreamAddress address(static_cast<int>(wordAt(record, AT_CHANNEL)), static_cast<ZAZ_Network>(tuning.networkType));
        ZAZ_SignalParams highPriority = {record[AT_SIGNAL_HP], record[AT_SIGNAL_HP + 1]};
        if (tuning.hierarchy != 0) address.setHierarchy(true);
        cache.insert(address, tuning, highPriority);
        if (tuning.hierarchy != 0) {
            ZAZ_SignalParams lowPriority = {record[AT_SIGNAL_LP], record[AT_SIGNAL_LP + 1]};
            address.setLowPriority(true);
            cache.insert(address, tuning, lowPriority);
        }
    }
    return true;
}
