/*
 * Reads a text description of a simulated broadcast and answers which multiplex is found at a
 * frequency. load opens the text and parse takes it line by line, handing multiplex lines to
 * parseMultiplex and the dish line to parseDish; both report a fault as a message and success as
 * an empty string. A multiplex is accepted only after its stream file has been analysed and it has
 * been checked against those before it for overlap and a common clock. The first fault ends the
 * parse, leaving no multiplexes, a default dish and no clock. The find methods then search the
 * accepted multiplexes in the order of their lines.
 */
#include "platform/frontends/Headend.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// A word of the file and the demodulator code it stands for.
struct Code {
    const char* word;
    unsigned code;
};

// Constellations: QPSK, 16-QAM, 64-QAM (DVB-T and DVB-T2), 256-QAM (DVB-T2 only).
const Code kConstellationsT[] = {{"qpsk", 0}, {"16qam", 1}, {"64qam", 2}};
// The same word can have another code in the T and T2 tables (code rate 2/3 is 1 for T but 2 for
// T2), so the table has to be picked by the delivery system before a word is looked up.
const Code kConstellationsT2[] = {{"qpsk", 0}, {"16qam", 1}, {"64qam", 2}, {"256qam", 3}};
// Cable: 16-QAM to 256-QAM.
const Code kConstellationsC[] = {{"16qam", 0}, {"32qam", 1}, {"64qam", 2}, {"128qam", 3}, {"256qam", 4}};
const Code kCodeRatesT[] = {{"1/2", 0}, {"2/3", 1}, {"3/4", 2}, {"5/6", 3}, {"7/8", 4}};
const Code kCodeRatesT2[] = {{"1/2", 0}, {"3/5", 1}, {"2/3", 2}, {"3/4", 3}, {"4/5", 4}, {"5/6", 5}};
const Code kGuardsT[] = {{"1/32", 0}, {"1/16", 1}, {"1/8", 2}, {"1/4", 3}};
const Code kGuardsT2[] = {{"1/32", 0}, {"1/16", 1}, {"1/8", 2}, {"1/4", 3}, {"1/128", 4}, {"19/128", 5}, {"19/256", 6}};
const Code kFftT[] = {{"2k", 0}, {"8k", 1}};
// The codes do not follow the size: 4k and 1k come after 8k.
const Code kFftT2[] = {{"2k", 0}, {"8k", 1}, {"4k", 2}, {"1k", 3}, {"16k", 4}, {"32k", 5}};
const Code kHierarchies[] = {{"none", 0}, {"1", 1}, {"2", 2}, {"4", 3}};
// Satellite: QPSK (DVB-S and DVB-S2), 8PSK (DVB-S2); code rates by their index 1 (1/4) to 12 (9/10).
const Code kModulationsS[] = {{"qpsk", 0}};
const Code kModulationsS2[] = {{"qpsk", 0}, {"8psk", 1}};
const Code kCodeRatesS[] = {{"1/2", 4}, {"2/3", 6}, {"3/4", 7}, {"5/6", 9}, {"7/8", 10}};
// Both satellite tables use one numbering, in which 3/4 is 7, so a single default serves both
// systems. Index 10 (7/8) belongs to DVB-S alone and is skipped here.
const Code kCodeRatesS2[] = {{"1/4", 1}, {"1/3", 2}, {"2/5", 3}, {"1/2", 4},  {"3/5", 5}, {"2/3", 6},
                             {"3/4", 7}, {"4/5", 8}, {"5/6", 9}, {"8/9", 11}, {"9/10", 12}};
const unsigned kSatelliteDefaultCodeRate = 7;  // 3/4

