/*
 * Keeps settings and a started flag under one mutex; start succeeds only after setSettings has
 * stored enabled as true.
 */
#include "platform/chip/SyncMonitor.h"

#include "platform/chip/ChipResult.h"

#include <cstring>

// Zero bytes give a disabled monitor with null decoders and MASTER_NONE, which is 0.
void SyncMonitor::getDefaultSettings(Settings* settings) { std::memset(settings, 0, sizeof *settings); }

SyncMonitor::SyncMonitor() : m_started(false) { getDefaultSettings(&m_settings); }

void SyncMonitor::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int SyncMonitor::setSettings(const Settings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The started flag stays as it is: enabled is read only in start, so isStarted changes only
    // through start and stop.
    m_settings = settings;
    return CHIP_OK;
}

int SyncMonitor::start() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_settings.enabled) return CHIP_ERROR_NOT_STARTED;
    m_started = true;
    return CHIP_OK;
}

void SyncMonitor::stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
}

bool SyncMonitor::isStarted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}
