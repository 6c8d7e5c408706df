// Headend: the multiplexes of the simulated broadcast, read from a headend file (a text file, one
// multiplex per line; the format is described in docs/simulated-platform.md). Each multiplex names a transport
// stream file, which is analysed when the headend is read.
#ifndef PLATFORM_FRONTENDS_HEADEND_H
#define PLATFORM_FRONTENDS_HEADEND_H

#include "platform/frontends/ClockedTables.h"
#include "platform/frontends/TransportStreamFile.h"

#include <climits>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

enum class DeliverySystem { T, T2, C, S, S2 };

// The name of a delivery system as the headend file writes it ("T", "T2", "C", "S", "S2").
const char* deliverySystemName(DeliverySystem system);

// One multiplex on air. The modulation fields hold the demodulator's own codes (see Headend.cpp
// for the words of the file and the codes they give).
struct Multiplex {
    unsigned line = 0;  // line of the headend file
    DeliverySystem system = DeliverySystem::T;
    uint32_t frequencyKHz = 0;
    unsigned bandwidthMHz = 0;      // T, T2
    unsigned symbolRateKsps = 0;    // C, S, S2
    char polarisation = 0;          // S, S2: 'H', 'V', 'L' or 'R'
    int orbitalPositionTenths = 0;  // S, S2: tenths of a degree, east positive
    std::vector<uint8_t> plpIds;    // T2: the data PLPs on air, in the order they are signalled
    unsigned strength = 80;         // percent
    unsigned quality = 90;          // percent
    int ifAgc = -1;                 // the demodulator's raw IF AGC and RF input levels when given;
    int rfLevel = -1;               // otherwise they follow from strength
    // Modulation (T and T2): constellation, code rate, guard interval, FFT mode, hierarchy,
    // cell id, pilot pattern (T2, 0 = PP1). C: constellation 0 16-QAM to 4 256-QAM. S and S2:
    // constellation 0 QPSK, 1 8PSK; code rate n = 1 to 12 for 1/4, 1/3, 2/5, 1/2, 3/5, 2/3, 3/4,
    // 4/5, 5/6, 7/8, 8/9, 9/10.
    unsigned constellation = 0;
    unsigned codeRate = 0;
    unsigned guardInterval = 0;
    unsigned fftMode = 0;
    unsigned hierarchy = 0;
    unsigned cellId = 0;
    unsigned pilotPattern = 0;
    uint64_t fixedBitsPerSecond = 0;  // nonzero: paced at this rate instead of by PCR
    std::shared_ptr<TransportStreamFile> stream;
    // "clock=": the stream's time and now/next tables follow the broadcast clock, which starts
    // at clockUtc (seconds since 1970); null tables when the line has no clock.
    int64_t clockUtc = 0;
    std::shared_ptr<const ClockedTables> clockedTables;
};

// The dish in front of the satellite inputs (the headend line "dish"): the orbital position each
// input of its switch receives (committed ports 1 to 4, tone bursts A and B) and its LNB.
struct Dish {
    enum Input { PORT_1, PORT_2, PORT_3, PORT_4, BURST_A, BURST_B, INPUTS };
    static constexpr int NO_POSITION = INT_MIN;

    int positionTenths[INPUTS];        // NO_POSITION: the input receives nothing
    uint32_t lowOscillatorKHz = 9750000;
    uint32_t highOscillatorKHz = 10600000;
    uint32_t bandSwitchKHz = 11700000;  // 0: one oscillator (the low one) and no band switch
    bool singleCable = false;           // polarisation and band chosen by command (see SatelliteFeed)
    unsigned singleCableSnrStep = 300;  // hundredths of a dB each command moves a single-cable SNR

    Dish() {
        for (int& position : positionTenths) position = NO_POSITION;
    }
};

class Headend {
public:
    Headend();

    // Reads a headend file; transport-stream paths are relative to the file's folder. False on
    // the first fault, with error naming the file, the line and what is wrong with it.
    bool load(const std::string& path, std::string* error);
    // The same from text; folder is where relative stream paths start, name what errors call it.
    bool parse(std::istream& text, const std::string& folder, const std::string& name, std::string* error);

    const std::vector<std::shared_ptr<const Multiplex>>& multiplexes() const { return m_multiplexes; }
    // The lock delay the file asks for ("lock-delay-ms"), or -1 when it does not say.
    int lockDelayMs() const { return m_lockDelayMs; }
    // The dish. Without a switch in the file every input receives the position of the first
    // satellite multiplex.
    const Dish& dish() const { return m_dish; }
    // Whether multiplexes carry "clock=", and the time it gives (all give the same).
    bool hasClock() const { return m_hasClock; }
    int64_t clockUtc() const { return m_clockUtc; }

    // A UTC time as "clock=" writes it, 2026-12-14T06:00:00Z, in seconds since 1970 (the years
    // 1970 to 2037, which the broadcast's 16-bit dates reach); false when malformed.
    static bool parseUtc(const std::string& text, int64_t& utc);

    // The multiplex of system whose frequency is within the capture range of frequencyKHz.
    std::shared_ptr<const Multiplex> findNear(DeliverySystem system, uint32_t frequencyKHz) const;
    // The multiplex a demodulator of system, tuned to frequencyKHz with bandwidthMHz, locks on:
    // same system, same bandwidth and the frequency within the capture range. Null when none.
    std::shared_ptr<const Multiplex> findTerrestrial(DeliverySystem system, uint32_t frequencyKHz,
                                                     unsigned bandwidthMHz) const;
    // The multiplex whose signal a tuner at frequencyKHz sees at all (any system, the channel
    // covering the frequency), or null.
    std::shared_ptr<const Multiplex> findSignal(uint32_t frequencyKHz) const;

    // How far a demodulator may be tuned from a terrestrial or cable multiplex and still lock.
    static const uint32_t TERRESTRIAL_CAPTURE_KHZ = 150;

private:
    std::vector<std::shared_ptr<const Multiplex>> m_multiplexes;
    int m_lockDelayMs;
    Dish m_dish;
    bool m_hasClock;
    int64_t m_clockUtc;
};

#endif
