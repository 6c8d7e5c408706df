// Helpers of the satellite tests: open records with a universal LNB and a DiSEqC list, satellite
// tune requests as the tuner controller fills them, and a sleep that notes each wait in the dish's
// log instead of waiting, so that a test reads the order of LNB bytes, messages and waits.
#ifndef TESTS_PORTING_TUNERS_SATELLITETESTSUPPORT_H
#define TESTS_PORTING_TUNERS_SATELLITETESTSUPPORT_H

#include "platform/frontends/FrontendBoard.h"
#include "porting/tuners/zaz_tuner.h"
#include "porting/tuners/zaz_tuner_sleep.h"

#include <cstring>
#include <string>
#include <vector>

// The feed number under which waits are noted in the dish's log.
const unsigned kWaitFeed = 9;

// Notes the wait in the dish's log and returns at once.
inline void noteWait(unsigned milliseconds) { FrontendBoard::instance().dish().log(kWaitFeed, "sleep " + std::to_string(milliseconds)); }

// Returns at once.
inline void skipWait(unsigned) {}

// The log entries of a feed, with the waits between them, as "text" (waits as "sleep N").
inline std::vector<std::string> feedLog(unsigned feed, bool withWaits = true) {
    std::vector<std::string> texts;
    for (const SatelliteDish::LogEntry& entry : FrontendBoard::instance().dish().takeLog()) {
        if (entry.feed == feed || (withWaits && entry.feed == kWaitFeed)) texts.push_back(entry.text);
    }
    return texts;
}

// The entries of a log that start with prefix.
inline std::vector<std::string> entriesStarting(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& text : log) {
        if (text.compare(0, prefix.size(), prefix) == 0) found.push_back(text);
    }
    return found;
}

// A DiSEqC command list the caller owns, linked in order.
class DiseqcList {
public:
    DiseqcList() = default;
    DiseqcList(const DiseqcList&) = delete;
    DiseqcList& operator=(const DiseqcList&) = delete;

    // Adds a node of the given bytes (at most 6) and the delay after it.
    DiseqcList& add(std::vector<uint8_t> bytes, uint16_t delayMs = 0) {
        DiseqcCommand node;
        memset(&node, 0, sizeof node);
        memcpy(node.message, bytes.data(), bytes.size() < 6 ? bytes.size() : 6);
        node.length = uint8_t(bytes.size());
        node.delay = delayMs;
        m_nodes.push_back(node);
        for (size_t i = 0; i < m_nodes.size(); ++i) m_nodes[i].next = i + 1 < m_nodes.size() ? &m_nodes[i + 1] : nullptr;
        return *this;
    }
    DiseqcCommand* first() { return m_nodes.empty() ? nullptr : &m_nodes[0]; }

private:
    std::vector<DiseqcCommand> m_nodes;
};

// The committed-switch command that selects a port 1 to 4.
inline std::vector<uint8_t> committedPort(unsigned port) { return {0xE0, 0x10, 0x38, uint8_t(0xF0 | ((port - 1) << 2))}; }

// An open record of a satellite tuner with a universal LNB (9750/10600/11700 MHz).
inline TunerOpenParams satelliteOpen(uint32_t index, uint32_t supplyVolts, uint32_t tone, DiseqcCommand* list = nullptr,
                                     uint32_t seedFactor = 1) {
    TunerOpenParams params;
    memset(&params, 0, sizeof params);
    params.tunerId = ZAZ_TunerId{0, ZAZ_NETWORK_SATELLITE, index};
    params.antenna.lnbSupply = supplyVolts;
    params.antenna.tone22kHz = tone;
    params.antenna.diseqcCommands = list;
    params.antenna.lowBandOscillatorKHz = 9750000;
    params.antenna.highBandOscillatorKHz = 10600000;
    params.antenna.bandSwitchKHz = 11700000;
    params.antenna.seedFactor = seedFactor;
    return params;
}

// A satellite tune request with its parameters known: the transponder, its polarisation (1
// vertical, 0 horizontal) and symbol rate in both pairs, the IF and tone of a universal LNB, the
// LNB kind given.
inline ZAZ_TuneToParams satelliteRequest(uint32_t frequencyKHz, uint32_t vertical, uint32_t symbolRateKsps,
                                         uint32_t networkType = ZAZ_NETWORK_SATELLITE,
                                         uint32_t constellation = ZAZ_CONSTELLATION_QPSK, uint32_t lnbKind = 1) {
    ZAZ_TuneToParams params = {};
    const bool high = frequencyKHz > 11700000;
    params.frequency = frequencyKHz;
    params.intermediateFrequency = frequencyKHz - (high ? 10600000 : 9750000);
    params.tone22kHz = high ? 1 : 0;
    params.networkType = networkType;
    params.constellation = constellation;
    params.satSymbolRate = symbolRateKsps;
    params.symbolRate = symbolRateKsps;
    params.satPolarisation = vertical;
    params.polarisation = vertical;
    params.lnbKind = lnbKind;
    return params;
}

#endif
