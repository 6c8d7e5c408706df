#include "platform/frontends/SatelliteDish.h"

#include <cstdio>

SatelliteDish::SatelliteDish() {
    for (unsigned n = 0; n < FEEDS; ++n) m_feeds[n].reset(new SatelliteFeed(*this, n));
}

SatelliteFeed& SatelliteDish::feed(unsigned number) { return *m_feeds[number < FEEDS ? number : 0]; }

void SatelliteDish::log(unsigned feed, const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.push_back(LogEntry{feed, text});
}

std::vector<SatelliteDish::LogEntry> SatelliteDish::takeLog() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<LogEntry> taken;
    taken.swap(m_log);
    return taken;
}

std::vector<std::string> SatelliteDish::takeLog(unsigned feed) {
    std::vector<std::string> texts;
    for (const LogEntry& entry : takeLog()) {
        if (entry.feed == feed) texts.push_back(entry.text);
    }
    return texts;
}

void SatelliteDish::hardwareReset() {
    for (auto& feed : m_feeds) feed->hardwareReset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
}

std::string SatelliteDish::hex(const uint8_t* bytes, size_t count) {
    std::string text;
    char digits[4];
    for (size_t i = 0; i < count; ++i) {
        snprintf(digits, sizeof digits, i == 0 ? "%02X" : " %02X", bytes[i]);
        text += digits;
    }
    return text;
}
