// Reading the frequency plans of the dtv-scan-tables package (one "[name]" block per channel of
// KEY = VALUE lines), writing them as a headend, and the tune requests a receiver makes for them.
#ifndef TESTS_PORTING_TUNERS_SCANTABLE_H
#define TESTS_PORTING_TUNERS_SCANTABLE_H

#include "porting/tuners/zaz_tuner.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// One channel of a plan: its keys as the plan writes them (DELIVERY_SYSTEM, FREQUENCY, ...).
struct ScanChannel {
    // Filled by readScanTable with surrounding blanks trimmed. A key the block lacks has no entry,
    // and a key given twice keeps its last value.
    std::map<std::string, std::string> keys;

    // Looks the key up with find, so asking for a missing key adds nothing to the map. A missing
    // key and an empty value both come back as an empty string.
    std::string get(const std::string& key) const {
        auto found = keys.find(key);
        return found == keys.end() ? std::string() : found->second;
    }
    // The leading "0" keeps std::stoull from throwing when the key is missing or its value is a
    // word: "" and "AUTO" both give 0, and "27500000" becomes "027500000", still read as decimal
    // 27500000. The cast keeps only the low 32 bits.
    uint32_t number(const std::string& key) const { return uint32_t(std::stoull("0" + get(key))); }
    std::string system() const { return get("DELIVERY_SYSTEM"); }
    bool isCable() const { return system() == "DVBC/ANNEX_A"; }
    bool isT2() const { return system() == "DVBT2"; }
    bool isSatellite() const { return system() == "DVBS" || system() == "DVBS2"; }
    bool isS2() const { return system() == "DVBS2"; }
    // RIGHT counts as vertical because an LNB picks right-hand circular polarisation with the same
    // 13 V supply, and left-hand with the 18 V of horizontal.
    bool isVertical() const { return get("POLARIZATION") == "VERTICAL" || get("POLARIZATION") == "RIGHT"; }
    bool is8psk() const { return get("MODULATION") == "PSK/8"; }
    // Satellite plans give the frequency in kHz, the others in Hz.
    uint32_t frequencyKHz() const { return isSatellite() ? number("FREQUENCY") : number("FREQUENCY") / 1000; }
    // The PLP of a DVB-T2 channel (0 when the plan gives none or no valid one).
    uint8_t plpId() const {
        // Kept at 64 bits until the range check, so that a large number is not cut down to a
        // valid-looking PLP: 4294967295 gives 0 here, where a bare cast to uint8_t would give 255.
        uint64_t id = std::stoull("0" + get("STREAM_ID"));
        return id <= 255 ? uint8_t(id) : 0;
    }
};

// A file that cannot be opened gives an empty list and no error, so a caller has to check how many
// channels it got.
inline std::vector<ScanChannel> readScanTable(const std::string& path) {
    std::vector<ScanChannel> channels;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (line[first] == '[') {
            // The name in the brackets is dropped; the key lines that follow go to this new entry
            // until the next bracket.
            channels.emplace_back();
            continue;
        }
        size_t equals = line.find('=');
        // The check for an empty list also protects the back() below: a KEY = VALUE line ahead of
        // the first block has no channel to go to.
        if (equals == std::string::npos || channels.empty()) continue;
        // Removing "\r" as well lets a plan with CRLF line ends give the same values, as getline
        // strips only the "\n".
        auto trim = [](std::string text) {
            size_t begin = text.find_first_not_of(" \t\r");
            size_t end = text.find_last_not_of(" \t\r");
            return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
        };
        channels.back().keys[trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
    }
    return channels;
}

