/*
 * Keeps the mixer's input list and its choice of master input; no samples pass through here. Every
 * method locks m_mutex, and the master is always either none or one of the inputs.
 */
#include "platform/chip/AudioMixer.h"

#include "platform/chip/ChipResult.h"

#include <algorithm>

AudioMixer::AudioMixer(unsigned index) : m_index(index) { reset(); }

void AudioMixer::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputs.clear();
    m_settings.master = AudioConnector::none();
}

int AudioMixer::addInput(const AudioConnector& input) {
    if (input.isNone() || input.source == AudioConnector::MIXER) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A duplicate is refused and leaves the list as it was.
    if (std::find(m_inputs.begin(), m_inputs.end(), input) != m_inputs.end()) return CHIP_ERROR_BUSY;
    m_inputs.push_back(input);
    return CHIP_OK;
}

int AudioMixer::removeAllInputs() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputs.clear();
    // The master must go with the inputs, or it would name one that is no longer there.
    m_settings.master = AudioConnector::none();
    return CHIP_OK;
}

std::vector<AudioConnector> AudioMixer::inputs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returned as a copy, so the caller can walk it without the lock.
    return m_inputs;
}

void AudioMixer::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int AudioMixer::setSettings(const Settings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!settings.master.isNone() && std::find(m_inputs.begin(), m_inputs.end(), settings.master) == m_inputs.end()) {
        return CHIP_ERROR_BAD_ARGUMENT;
    }
    m_settings = settings;
    return CHIP_OK;
}
