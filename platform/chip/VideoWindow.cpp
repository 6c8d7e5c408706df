/*
 * Keeps the state of one video window in memory: a setter replaces a whole record and a getter
 * copies it out, under one mutex. The position and content settings are checked before they are
 * stored, and an injected failure comes before that check. At most one decoder is connected, held
 * as a plain pointer that is not deleted here.
 */
#include "platform/chip/VideoWindow.h"

#include "platform/chip/ChipResult.h"

#include <cstring>

VideoWindow::VideoWindow(unsigned display, unsigned index) : m_display(display), m_index(index) { reset(); }

// Also serves the constructor. It takes the mutex itself, so it must not be called with m_mutex
// held.
void VideoWindow::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::memset(&m_settings, 0, sizeof m_settings);
    m_settings.visible = true;
    m_settings.contentMode = CONTENT_BOX;
    std::memset(&m_deinterlace, 0, sizeof m_deinterlace);
    m_scaler = ScalerSettings{0, 0};
    m_input = nullptr;
    m_failNextSettings.set(0);
}

void VideoWindow::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int VideoWindow::setSettings(const Settings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A non-zero injected code is returned even for settings that would be refused, and the stored
    // settings stay as they were.
    if (int code = m_failNextSettings.take()) return code;
    if (settings.contentMode < CONTENT_ZOOM || settings.contentMode > CONTENT_FULL_NON_LINEAR ||
        settings.position.width < 0 || settings.position.height < 0) {
        return CHIP_ERROR_BAD_ARGUMENT;
    }
    m_settings = settings;
    return CHIP_OK;
}

void VideoWindow::getDeinterlaceSettings(DeinterlaceSettings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_deinterlace;
}

int VideoWindow::setDeinterlaceSettings(const DeinterlaceSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deinterlace = settings;
    return CHIP_OK;
}

void VideoWindow::getScalerSettings(ScalerSettings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_scaler;
}

int VideoWindow::setScalerSettings(const ScalerSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scaler = settings;
    return CHIP_OK;
}

int VideoWindow::addInput(VideoDecoder* decoder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (decoder == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
    // Adding the connected decoder again succeeds and changes nothing; a different one is refused
    // until removeAllInputs() has run.
    if (m_input != nullptr) return m_input == decoder ? CHIP_OK : CHIP_ERROR_BUSY;
    m_input = decoder;
    return CHIP_OK;
}

int VideoWindow::removeAllInputs() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_input = nullptr;
    return CHIP_OK;
}

VideoDecoder* VideoWindow::input() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_input;
}

void VideoWindow::failNextSettings(int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNextSettings.set(code);
}
