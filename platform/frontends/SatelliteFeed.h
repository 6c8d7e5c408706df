// SatelliteFeed: the cable from one satellite input of the board to the dish of the headend. The
// LNB supply controller of the input puts the supply voltage, the 22 kHz tone, DiSEqC messages and
// tone bursts on it; at the dish a switch takes the cable to one of its inputs (a committed-switch
// command "E0 10 38 Fx" selects port ((x >> 2) & 3) + 1, tone burst A or B selects that input; the
// switch starts on port 1), and the LNB there puts out the transponders of the input's orbital
// position:
//   - nothing while the supply is off;
//   - 13 V selects vertical or right-hand polarisation, 18 V horizontal or left-hand;
//   - with a band switch, the tone off receives the transponders below it through the low
//     oscillator, the tone on those from it up through the high oscillator; with one oscillator the
//     tone selects nothing;
//   - a transponder comes out at IF = |frequency - oscillator| and only when that is within
//     950 to 2150 MHz.
// A single-cable dish (Dish::singleCable) takes the supply voltage as power only: the last
// committed-switch command chooses the polarisation (bit 1 of its data byte: horizontal or left)
// and the band (bit 0: high), vertical and low until one comes; each command retunes its output,
// so that a demodulator sees its SNR estimate move (commandsReceived() counts them). Everything
// that reaches the cable goes to the dish's log (SatelliteDish).
#ifndef PLATFORM_FRONTENDS_SATELLITEFEED_H
#define PLATFORM_FRONTENDS_SATELLITEFEED_H

#include "platform/frontends/Headend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class SatelliteDish;

class SatelliteFeed {
public:
    enum : uint32_t { LOWEST_IF_KHZ = 950000, HIGHEST_IF_KHZ = 2150000 };

    // A transponder as a tuner on the feed sees it: the multiplex and the IF it comes out on.
    struct Carrier {
        std::shared_ptr<const Multiplex> mux;
        uint32_t ifKHz;
    };

    SatelliteFeed(SatelliteDish& dish, unsigned number);

    // The supply the controller puts on the cable: 0 (off), 13 or 18 V, and the continuous tone.
    void setSupply(unsigned volts, bool tone);
    // A DiSEqC message and a tone burst (B when burstB, else A) on the cable.
    void receiveMessage(const uint8_t* bytes, size_t count);
    void receiveToneBurst(bool burstB);

    // The transponders a tuner on the feed sees now.
    std::vector<Carrier> carriers() const;
    // The carrier nearest ifKHz within rangeKHz of it; false when there is none.
    bool carrierNear(uint32_t ifKHz, uint32_t rangeKHz, Carrier* found) const;
    // True while the feed still shows mux at ifKHz (the supply, tone and switch unchanged).
    bool shows(const Carrier& carrier) const;

    unsigned volts() const;
    bool tone() const;
    Dish::Input switchInput() const;
    // DiSEqC messages received since power-on.
    unsigned commandsReceived() const;
    // How far each command moves the SNR a demodulator measures (hundredths of a dB): the dish's
    // step when it is a single-cable one, else 0.
    unsigned singleCableSnrStep() const;

    // Power-on state: no supply, the switch on port 1, no commands received.
    void hardwareReset();

private:
    SatelliteDish& m_dish;
    const unsigned m_number;

    mutable std::mutex m_mutex;  // guards every field below
    unsigned m_volts;
    bool m_tone;
    Dish::Input m_input;
    uint8_t m_committedBits;  // bits 1-0 of the last committed-switch command's data byte
    unsigned m_commands;
};

#endif