// Matches the whole word, case included. An unknown word leaves code as it was.
template <size_t N>
bool lookUp(const Code (&table)[N], const std::string& word, unsigned& code) {
    for (const Code& entry : table) {
        if (word == entry.word) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

// Joins the words of a table for a fault message, such as "2k, 8k", so the message follows the
// table when entries are added.
template <size_t N>
std::string wordsOf(const Code (&table)[N]) {
    std::string words;
    for (const Code& entry : table) words += std::string(words.empty() ? "" : ", ") + entry.word;
    return words;
}

// A whole unsigned decimal number no greater than limit.
bool parseNumber(const std::string& text, uint64_t limit, uint64_t& value) {
    // Nineteen digits always fit in 64 bits, so the sum below cannot wrap before it is compared
    // with the limit. Signs, spaces and points are refused. The value may already be overwritten
    // when the result is false.
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value <= limit;
}

// An orbital position such as "19.2E" or "30W" in tenths of a degree, east positive.
bool parsePosition(const std::string& text, int& tenths) {
    if (text.size() < 2) return false;
    char side = text.back();
    if (side != 'E' && side != 'W') return false;
    std::string number = text.substr(0, text.size() - 1);
    size_t dot = number.find('.');
    uint64_t whole = 0, fraction = 0;
    if (dot == std::string::npos) {
        if (!parseNumber(number, 180, whole)) return false;
    } else {
        // With a point, exactly one digit must follow it: "19.2" has its point at 2 and a length
        // of 4. "19.", "19.25" and ".5" are refused.
        if (!parseNumber(number.substr(0, dot), 180, whole) || number.size() != dot + 2 ||
            !parseNumber(number.substr(dot + 1), 9, fraction)) {
            return false;
        }
    }
    // Each part can be within its own limit while the whole is not: 180.5 gives 1805 and is
    // refused here.
    if (whole * 10 + fraction > 1800) return false;
    // "19.2E" becomes 192 and "30W" becomes -300. The output is written only on success.
    tenths = int(whole * 10 + fraction) * (side == 'W' ? -1 : 1);
    return true;
}

// Splits a key=value word, refusing a key seen before on the line (seen keeps them) and an empty
// value; an empty result means success.
std::string splitKeyValue(const std::string& word, std::set<std::string>& seen, std::string& key, std::string& value) {
    // The first '=' divides the word, so a value may itself contain '='.
    size_t equals = word.find('=');
    if (equals == std::string::npos || equals == 0) return "expected key=value, found '" + word + "'";
    key = word.substr(0, equals);
    value = word.substr(equals + 1);
    // The key is recorded before its value is judged. parseMultiplex later asks the same set
    // whether position and clock were given.
    if (!seen.insert(key).second) return "key '" + key + "' given twice";
    if (value.empty()) return "key '" + key + "' has no value";
    return std::string();
}

bool parseSystem(const std::string& word, DeliverySystem& system) {
    static const std::map<std::string, DeliverySystem> systems = {
        {"T", DeliverySystem::T}, {"T2", DeliverySystem::T2}, {"C", DeliverySystem::C},
        {"S", DeliverySystem::S}, {"S2", DeliverySystem::S2}};
    auto found = systems.find(word);
    if (found == systems.end()) return false;
    system = found->second;
    return true;
}

bool isTerrestrial(DeliverySystem system) { return system == DeliverySystem::T || system == DeliverySystem::T2; }
bool isSatellite(DeliverySystem system) { return system == DeliverySystem::S || system == DeliverySystem::S2; }

// Half the width of the channel a multiplex occupies, in kHz: a satellite transponder's counts to
// its -3 dB edges (neighbours on the same polarisation may share their roll-off).
uint32_t halfChannelKHz(const Multiplex& mux) {
    // An 8 MHz channel gives 4000 kHz, a transponder of 27500 kS/s gives 13750 and a cable channel
    // of 6900 kS/s gives 3967. The bandwidth or symbol rate must be set already, which
    // parseMultiplex makes sure of.
    if (isTerrestrial(mux.system)) return mux.bandwidthMHz * 500;
    if (isSatellite(mux.system)) return mux.symbolRateKsps / 2;
    return mux.symbolRateKsps * 115 / 200;  // roll-off 0.15
}

// Reads one multiplex line (its words after the system) into mux; an empty result means success.
std::string parseMultiplex(const std::vector<std::string>& words, const std::string& folder, Multiplex& mux) {
    // The caller has set mux.system; it decides the defaults, the keys allowed and the tables used
    // below.
    const bool terrestrial = isTerrestrial(mux.system);
    const bool satellite = isSatellite(mux.system);
    const bool t2 = mux.system == DeliverySystem::T2;
    const bool s2 = mux.system == DeliverySystem::S2;
    uint64_t number = 0;
    // words[0] is the delivery system, so the frequency is words[1] and the keys start at
    // words[2].
    if (words.size() < 2 || !parseNumber(words[1], 0xFFFFFFFFu, number) || number == 0) {
        return "expected a frequency in kHz after the delivery system";
    }
    mux.frequencyKHz = uint32_t(number);
    if (mux.system == DeliverySystem::C) mux.constellation = 2;
    if (terrestrial) {
        // Defaults are set before the keys are read, so that a key replaces them. They are codes
        // from the tables above: T gets 64qam, 2/3, 1/32 and 8k; T2 gets 256qam, 2/3, 19/256, 32k
        // and pilot pattern 4, which is stored as 3.
        mux.constellation = t2 ? 3 : 2;
        mux.codeRate = t2 ? 2 : 1;
        mux.guardInterval = t2 ? 6 : 0;
        mux.fftMode = t2 ? 5 : 1;
        mux.pilotPattern = t2 ? 3 : 0;
    }
    if (satellite) {
        // The modulation of a satellite multiplex shares the constellation field: 8psk by default
        // for S2, qpsk for S.
        mux.constellation = s2 ? 1 : 0;
        mux.codeRate = kSatelliteDefaultCodeRate;
    }

    std::set<std::string> seen;
    std::string file;
    bool haveIfAgc = false, haveRfLevel = false;
    for (size_t i = 2; i < words.size(); ++i) {
        std::string key, value;
        std::string fault = splitKeyValue(words[i], seen, key, value);
        if (!fault.empty()) return fault;
        // Gives the refusal text for a key that does not suit the delivery system, or an empty
        // string when it does. The branches below store it in refused and return it at once,
        // before the value is looked at.
        auto onlyFor = [&](bool allowed) -> std::string {
            return allowed ? std::string() : "key '" + key + "' does not apply to " + deliverySystemName(mux.system);
        };
        std::string refused;
        if (key == "file") {
            file = value;
        } else if (key == "clock") {
            if (!Headend::parseUtc(value, mux.clockUtc)) return "clock must be a UTC time such as 2026-12-14T06:00:00Z, not '" + value + "'";
        } else if (key == "strength" || key == "quality") {
            if (!parseNumber(value, 100, number)) return key + " must be a percentage 0 to 100, not '" + value + "'";
            (key == "strength" ? mux.strength : mux.quality) = unsigned(number);
        } else if (key == "bitrate") {
            // The range applies only to a rate that is given; the field is handed on to the
            // analysis of the stream file further down.
            if (!parseNumber(value, 1000000000, number) || number < 10000) {
                return "bitrate must be 10000 to 1000000000 bits per second, not '" + value + "'";
            }
            mux.fixedBitsPerSecond = number;
        } else if (key == "bandwidth") {
            if (!(refused = onlyFor(terrestrial)).empty()) return refused;
            if (!parseNumber(value, 8, number) || number < 5) return "bandwidth must be 5, 6, 7 or 8 MHz, not '" + value + "'";
            mux.bandwidthMHz = unsigned(number);
        } else if (key == "symbolrate") {
            if (!(refused = onlyFor(!terrestrial)).empty()) return refused;
            if (!parseNumber(value, 100000, number) || number < 1000) return "symbolrate must be 1000 to 100000 kS/s, not '" + value + "'";
            mux.symbolRateKsps = unsigned(number);
        } else if (key == "polarisation") {
            if (!(refused = onlyFor(isSatellite(mux.system))).empty()) return refused;
            if (value != "H" && value != "V" && value != "L" && value != "R") return "polarisation must be H, V, L or R, not '" + value + "'";
            mux.polarisation = value[0];
        } else if (key == "position") {
            if (!(refused = onlyFor(isSatellite(mux.system))).empty()) return refused;
            if (!parsePosition(value, mux.orbitalPositionTenths)) return "position must look like 19.2E or 30W, not '" + value + "'";
        } else if (key == "plp") {
            if (!(refused = onlyFor(t2)).empty()) return refused;
            // Ids are compared as numbers, so "1,01" counts as a repetition. An empty item, as in
            // "0,,1", fails in parseNumber.
            std::stringstream list(value);
            std::string id;
            std::set<uint64_t> ids;
            while (std::getline(list, id, ',')) {
                if (!parseNumber(id, 255, number)) return "plp must list PLP ids 0 to 255 separated by commas, not '" + value + "'";
                if (!ids.insert(number).second) return "PLP id " + id + " listed twice";
                mux.plpIds.push_back(uint8_t(number));
            }
            // getline yields no last empty item for "0,1,", so a trailing comma has to be looked
            // for separately.
            if (mux.plpIds.empty() || value.back() == ',') return "plp must list PLP ids 0 to 255 separated by commas, not '" + value + "'";
        } else if (key == "ifagc" || key == "rfain") {
            if (!(refused = onlyFor(terrestrial)).empty()) return refused;
            if (!parseNumber(value, 0xFFFF, number)) return key + " must be a level 0 to 65535, not '" + value + "'";
            (key == "ifagc" ? mux.ifAgc : mux.rfLevel) = int(number);
            (key == "ifagc" ? haveIfAgc : haveRfLevel) = true;
        } else if (key == "constellation") {
            const bool cable = mux.system == DeliverySystem::C;
            if (!(refused = onlyFor(terrestrial || cable)).empty()) return refused;
            // The three tables differ in length and so in type, which is why the choice is made
            // between calls and not between tables.
            bool known = cable ? lookUp(kConstellationsC, value, mux.constellation)
                         : t2  ? lookUp(kConstellationsT2, value, mux.constellation)
                               : lookUp(kConstellationsT, value, mux.constellation);
            if (!known) {
                return "constellation must be one of " +
                       (cable ? wordsOf(kConstellationsC) : t2 ? wordsOf(kConstellationsT2) : wordsOf(kConstellationsT));
            }
        } else if (key == "coderate" && satellite) {
            bool known = s2 ? lookUp(kCodeRatesS2, value, mux.codeRate) : lookUp(kCodeRatesS, value, mux.codeRate);
            if (!known) return "coderate must be one of " + (s2 ? wordsOf(kCodeRatesS2) : wordsOf(kCodeRatesS));
        } else if (key == "modulation") {
            if (!(refused = onlyFor(satellite)).empty()) return refused;
            bool known = s2 ? lookUp(kModulationsS2, value, mux.constellation) : lookUp(kModulationsS, value, mux.constellation);
            if (!known) return "modulation must be one of " + (s2 ? wordsOf(kModulationsS2) : wordsOf(kModulationsS));
        } else if (key == "coderate") {
            // Satellite code rates were taken by the earlier branch, so this refusal falls on
            // cable. Merging or swapping the two branches carelessly would refuse satellite lines.
            if (!(refused = onlyFor(terrestrial)).empty()) return refused;
            bool known = t2 ? lookUp(kCodeRatesT2, value, mux.codeRate) : lookUp(kCodeRatesT, value, mux.codeRate);
            if (!known) return "coderate must be one of " + (t2 ? wordsOf(kCodeRatesT2) : wordsOf(kCodeRatesT));
        } else if (key == "guard") {
            if (!(refused = onlyFor(terrestrial)).empty()) return refused;
            bool known = t2 ? lookUp(kGuardsT2, value, mux.guardInterval) : lookUp(kGuardsT, value, mux.guardInterval);
            if (!known) return "guard must be one of " + (t2 ? wordsOf(kGuardsT2) : wordsOf(kGuardsT));
        } else if (key == "fft") {
            if (!(refused = onlyFor(terrestrial)).empty()) return refused;
            bool known = t2 ? lookUp(kFftT2, value, mux.fftMode) : lookUp(kFftT, value, mux.fftMode);
            if (!known) return "fft must be one of " + (t2 ? wordsOf(kFftT2) : wordsOf(kFftT));
        } else if (key == "hierarchy") {
            // Narrower than the keys around it: T2 is refused as well.
            if (!(refused = onlyFor(mux.system == DeliverySystem::T)).empty()) return refused;
            if (!lookUp(kHierarchies, value, mux.hierarchy)) return "hierarchy must be one of " + wordsOf(kHierarchies);
        } else if (key == "cell") {
            if (!(refused = onlyFor(terrestrial)).empty()) return refused;
            if (!parseNumber(value, 0xFFFF, number)) return "cell must be a cell id 0 to 65535, not '" + value + "'";
            mux.cellId = unsigned(number);
        } else if (key == "pilot") {
            if (!(refused = onlyFor(t2)).empty()) return refused;
            if (!parseNumber(value, 8, number) || number < 1) return "pilot must be a pilot pattern 1 to 8, not '" + value + "'";
            // Patterns 1 to 8 are stored as 0 to 7.
            mux.pilotPattern = unsigned(number - 1);
        } else {
            return "unknown key '" + key + "'";
        }
    }

    // Zero stands for a key that was not given, as the accepted values of bandwidth and symbolrate
    // start well above it. Later code counts on these fields when it works out channel widths.
    if (terrestrial && mux.bandwidthMHz == 0) return "a terrestrial multiplex needs bandwidth=";
    if (!terrestrial && mux.symbolRateKsps == 0) return std::string("a ") + deliverySystemName(mux.system) + " multiplex needs symbolrate=";
    // The position is checked through seen because 0 is a valid position ("0E") and could not be
    // told from a missing one.
    if (satellite && (mux.polarisation == 0 || !seen.count("position"))) {
        return "a satellite multiplex needs polarisation= and position=";
    }
    if (haveIfAgc != haveRfLevel) return "ifagc= and rfain= go together";
    // A T2 multiplex without plp= carries the single PLP 0, so its list is never empty.
    if (t2 && mux.plpIds.empty()) mux.plpIds.push_back(0);
    if (file.empty()) return "a multiplex needs file=";

    // An absolute file name is used as it stands; a relative one is taken from the folder of the
    // description: "a.ts" in "cfg" becomes "cfg/a.ts".
    std::string path = file[0] == '/' || folder.empty() ? file : folder + "/" + file;
    auto stream = std::make_shared<TransportStreamFile>();
    std::string reason;
    // The analysis runs while the description is read, so an unusable stream file is reported with
    // the line that names it. The mux receives the stream only once this has succeeded.
    if (!stream->analyse(path, mux.fixedBitsPerSecond, &reason)) return reason;
    mux.stream = stream;
    // The key is asked for, not the time, since 1970-01-01T00:00:00Z is a valid clock of 0. The
    // tables need the offset of the first packet, so the stream has to be analysed before them.
    if (seen.count("clock")) {
        auto tables = std::make_shared<ClockedTables>();
        if (!tables->analyse(path, stream->firstPacketOffset(), &reason)) return reason;
        mux.clockedTables = tables;
    }
    return std::string();
}

// Reads the dish line (its words after "dish") into dish; an empty result means success.
// switchGiven tells whether a port or tone burst was named.
std::string parseDish(const std::vector<std::string>& words, Dish& dish, bool& switchGiven) {
    // The order of the names is the index into dish.positionTenths: port1 is 0 and burstB is 5.
    static const char* const kInputs[Dish::INPUTS] = {"port1", "port2", "port3", "port4", "burstA", "burstB"};
    std::set<std::string> seen;
    switchGiven = false;
    for (size_t i = 1; i < words.size(); ++i) {
        std::string key, value;
        std::string fault = splitKeyValue(words[i], seen, key, value);
        if (!fault.empty()) return fault;
        // Stays -1 when the key names no switch input, and the other dish keys are tried then.
        int input = -1;
        for (int n = 0; n < Dish::INPUTS; ++n) {
            if (key == kInputs[n]) input = n;
        }
        if (input >= 0) {
            if (!parsePosition(value, dish.positionTenths[input])) return key + " must be a position such as 19.2E or 30W, not '" + value + "'";
            switchGiven = true;
        } else if (key == "lnb") {
            std::vector<uint64_t> mhz;
            std::stringstream list(value);
            // As with the PLP list, getline would silently pass over a trailing comma.
            bool valid = value.back() != ',';
            for (std::string item; valid && std::getline(list, item, ',');) {
                uint64_t number = 0;
                valid = parseNumber(item, 30000, number) && number != 0;
                mhz.push_back(number);
            }
            // Either one oscillator or three numbers, with the low oscillator below the high one.
            // The size is tested before the items are compared, and an invalid list returns before
            // mhz[0] is used.
            valid = valid && (mhz.size() == 1 || (mhz.size() == 3 && mhz[0] < mhz[1]));
            if (!valid) return "lnb must be one oscillator or low,high,switch in MHz (such as 9750,10600,11700), not '" + value + "'";
            // "9750,10600,11700" is stored as 9750000, 10600000 and 11700000 kHz. A lone "10600"
            // fills both oscillators and leaves the switch frequency at 0. The limit of 30000 MHz
            // keeps the products within 32 bits.
            dish.lowOscillatorKHz = uint32_t(mhz[0] * 1000);
            dish.highOscillatorKHz = uint32_t((mhz.size() == 3 ? mhz[1] : mhz[0]) * 1000);
            dish.bandSwitchKHz = mhz.size() == 3 ? uint32_t(mhz[2] * 1000) : 0;
        } else if (key == "single-cable") {
            if (value != "yes" && value != "no") return "single-cable must be yes or no, not '" + value + "'";
            dish.singleCable = value == "yes";
        } else if (key == "snr-step") {
            uint64_t step = 0;
            if (!parseNumber(value, 3000, step)) return "snr-step must be hundredths of a dB, 0 to 3000, not '" + value + "'";
            dish.singleCableSnrStep = unsigned(step);
        } else {
            return "unknown dish key '" + key + "'";
        }
    }
    return std::string();
}

// True when two multiplexes would be received at the same place.
bool overlap(const Multiplex& a, const Multiplex& b) {
    // Terrestrial and cable multiplexes share one frequency range and are compared with each
    // other; satellite ones compete only with those of the same polarisation and orbital position.
    if (isSatellite(a.system) != isSatellite(b.system)) return false;
    if (isSatellite(a.system) && (a.polarisation != b.polarisation || a.orbitalPositionTenths != b.orbitalPositionTenths)) {
        return false;
    }
    // The smaller is taken from the larger because the frequencies are unsigned and a negative
    // difference would wrap.
    uint32_t distance = a.frequencyKHz > b.frequencyKHz ? a.frequencyKHz - b.frequencyKHz : b.frequencyKHz - a.frequencyKHz;
    // Channels that just touch are allowed: two of 8 MHz at 474000 and 482000 are 8000 kHz apart,
    // equal to 4000 + 4000.
    return distance < halfChannelKHz(a) + halfChannelKHz(b);
}

}  // namespace

const char* deliverySystemName(DeliverySystem system) {
    switch (system) {
        case DeliverySystem::T: return "T";
        case DeliverySystem::T2: return "T2";
        case DeliverySystem::C: return "C";
        case DeliverySystem::S: return "S";
        case DeliverySystem::S2: return "S2";
    }
    return "?";
}

// A lock delay of -1 means that none was given, as 0 is a valid delay.
Headend::Headend() : m_lockDelayMs(-1), m_hasClock(false), m_clockUtc(0) {}

// Accepts exactly one layout, in UTC, for the years 1970 to 2037, and turns it into seconds since
// 1970-01-01. utc is written only on success.
bool Headend::parseUtc(const std::string& text, int64_t& utc) {
    // YYYY-MM-DDTHH:MM:SSZ
    static const char kShape[] = "dddd-dd-ddTdd:dd:ddZ";
    // In the shape, 'd' stands for a digit and any other character for itself. The -1 leaves out
    // the terminating zero, and the equal lengths keep the loop within both strings.
    if (text.size() != sizeof kShape - 1) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (kShape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != kShape[i]) return false;
    }
    // Needs no check of its own: the shape has already proved that these places hold digits.
    auto number = [&](size_t at, size_t digits) {
        int value = 0;
        for (size_t i = 0; i < digits; ++i) value = value * 10 + (text[at + i] - '0');
        return value;
    };
    int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    // The month is tested before it is used as an index into kDays, so the order of these
    // conditions matters. February gets its 29th day only in a leap year: 2000 is one, 2100 would
    // not be.
    if (year < 1970 || year > 2037 || month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && leap ? 1 : 0) || hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    // Days since 1970-01-01 of the civil date.
    int y = year - (month <= 2 ? 1 : 0);
    // January and February count to the year before, which puts the leap day at the end of a year
    // that starts in March. An era is 400 such years, or 146097 days.
    int era = y / 400;
    int yearOfEra = y - era * 400;
    int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The constant moves day 0 to 1970-01-01. That date has era 4, year 369 and day of year 306,
    // so its day of era is 135080, and 584388 + 135080 - 719468 = 0.
    int64_t days = int64_t(era) * 146097 + dayOfEra - 719468;
    utc = days * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

bool Headend::load(const std::string& path, std::string* error) {
    std::ifstream file(path);
    // This returns before parse, so a file that cannot be opened leaves the earlier contents in
    // place.
    if (!file) {
        if (error != nullptr) *error = "headend " + path + " cannot be read";
        return false;
    }
    size_t slash = path.rfind('/');
    // "cfg/air.txt" gives "cfg", "/air.txt" gives "/" and a bare name gives ".". Stream files are
    // looked for relative to this folder.
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    return parse(file, folder, path, error);
}

bool Headend::parse(std::istream& text, const std::string& folder, const std::string& name, std::string* error) {
    // What an earlier description left is dropped first, so nothing from it mixes with the new
    // one.
    m_multiplexes.clear();
    m_lockDelayMs = -1;
    m_dish = Dish();
    m_hasClock = false;
    m_clockUtc = 0;
    unsigned clockLine = 0;
    bool dishSeen = false, switchGiven = false;
    std::string line;
    unsigned lineNumber = 0;
    while (std::getline(text, line)) {
        // Blank and comment lines count too, so the number in a message is the line's place in the
        // text.
        ++lineNumber;
        size_t hash = line.find('#');
        // The rest of the line after '#' goes before it is split into words, so no value, a file
        // name included, can contain that character.
        if (hash != std::string::npos) line.erase(hash);
        std::stringstream splitter(line);
        std::vector<std::string> words;
        for (std::string word; splitter >> word;) words.push_back(word);
        if (words.empty()) continue;

        std::string fault;
        if (words[0] == "lock-delay-ms") {
            uint64_t delay = 0;
            if (words.size() != 2 || !parseNumber(words[1], 900, delay)) {
                fault = "lock-delay-ms takes one number of milliseconds, 0 to 900";
            } else {
                m_lockDelayMs = int(delay);
            }
        } else if (words[0] == "dish") {
            // A second dish line is refused without being read, so it cannot change the dish in
            // part.
            fault = dishSeen ? "the dish is described twice" : parseDish(words, m_dish, switchGiven);
            dishSeen = true;
        } else {
            auto mux = std::make_shared<Multiplex>();
            // Kept with the multiplex so that a later one that overlaps it can name this line.
            mux->line = lineNumber;
            if (!parseSystem(words[0], mux->system)) {
                fault = "unknown delivery system '" + words[0] + "' (T, T2, C, S or S2)";
            } else {
                fault = parseMultiplex(words, folder, *mux);
            }
            // Runs only for a line that parsed without fault, as the widths compared here are
            // known only then.
            for (size_t i = 0; fault.empty() && i < m_multiplexes.size(); ++i) {
                if (overlap(*mux, *m_multiplexes[i])) {
                    fault = "overlaps the multiplex of line " + std::to_string(m_multiplexes[i]->line);
                }
            }
            // One broadcast, one clock: every multiplex that has one gives the same time.
            if (fault.empty() && mux->clockedTables != nullptr) {
                // The first clock becomes the clock of the broadcast and later ones must equal it.
                // m_hasClock marks that it is set, because the time itself may be 0.
                if (m_hasClock && mux->clockUtc != m_clockUtc) {
                    fault = "clock differs from the clock of line " + std::to_string(clockLine);
                } else if (!m_hasClock) {
                    m_hasClock = true;
                    m_clockUtc = mux->clockUtc;
                    clockLine = lineNumber;
                }
            }
            if (fault.empty()) m_multiplexes.push_back(mux);
        }
        if (!fault.empty()) {
            if (error != nullptr) *error = "headend " + name + " line " + std::to_string(lineNumber) + ": " + fault;
            m_multiplexes.clear();
            m_dish = Dish();
            m_hasClock = false;
            m_clockUtc = 0;
            return false;
        }
    }
    // Without a switch, every input sees the satellite of the first satellite multiplex, even if a
    // dish line gave an lnb. This waits for the end of the text because the dish line may stand
    // before the multiplexes.
    if (!switchGiven) {
        for (const auto& mux : m_multiplexes) {
            if (!isSatellite(mux->system)) continue;
            for (int& position : m_dish.positionTenths) position = mux->orbitalPositionTenths;
            break;
        }
    }
    return true;
}

std::shared_ptr<const Multiplex> Headend::findNear(DeliverySystem system, uint32_t frequencyKHz) const {
    for (const auto& mux : m_multiplexes) {
        if (mux->system != system) continue;
        uint32_t distance = mux->frequencyKHz > frequencyKHz ? mux->frequencyKHz - frequencyKHz : frequencyKHz - mux->frequencyKHz;
        // The limit is inclusive and does not depend on the width of the channel, so a tuner must
        // be close to the centre. Frequencies on either side count alike.
        if (distance <= TERRESTRIAL_CAPTURE_KHZ) return mux;
    }
    return nullptr;
}

std::shared_ptr<const Multiplex> Headend::findTerrestrial(DeliverySystem system, uint32_t frequencyKHz,
                                                          unsigned bandwidthMHz) const {
    std::shared_ptr<const Multiplex> mux = findNear(system, frequencyKHz);
    // Only the multiplex that findNear picked is considered; if its bandwidth differs, the result
    // is null and no further one is tried.
    return mux != nullptr && mux->bandwidthMHz == bandwidthMHz ? mux : nullptr;
}

std::shared_ptr<const Multiplex> Headend::findSignal(uint32_t frequencyKHz) const {
    for (const auto& mux : m_multiplexes) {
        if (isSatellite(mux->system)) continue;
        uint32_t distance = mux->frequencyKHz > frequencyKHz ? mux->frequencyKHz - frequencyKHz : frequencyKHz - mux->frequencyKHz;
        // Any terrestrial or cable multiplex whose channel covers the frequency counts, whatever
        // its system: one of 8 MHz at 474000 answers from 470000 to 478000. On an edge shared by
        // two channels, the one listed first is returned. GridTuner reads its signal power through
        // this.
        if (distance <= halfChannelKHz(*mux)) return mux;
    }
    return nullptr;
}
