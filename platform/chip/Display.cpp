#include "platform/chip/Display.h"

#include "platform/chip/ChipResult.h"

bool Display::formatSize(unsigned format, unsigned* width, unsigned* height) {
    unsigned w = 0, h = 0;
    switch (format) {
    case 1: case 2: case 4: case 19: w = 720; h = 480; break;
    case 5: case 7: case 9: case 16: case 21: w = 720; h = 576; break;
    case 26: case 27: w = 1920; h = 1080; break;
    case 30: case 31: case 35: w = 1280; h = 720; break;
    default: return false;
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return true;
}

Display::Display(unsigned index, unsigned defaultFormat)
    : m_index(index), m_defaultFormat(defaultFormat), m_window(new VideoWindow(index, 0)) {
    reset();
}

void Display::reset() {
    m_window->reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.format = m_defaultFormat;
    m_settings.aspectRatio = ASPECT_16X9;
    m_vbi.wssEnabled = false;
    m_wss = -1;
    m_failNextSettings.set(0);
}

void Display::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int Display::setSettings(const Settings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (int code = m_failNextSettings.take()) return code;
    if (!formatSize(settings.format, nullptr, nullptr)) return CHIP_ERROR_BAD_ARGUMENT;
    m_settings = settings;
    return CHIP_OK;
}

void Display::getVbiSettings(VbiSettings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_vbi;
}

int Display::setVbiSettings(const VbiSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vbi = settings;
    return CHIP_OK;
}

int Display::setWss(unsigned code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_vbi.wssEnabled) return CHIP_ERROR_NOT_STARTED;
    if (code > 0x3FFF) return CHIP_ERROR_BAD_ARGUMENT;
    m_wss = static_cast<int>(code);
    return CHIP_OK;
}

int Display::lastWss() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_wss;
}

void Display::failNextSettings(int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNextSettings.set(code);
}
