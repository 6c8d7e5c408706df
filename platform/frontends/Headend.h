// Headend: the multiplexes of the simulated broadcast, read from a headend file (a text file, one
// multiplex per line; the format is described in the README). Each multiplex names a transport
// stream file, which is analysed when the headend is read.
#ifndef PLATFORM_FRONTENDS_HEADEND_H
#define PLATFORM_FRONTENDS_HEADEND_H

#include "platform/frontends/TransportStreamFile.h"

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
    // cell id, pilot pattern (T2, 0 = PP1). C: constellation 0 16-QAM to 4 256-QAM.
    unsigned constellation = 0;
    unsigned codeRate = 0;
    unsigned guardInterval = 0;
    unsigned fftMode = 0;
    unsigned hierarchy = 0;
    unsigned cellId = 0;
    unsigned pilotPattern = 0;
    uint64_t fixedBitsPerSecond = 0;  // nonzero: paced at this rate instead of by PCR
    std::shared_ptr<TransportStreamFile> stream;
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
};

#endif
