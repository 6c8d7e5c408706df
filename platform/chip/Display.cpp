#include "platform/chip/Display.h"

#include "platform/chip/ChipResult.h"

#include <algorithm>

bool Display::formatSize(unsigned format, unsigned* width, unsigned* height) {
    unsigned w = 0, h = 0;
    switch (format) {
    case 1: case 2: case 4: case 19: w = 720; h = 480; break;
    case 5: case 7: case 9: case 13: case 16: case 21: case 25: w = 720; h = 576; break;
    case 26: case 27: case 32: w = 1920; h = 1080; break;
    case 30: case 31: case 35: w = 1280; h = 720; break;
    default: return false;
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return true;
}

Display::Display(unsigned index, unsigned defaultFormat)
    : m_index(index),
      m_defaultFormat(defaultFormat),
      m_window(new VideoWindow(index, 0)),
      m_pipWindow(new VideoWindow(index, 1)),
      m_listening(false) {
    reset();
}

void Display::reset() {
    m_window->reset();
    if (m_pipWindow != nullptr) {
        // The picture-in-picture window is hidden and stacked over the main one until it is shown.
        m_pipWindow->reset();
        VideoWindow::Settings settings;
        m_pipWindow->getSettings(&settings);
        settings.visible = false;
        settings.zorder = 1;
        m_pipWindow->setSettings(settings);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.format = m_defaultFormat;
    m_settings.aspectRatio = ASPECT_16X9;
    m_settings.backgroundColour = 0;
    m_vbi.wssEnabled = false;
    m_vbi.macrovisionEnabled = false;
    m_wss = -1;
    m_failNextSettings.set(0);
    m_failNextGraphics.set(0);
    m_failNextMacrovision.set(0);
    unsigned width = 0, height = 0;
    formatSize(m_defaultFormat, &width, &height);
    m_graphics = GraphicsSettings();
    m_graphics.enabled = false;
    m_graphics.alpha = 0xFF;
    m_graphics.position = VideoRect{0, 0, static_cast<int>(width), static_cast<int>(height)};
    m_graphics.clip = m_graphics.position;
    m_graphics.horizontalFilter = 1;
    m_graphics.verticalFilter = 1;
    m_graphics.frameBufferCallback = ChipCallback{nullptr, nullptr, 0};
    m_shown = nullptr;
    m_pending = nullptr;
    m_hasPending = false;
    m_handedOver = 0;
    m_graphicsDisables = 0;
    m_outputs.clear();
    m_macrovision = 0;
}

void Display::getGraphicsSettings(GraphicsSettings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_graphics;
}

int Display::setGraphicsSettings(const GraphicsSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (int code = m_failNextGraphics.take()) return code;
    auto bad = [](const VideoRect& r) { return r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0; };
    if (bad(settings.position) || bad(settings.clip)) return CHIP_ERROR_BAD_ARGUMENT;
    if (settings.horizontalFilter < 1 || settings.horizontalFilter > 2 || settings.verticalFilter < 1 ||
        settings.verticalFilter > 2)
        return CHIP_ERROR_BAD_ARGUMENT;
    if (m_graphics.enabled && !settings.enabled) ++m_graphicsDisables;
    m_graphics = settings;
    return CHIP_OK;
}

int Display::setGraphicsFramebuffer(Surface* surface) {
    bool listen = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = surface;
        m_hasPending = true;
        ++m_handedOver;
        listen = !m_listening;
        m_listening = true;
    }
    // The vertical sync: the display refresh of the chip's clock. Displays live as long as the
    // process, so the listener is never removed.
    if (listen) ChipClock::instance().addListener(this);
    ChipClock::instance().wake();
    return CHIP_OK;
}

// Shows the frame buffer handed over; the display wants no round until the next one is.
uint64_t Display::refresh(uint64_t) {
    ChipCallback callback{nullptr, nullptr, 0};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_hasPending) return ChipClock::NO_ROUND;
        m_shown = m_pending;
        m_pending = nullptr;
        m_hasPending = false;
        callback = m_graphics.frameBufferCallback;
    }
    if (callback.function != nullptr) callback.function(callback.context, callback.param);
    return ChipClock::NO_ROUND;
}

Surface* Display::shownFramebuffer() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

Surface* Display::pendingFramebuffer() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hasPending ? m_pending : nullptr;
}

unsigned Display::graphicsDisables() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_graphicsDisables;
}

unsigned Display::framebuffersHandedOver() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handedOver;
}

int Display::addOutput(VideoOutput* output) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (output == nullptr || std::find(m_outputs.begin(), m_outputs.end(), output) != m_outputs.end())
        return CHIP_ERROR_BAD_ARGUMENT;
    m_outputs.push_back(output);
    return CHIP_OK;
}

int Display::removeOutput(VideoOutput* output) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find(m_outputs.begin(), m_outputs.end(), output);
    if (it == m_outputs.end()) return CHIP_ERROR_BAD_ARGUMENT;
    m_outputs.erase(it);
    return CHIP_OK;
}

int Display::removeAllOutputs() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outputs.clear();
    return CHIP_OK;
}

bool Display::hasOutput(const VideoOutput* output) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::find(m_outputs.begin(), m_outputs.end(), output) != m_outputs.end();
}

int Display::setMacrovision(int type) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (int code = m_failNextMacrovision.take()) return code;
    if (type < 0 || type > 4) return CHIP_ERROR_BAD_ARGUMENT;
    m_macrovision = type;
    return CHIP_OK;
}

int Display::macrovisionType() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_macrovision;
}

void Display::failNextGraphicsSettings(int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNextGraphics.set(code);
}

void Display::failNextMacrovision(int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNextMacrovision.set(code);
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
