#include "platform/chip/FrontPanelDevice.h"

#include "utilities/os/zidad_debug.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Segment patterns and the characters they show, for reading the panel back.
struct Glyph {
    uint8_t code;
    char character;
};

constexpr Glyph kGlyphs[] = {
    {0xFF, ' '}, {0xF7, '-'}, {0x88, '0'}, {0xEB, '1'}, {0x92, '2'}, {0xC2, '3'}, {0xE1, '4'}, {0xC4, '5'},
    {0x84, '6'}, {0xE8, '7'}, {0x80, '8'}, {0xC0, '9'}, {0xA0, 'A'}, {0x85, 'b'}, {0x9C, 'C'}, {0x83, 'd'},
    {0x94, 'E'}, {0xB4, 'F'}, {0xA1, 'H'}, {0x8B, 'J'}, {0x9D, 'L'}, {0xA6, 'M'}, {0xA8, 'N'}, {0xB0, 'P'},
    {0xD0, 'q'}, {0xB7, 'r'}, {0x95, 't'}, {0x89, 'U'}, {0xD1, 'W'}, {0xC1, 'Y'}, {0xB3, 'Z'}, {0x82, 'a'},
    {0x97, 'c'}, {0xA5, 'h'}, {0xEF, 'i'}, {0xCE, 'j'}, {0x9F, 'l'}, {0xA7, 'n'}, {0x87, 'o'}, {0x8F, 'u'},
};

const char* const kLedNames[] = {"off", "on", "blinking"};

// "fp_key down|up|standby": presses a key of the simulated front panel.
void fpKeyCommand(void* argument) {
    const char* text = static_cast<const char*>(argument);
    if (text == nullptr) return;
    while (*text == ' ') ++text;
    if (strncmp(text, "down", 4) == 0) {
        FrontPanelDevice::instance().pressKey(FrontPanelDevice::KEY_DOWN);
    } else if (strncmp(text, "up", 2) == 0) {
        FrontPanelDevice::instance().pressKey(FrontPanelDevice::KEY_UP);
    } else if (strncmp(text, "standby", 7) == 0) {
        FrontPanelDevice::instance().pressKey(FrontPanelDevice::KEY_STANDBY);
    } else {
        ZIDAD_DebugOut("usage: fp_key down|up|standby\n", 0);
    }
}

// "fp_show": what the simulated front panel shows.
void fpShowCommand(void*) {
    FrontPanelDevice& panel = FrontPanelDevice::instance();
    char line[96];
    int led = panel.led();
    snprintf(line, sizeof line, "front panel: [%s] LED %s\n", panel.shownText().c_str(),
             led >= 0 && led <= 2 ? kLedNames[led] : "?");
    ZIDAD_DebugOut(line, 0);
}

}  // namespace

FrontPanelDevice& FrontPanelDevice::instance() {
    // Never destroyed: its key thread may still run while the process ends.
    static FrontPanelDevice* device = new FrontPanelDevice();
    return *device;
}

FrontPanelDevice::FrontPanelDevice() : m_handling(false), m_threadStarted(false) {
    m_present = true;
    m_opens = 0;
    reset();
}

char FrontPanelDevice::characterOf(uint8_t code) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.code == code) return glyph.character;
    }
    return '?';
}

int FrontPanelDevice::open() {
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_present) return -1;
        ++m_opens;
        static bool registered = false;
        first = !registered;
        registered = true;
    }
    if (first) {
        ZIDAD_RegisterCommand("fp_key", "Press a key of the simulated front panel: down, up or standby", fpKeyCommand,
                              ZIDAD_DEBUG_PARAM_STRING);
        ZIDAD_RegisterCommand("fp_show", "Show what the simulated front panel displays", fpShowCommand,
                              ZIDAD_DEBUG_PARAM_NONE);
    }
    return DESCRIPTOR;
}

int FrontPanelDevice::close(int descriptor) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (descriptor != DESCRIPTOR || m_opens == 0) return -1;
    --m_opens;
    return 0;
}

long FrontPanelDevice::write(int descriptor, const uint8_t* data, size_t length) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (descriptor != DESCRIPTOR || m_opens == 0 || data == nullptr || length == 0 || length > 5) return -1;
    m_writes.emplace_back(data, data + length);
    memcpy(m_shown, data, length);
    return static_cast<long>(length);
}

int FrontPanelDevice::control(int descriptor, unsigned request, const void* argument) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (descriptor != DESCRIPTOR || m_opens == 0) return -1;
    if (request < KEYS) {
        if (argument == nullptr) return -1;
        m_registrations[request] = *static_cast<const Registration*>(argument);
        m_registered[request] = true;
    } else if (request >= REQUEST_LED_OFF && request <= REQUEST_LED_BLINK) {
        m_led = static_cast<int>(request - REQUEST_LED_OFF);
    } else {
        return -1;
    }
    m_requests.push_back(request);
    return 0;
}

void FrontPanelDevice::installSignalHandler(int signal, SignalHandler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
        if (it->first == signal) {
            m_handlers.erase(it);
            break;
        }
    }
    if (handler != nullptr) m_handlers.emplace_back(signal, handler);
}

void FrontPanelDevice::pressKey(Key key) {
    if (key < KEY_DOWN || key >= KEYS) return;
    ensureThread();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pressed.push_back(key);
    }
    m_wake.notify_all();
}

void FrontPanelDevice::waitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_pressed.empty() && !m_handling; });
}

bool FrontPanelDevice::isPresent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_present;
}

bool FrontPanelDevice::isOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_opens > 0;
}

std::vector<std::vector<uint8_t>> FrontPanelDevice::writes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

std::string FrontPanelDevice::shownText() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += characterOf(m_shown[i]);
        if (i == 1 && m_shown[4] == 0x10) text += ':';
    }
    return text;
}

int FrontPanelDevice::led() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_led;
}

std::vector<unsigned> FrontPanelDevice::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void FrontPanelDevice::setPresent(bool present) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_present = present;
}

void FrontPanelDevice::reset() {
    waitIdle();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_present = true;
    m_opens = 0;
    m_writes.clear();
    memset(m_shown, 0xFF, sizeof m_shown);
    m_led = LED_OFF;
    m_requests.clear();
    memset(m_registrations, 0, sizeof m_registrations);
    memset(m_registered, 0, sizeof m_registered);
    m_handlers.clear();
}

void FrontPanelDevice::ensureThread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_threadStarted) return;
    m_threadStarted = m_thread.initialise(this, 0x8000, 2, "front panel keys");
}

// Each key pressed sends its registered signal: the handler of that signal runs here.
void FrontPanelDevice::threadMain() {
    for (;;) {
        SignalHandler handler = nullptr;
        int signal = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_pressed.empty(); });
            Key key = m_pressed.front();
            m_pressed.pop_front();
            m_handling = true;
            // A key reaches only a process that registered for it: this one, as on the box.
            if (m_registered[key] && m_registrations[key].process == getpid()) {
                signal = m_registrations[key].signal;
                for (const auto& entry : m_handlers) {
                    if (entry.first == signal) handler = entry.second;
                }
            }
        }
        if (handler != nullptr) handler(signal);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_handling = false;
        }
        m_idle.notify_all();
    }
}