// The headend word of a plan value, or empty for AUTO and what the headend does not name.
inline std::string headendWord(const std::string& key, const std::string& value) {
    // One table serves modulation, transmission mode and hierarchy, whose words do not clash.
    // PSK/8 is not in it, as headendLine writes satellite modulation itself.
    static const std::map<std::string, std::string> kWords = {
        {"QPSK", "qpsk"},   {"QAM/16", "16qam"}, {"QAM/32", "32qam"}, {"QAM/64", "64qam"}, {"QAM/128", "128qam"},
        {"QAM/256", "256qam"}, {"1K", "1k"},     {"2K", "2k"},       {"4K", "4k"},         {"8K", "8k"},
        {"16K", "16k"},     {"32K", "32k"},      {"NONE", "none"},   {"1", "1"},           {"2", "2"},
        {"4", "4"}};
    // Fractions such as "3/4" are spelt alike in plan and headend and pass through unchanged.
    if (key == "CODE_RATE_HP" || key == "GUARD_INTERVAL") return value == "AUTO" ? std::string() : value;
    auto found = kWords.find(value);
    return found == kWords.end() ? std::string() : found->second;
}

// The headend line of a channel, its stream in file (a satellite one at the orbital position given).
inline std::string headendLine(const ScanChannel& channel, const std::string& file, const std::string& position = "19.2E") {
    std::ostringstream line;
    // Leaves out the whole " key=word" pair when there is no word, so AUTO never reaches the
    // headend as a value.
    auto add = [&](const char* key, const std::string& planKey) {
        std::string word = headendWord(planKey, channel.get(planKey));
        if (!word.empty()) line << " " << key << "=" << word;
    };
    if (channel.isSatellite()) {
        static const std::map<std::string, std::string> kPolarisations = {
            {"HORIZONTAL", "H"}, {"VERTICAL", "V"}, {"LEFT", "L"}, {"RIGHT", "R"}};
        auto polarisation = kPolarisations.find(channel.get("POLARIZATION"));
        // Plans give symbols per second and the headend takes kS/s: 22000000 is written as 22000.
        line << (channel.isS2() ? "S2 " : "S ") << channel.frequencyKHz() << " symbolrate=" << channel.number("SYMBOL_RATE") / 1000
             << " polarisation=" << (polarisation == kPolarisations.end() ? "?" : polarisation->second) << " position=" << position;
        if (channel.isS2()) line << " modulation=" << (channel.is8psk() ? "8psk" : "qpsk");
    } else if (channel.isCable()) {
        line << "C " << channel.frequencyKHz() << " symbolrate=" << channel.number("SYMBOL_RATE") / 1000;
        add("constellation", "MODULATION");
    } else {
        // Whole megahertz by integer division: 8000000 gives 8, while a fractional width such as
        // 1712000 would give 1.
        line << (channel.isT2() ? "T2 " : "T ") << channel.frequencyKHz() << " bandwidth=" << channel.number("BANDWIDTH_HZ") / 1000000;
        add("constellation", "MODULATION");
        add("coderate", "CODE_RATE_HP");
        add("guard", "GUARD_INTERVAL");
        add("fft", "TRANSMISSION_MODE");
        if (channel.isT2()) {
            line << " plp=" << int(channel.plpId());
        } else {
            add("hierarchy", "HIERARCHY");
        }
    }
    // The closing newline lets callers join lines into a headend by plain concatenation.
    line << " file=" << file << "\n";
    return line.str();
}

