#include "platform/chip/Gpio.h"

#include "platform/chip/ChipResult.h"

void Gpio::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_bank->m_mutex);
    *settings = m_bank->m_lines[std::make_pair(m_kind, m_pin)].settings;
}

int Gpio::setSettings(const Settings& settings) {
    std::lock_guard<std::mutex> lock(m_bank->m_mutex);
    GpioBank::Line& line = m_bank->m_lines[std::make_pair(m_kind, m_pin)];
    if (!line.open) return CHIP_ERROR_NOT_STARTED;
    if (settings.mode != MODE_INPUT && settings.mode != MODE_OUTPUT) return CHIP_ERROR_BAD_ARGUMENT;
    line.settings = settings;
    line.settings.level = settings.level != 0 ? 1 : 0;
    if (settings.mode == MODE_OUTPUT) {
        line.driven = true;
        line.history.push_back(line.settings.level);
    }
    return CHIP_OK;
}

Gpio* GpioBank::open(unsigned kind, unsigned pin) {
    if (kind >= KINDS || pin >= PINS) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto key = std::make_pair(kind, pin);
    Line& line = m_lines[key];
    if (line.open) return nullptr;
    line.open = true;
    Gpio*& object = m_objects[key];
    if (object == nullptr) object = new Gpio(this, kind, pin);
    return object;
}

void GpioBank::close(Gpio* gpio) {
    if (gpio == nullptr) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines[std::make_pair(gpio->kind(), gpio->pin())].open = false;
}

bool GpioBank::isOpen(unsigned kind, unsigned pin) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_lines.find(std::make_pair(kind, pin));
    return it != m_lines.end() && it->second.open;
}

int GpioBank::level(unsigned kind, unsigned pin) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_lines.find(std::make_pair(kind, pin));
    if (it == m_lines.end() || !it->second.driven) return -1;
    return it->second.settings.level;
}

std::vector<int> GpioBank::history(unsigned kind, unsigned pin) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_lines.find(std::make_pair(kind, pin));
    return it != m_lines.end() ? it->second.history : std::vector<int>();
}

void GpioBank::clearHistory() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_lines) entry.second.history.clear();
}

void GpioBank::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}
