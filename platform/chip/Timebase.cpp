/*
 * Holds the clock source choice under a mutex, free running at first, and checks a new one before
 * storing it.
 */
#include "platform/chip/Timebase.h"

#include "platform/chip/ChipResult.h"

Timebase::Timebase(unsigned index) : m_index(index) { reset(); }

void Timebase::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.sourceType = SOURCE_FREE_RUN;
    m_settings.pidChannel = nullptr;
}

void Timebase::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int Timebase::setSettings(const Settings& settings) {
    if (settings.sourceType != SOURCE_FREE_RUN && settings.sourceType != SOURCE_PCR) return CHIP_ERROR_BAD_ARGUMENT;
    // Free running passes with or without a channel. Both checks read only the argument, so they
    // need no lock.
    if (settings.sourceType == SOURCE_PCR && settings.pidChannel == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = settings;
    return CHIP_OK;
}
