/*
 * Keeps one settings block behind a mutex, so a reader copies a whole block, not a mix of two
 * writes; the video decoder is held by plain pointer and not freed here.
 */
#include "platform/chip/SyncChannel.h"

#include "platform/chip/ChipResult.h"

void SyncChannel::getDefaultSettings(Settings* settings) {
    settings->videoInput = nullptr;
    settings->audioInput[0] = AudioConnector::none();
    settings->audioInput[1] = AudioConnector::none();
    settings->precisionLipsync = false;
}

SyncChannel::SyncChannel(const Settings& settings) : m_settings(settings) {}

void SyncChannel::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int SyncChannel::setSettings(const Settings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Taken before the copy, so an injected failure leaves the earlier settings in place.
    if (int code = m_failNextSettings.take()) return code;
    m_settings = settings;
    return CHIP_OK;
}

void SyncChannel::failNextSettings(int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNextSettings.set(code);
}