// The tune request of a channel with its parameters known.
inline ZAZ_TuneToParams planRequest(const ScanChannel& channel) {
    static const std::map<std::string, uint32_t> kConstellations = {
        {"QPSK", ZAZ_CONSTELLATION_QPSK},     {"QAM/16", ZAZ_CONSTELLATION_QAM16},   {"QAM/32", ZAZ_CONSTELLATION_QAM32},
        {"QAM/64", ZAZ_CONSTELLATION_QAM64},  {"QAM/128", ZAZ_CONSTELLATION_QAM128}, {"QAM/256", ZAZ_CONSTELLATION_QAM256}};
    static const std::map<std::string, uint32_t> kCodeRates = {
        {"1/2", ZAZ_CODE_RATE_1_2}, {"2/3", ZAZ_CODE_RATE_2_3}, {"3/4", ZAZ_CODE_RATE_3_4}, {"5/6", ZAZ_CODE_RATE_5_6}, {"7/8", ZAZ_CODE_RATE_7_8}};
    // The numbers here and in the next table are codes, not ranks by size: 8K is 1 but 4K is 2.
    static const std::map<std::string, uint32_t> kGuards = {{"1/32", 0}, {"1/16", 1}, {"1/8", 2}, {"1/4", 3}, {"1/128", 4}};
    static const std::map<std::string, uint32_t> kModes = {{"2K", 0}, {"8K", 1}, {"4K", 2}, {"1K", 3}, {"16K", 4}, {"32K", 5}};
    static const std::map<std::string, uint32_t> kHierarchies = {{"NONE", 0}, {"1", 1}, {"2", 2}, {"4", 3}};
    static const std::map<uint32_t, uint32_t> kBandwidths = {{6000000, ZAZ_BANDWIDTH_6MHZ}, {7000000, ZAZ_BANDWIDTH_7MHZ}, {8000000, ZAZ_BANDWIDTH_8MHZ}};
    // A value outside the table, AUTO included, gives 0, which is also the code of 1/32, 2K and
    // NONE in the tables above.
    auto look = [&](const std::map<std::string, uint32_t>& table, const std::string& key) {
        auto found = table.find(channel.get(key));
        return found == table.end() ? 0u : found->second;
    };
    ZAZ_TuneToParams params = {};
    params.frequency = channel.frequencyKHz();
    params.constellation = look(kConstellations, "MODULATION");
    if (channel.isSatellite()) {
        // A universal LNB; DVB-S in its mode, DVB-S2 8PSK (2) or QPSK (3) in theirs.
        const bool high = params.frequency > 11700000;
        // 12012000 lies in the high band and gives 1412000; exactly 11700000 still counts as low
        // and gives 1950000. The subtraction is unsigned, so the frequency must not be below
        // 9750000.
        params.intermediateFrequency = params.frequency - (high ? 10600000 : 9750000);
        params.tone22kHz = high ? 1 : 0;
        params.networkType = channel.isS2() ? ZAZ_NETWORK_DVBS2 : ZAZ_NETWORK_DVBS;
        // Replaces the table's result from above, which is 0 for PSK/8.
        params.constellation = !channel.isS2() ? ZAZ_CONSTELLATION_QPSK : channel.is8psk() ? ZAZ_CONSTELLATION_8PSK : 3;
        params.satSymbolRate = params.symbolRate = channel.number("SYMBOL_RATE") / 1000;
        params.satPolarisation = params.polarisation = channel.isVertical() ? 1 : 0;
        params.lnbKind = 1;
        return params;
    }
    if (channel.isCable()) {
        params.networkType = ZAZ_NETWORK_DVBC;
        // Only satSymbolRate carries the cable symbol rate; symbolRate stays 0, unlike in the
        // satellite branch.
        params.satSymbolRate = channel.number("SYMBOL_RATE") / 1000;
        params.bandwidth = ZAZ_BANDWIDTH_8MHZ;
        return params;
    }
    params.networkType = ZAZ_NETWORK_TERRESTRIAL;
    auto bandwidth = kBandwidths.find(channel.number("BANDWIDTH_HZ"));
    // A width other than 6, 7 or 8 MHz is passed on as 0, meaning no bandwidth.
    params.bandwidth = bandwidth == kBandwidths.end() ? 0 : bandwidth->second;
    params.codeRateHp = look(kCodeRates, "CODE_RATE_HP");
    params.guardInterval = look(kGuards, "GUARD_INTERVAL");
    params.transmissionMode = look(kModes, "TRANSMISSION_MODE");
    params.hierarchy = look(kHierarchies, "HIERARCHY");
    // DVB-T and DVB-T2 share one network type, so this flag is what tells them apart.
    params.isDvbT2 = channel.isT2() ? 1 : 0;
    params.plpId = channel.plpId();
    return params;
}

#endif
