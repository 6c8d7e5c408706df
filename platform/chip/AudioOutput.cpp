/*
 * Holds the state of one audio output: its inputs, volume settings and channel status. Setters
 * check a whole structure before storing it, so a refused call changes nothing there, and getters
 * copy it out under the same lock.
 */
#include "platform/chip/AudioOutput.h"

#include "platform/chip/ChipResult.h"

#include <algorithm>
#include <cstring>

AudioOutput::AudioOutput(Kind kind) : m_kind(kind) { reset(); }

void AudioOutput::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputs.clear();
    std::memset(&m_settings, 0, sizeof m_settings);
    m_settings.volumeType = VOLUME_LINEAR;
    m_settings.leftVolume = 0x800000;
    m_settings.rightVolume = 0x800000;
    std::memset(&m_channelStatus, 0, sizeof m_channelStatus);
    m_failNextSettings.set(0);
}

int AudioOutput::addInput(const AudioConnector& input) {
    // Unlike AudioMixer::addInput, this accepts a mixer's connector.
    if (input.isNone()) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::find(m_inputs.begin(), m_inputs.end(), input) != m_inputs.end()) return CHIP_ERROR_BUSY;
    m_inputs.push_back(input);
    return CHIP_OK;
}

int AudioOutput::removeAllInputs() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputs.clear();
    return CHIP_OK;
}

std::vector<AudioConnector> AudioOutput::inputs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inputs;
}

void AudioOutput::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int AudioOutput::setSettings(const Settings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Comes before the check of the volume type, so an injected code is returned even for settings
    // that would be refused anyway.
    if (int code = m_failNextSettings.take()) return code;
    if (settings.volumeType != VOLUME_LINEAR && settings.volumeType != VOLUME_DECIBEL) return CHIP_ERROR_BAD_ARGUMENT;
    m_settings = settings;
    return CHIP_OK;
}

void AudioOutput::getChannelStatus(ChannelStatus* status) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *status = m_channelStatus;
}

int AudioOutput::setChannelStatus(const ChannelStatus& status) {
    // m_kind never changes after construction, so it is read without the lock. Outputs other than
    // SPDIF keep the zeroed status from reset.
    if (m_kind != SPDIF || status.categoryCode > 0xFFFF) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channelStatus = status;
    return CHIP_OK;
}

void AudioOutput::failNextSettings(int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNextSettings.set(code);
}
