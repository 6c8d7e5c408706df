#include "platform/frontends/LnbSupply.h"

#include "platform/frontends/SatelliteDish.h"

LnbSupply::LnbSupply(SatelliteDish& dish, unsigned feed) : m_dish(dish), m_feed(feed), m_control(0), m_overload(false) {}

bool LnbSupply::i2cWrite(const uint8_t* bytes, size_t count) {
    if (count != 1) return false;
    const uint8_t control = bytes[0];
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_control = control;
    }
    m_dish.log(m_feed, "lnb " + SatelliteDish::hex(&control, 1));
    const bool on = (control & SUPPLY_ON) != 0;
    m_dish.feed(m_feed).setSupply(on ? ((control & VOLTS_18) ? 18 : 13) : 0, on && (control & TONE_MASK) == TONE_CONTINUOUS);
    return true;
}

bool LnbSupply::i2cRead(uint8_t* bytes, size_t count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < count; ++i) bytes[i] = m_overload ? STATUS_OVERLOAD : 0;
    return true;
}

bool LnbSupply::passesDiseqc() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return (m_control & SUPPLY_ON) != 0 && (m_control & TONE_MASK) == TONE_GATED;
}

void LnbSupply::sendMessage(const uint8_t* bytes, size_t count) {
    if (passesDiseqc()) {
        m_dish.feed(m_feed).receiveMessage(bytes, count);
    } else {
        m_dish.log(m_feed, "diseqc " + SatelliteDish::hex(bytes, count) + " blocked");
    }
}

void LnbSupply::sendToneBurst(bool burstB) {
    if (passesDiseqc()) {
        m_dish.feed(m_feed).receiveToneBurst(burstB);
    } else {
        m_dish.log(m_feed, burstB ? "burst B blocked" : "burst A blocked");
    }
}

uint8_t LnbSupply::controlByte() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_control;
}

void LnbSupply::setOverload(bool overload) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_overload = overload;
}

void LnbSupply::hardwareReset() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_control = 0;
        m_overload = false;
    }
    m_dish.feed(m_feed).setSupply(0, false);
}
