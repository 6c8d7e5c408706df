/*
 * Works out which transponders a tuner sees on one satellite cable. The supply, the tone and the
 * switch position are only stored when they arrive, under the feed's mutex. carriers() copies them
 * and filters the current headend's multiplexes afresh on each call, so a change of supply or
 * switch shows at the next query without any notification. carrierNear() and shows() are searches
 * over that list.
 */
#include "platform/frontends/SatelliteFeed.h"

#include "platform/frontends/SatelliteDish.h"
#include "platform/frontends/SimulatedBroadcast.h"

namespace {

const uint8_t kCommittedSwitch = 0x38;

uint32_t distance(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

bool isSatellite(DeliverySystem system) { return system == DeliverySystem::S || system == DeliverySystem::S2; }

// The port a committed-switch command selects (0 to 3), or -1 for any other message.
int committedPort(const uint8_t* bytes, size_t count) {
    if (count < 4) return -1;
    const bool fromMaster = bytes[0] == 0xE0 || bytes[0] == 0xE1;
    // Only the high half of the address is compared, so 0x10 to 0x1F all count as a switch.
    const bool toSwitch = (bytes[1] & 0xF0) == 0x10;
    if (!fromMaster || !toSwitch || bytes[2] != kCommittedSwitch) return -1;
    // Bits 3-2 hold the port: for E0 10 38 F4, (0xF4 >> 2) & 3 = 1, the second port.
    return (bytes[3] >> 2) & 3;
}

}  // namespace

SatelliteFeed::SatelliteFeed(SatelliteDish& dish, unsigned number)
    : m_dish(dish), m_number(number), m_volts(0), m_tone(false), m_input(Dish::PORT_1), m_committedBits(0), m_commands(0) {}

void SatelliteFeed::setSupply(unsigned volts, bool tone) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volts = volts;
    m_tone = tone;
}

// Every message is logged and counted, but only a committed-switch command moves the switch and
// replaces the stored bits. Logging comes before the lock, so the dish's log is not entered with
// this feed's mutex held.
void SatelliteFeed::receiveMessage(const uint8_t* bytes, size_t count) {
    m_dish.log(m_number, "diseqc " + SatelliteDish::hex(bytes, count));
    int port = committedPort(bytes, count);
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_commands;
    if (port >= 0) {
        m_input = Dish::Input(Dish::PORT_1 + port);
        m_committedBits = bytes[3] & 3;
    }
}

// A burst moves the switch only; the committed bits and the command count stay as they were.
void SatelliteFeed::receiveToneBurst(bool burstB) {
    m_dish.log(m_number, burstB ? "burst B" : "burst A");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_input = burstB ? Dish::BURST_B : Dish::BURST_A;
}

std::vector<SatelliteFeed::Carrier> SatelliteFeed::carriers() const {
    std::shared_ptr<const Headend> headend = SimulatedBroadcast::instance().headend();
    std::vector<Carrier> seen;
    unsigned volts;
    bool tone;
    Dish::Input input;
    uint8_t committedBits;
    {
        // One lock covers all four fields, so the list is built from a state that existed at one
        // moment.
        std::lock_guard<std::mutex> lock(m_mutex);
        volts = m_volts;
        tone = m_tone;
        input = m_input;
        committedBits = m_committedBits;
    }
    const Dish& dish = headend->dish();
    const int position = dish.positionTenths[input];
    // This must precede the single-cable case, which would otherwise turn 0 V into 13 V and show
    // carriers on an unpowered cable.
    if (volts == 0 || position == Dish::NO_POSITION) return seen;
    if (dish.singleCable) {
        tone = (committedBits & 1) != 0;
        volts = (committedBits & 2) != 0 ? 18 : 13;
    }
    const bool highBand = dish.bandSwitchKHz != 0 && tone;
    const uint32_t oscillator = highBand ? dish.highOscillatorKHz : dish.lowOscillatorKHz;
    for (const auto& mux : headend->multiplexes()) {
        if (!isSatellite(mux->system) || mux->orbitalPositionTenths != position) continue;
        const bool vertical = mux->polarisation == 'V' || mux->polarisation == 'R';
        if (vertical != (volts < 18)) continue;
        // A transponder exactly at the band switch belongs to the high band.
        if (dish.bandSwitchKHz != 0 && (mux->frequencyKHz >= dish.bandSwitchKHz) != highBand) continue;
        // The difference is taken without sign, so an oscillator above the transponder works too:
        // 5150000 and 3800000 kHz give 1350000.
        const uint32_t ifKHz = distance(mux->frequencyKHz, oscillator);
        if (ifKHz < LOWEST_IF_KHZ || ifKHz > HIGHEST_IF_KHZ) continue;
        seen.push_back(Carrier{mux, ifKHz});
    }
    return seen;
}

// Writes *found only for a carrier in range, so it is untouched when the result is false. Of two
// equally near carriers the first in the list stays, because a later one must be strictly nearer.
bool SatelliteFeed::carrierNear(uint32_t ifKHz, uint32_t rangeKHz, Carrier* found) const {
    bool any = false;
    for (const Carrier& carrier : carriers()) {
        const uint32_t offset = distance(carrier.ifKHz, ifKHz);
        if (offset > rangeKHz || (any && offset >= distance(found->ifKHz, ifKHz))) continue;
        *found = carrier;
        any = true;
    }
    return any;
}

// Compares the multiplex by pointer and also the IF, since another oscillator would move the same
// multiplex elsewhere.
bool SatelliteFeed::shows(const Carrier& carrier) const {
    for (const Carrier& now : carriers()) {
        if (now.mux == carrier.mux && now.ifKHz == carrier.ifKHz) return true;
    }
    return false;
}

unsigned SatelliteFeed::volts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_volts;
}

bool SatelliteFeed::tone() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tone;
}

Dish::Input SatelliteFeed::switchInput() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_input;
}

unsigned SatelliteFeed::commandsReceived() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

unsigned SatelliteFeed::singleCableSnrStep() const {
    const Dish& dish = SimulatedBroadcast::instance().headend()->dish();
    return dish.singleCable ? dish.singleCableSnrStep : 0;
}

void SatelliteFeed::hardwareReset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volts = 0;
    m_tone = false;
    m_input = Dish::PORT_1;
    m_committedBits = 0;
    m_commands = 0;
}
