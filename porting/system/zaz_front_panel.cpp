#include "porting/system/zaz_front_panel.h"

#include "platform/chip/FrontPanelDevice.h"
#include "porting/system/zaz_production_protocol.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

enum { BUFFER_SIZE = 128, COLON = 4, COLON_ON = 0x10, BLANK = 0xFF };

struct CharacterCode {
    const char* characters;
    uint8_t code;
};

// The character map: each character of a row shows the row's segment code.
constexpr CharacterCode kCharacterMap[] = {
    {" ", 0xFF},     {"-", 0xF7},   {"0O", 0x88},  {"1I", 0xEB}, {"2", 0x92},   {"3", 0xC2},   {"4", 0xE1},
    {"5Ss", 0xC4},   {"6", 0x84},   {"7", 0xE8},   {"8", 0x80},  {"9Gg", 0xC0}, {"A", 0xA0},   {"Bb", 0x85},
    {"C", 0x9C},     {"Dd", 0x83},  {"Ee", 0x94},  {"Ff", 0xB4}, {"HKXkx", 0xA1}, {"J", 0x8B}, {"L", 0x9D},
    {"Mm", 0xA6},    {"N", 0xA8},   {"Pp", 0xB0},  {"Qq", 0xD0}, {"Rr", 0xB7},  {"Tt", 0x95},  {"UV", 0x89},
    {"Ww", 0xD1},    {"Yy", 0xC1},  {"Zz", 0xB3},  {"a", 0x82},  {"c", 0x97},   {"h", 0xA5},   {"i", 0xEF},
    {"j", 0xCE},     {"l", 0x9F},   {"n", 0xA7},   {"o", 0x87},  {"uv", 0x8F},
};

// The symbol table: the digits 0 to 9, then letters, blanks and single segments.
constexpr uint8_t kSymbols[ZAZ_FP_SYMBOL_COUNT] = {
    0x88, 0xEB, 0x92, 0xC2, 0xE1, 0xC4, 0x84, 0xE8, 0x80, 0xC0, 0xF7, 0xEF, 0xA7, 0x95, 0xB0, 0xA0, 0x8F, 0xFF, 0x01,
    0x80, 0x9C, 0xA7, 0x9D, 0x85, 0xC1, 0x83, 0x94, 0xB4, 0xB7, 0xBF, 0xFD, 0xFE, 0xFB, 0xEF, 0xDF, 0x89, 0x61, 0xFA,
};

// The fixed patterns of kinds 2 to 4 and 7 to 16 (kinds 5, 6 and 11 are computed).
struct Pattern {
    int kind;
    uint8_t digits[4];
};

constexpr Pattern kPatterns[] = {
    {ZAZ_FP_INIT, {0xEF, 0xA7, 0xEF, 0x95}},  {ZAZ_FP_AV, {0xFF, 0xA0, 0x8F, 0xFF}},
    {ZAZ_FP_BLANK, {0xFF, 0xFF, 0xFF, 0xFF}}, {ZAZ_FP_SCAN, {0xC4, 0x9C, 0xA0, 0xA7}},
    {ZAZ_FP_LIB, {0x9D, 0xEB, 0x85, 0xFF}},   {ZAZ_FP_DASHES, {0xF7, 0xF7, 0xF7, 0xF7}},
    {ZAZ_FP_PLAY, {0xB0, 0x9D, 0xA0, 0xC1}},  {ZAZ_FP_CRC, {0xFF, 0x9C, 0xB7, 0x9C}},
    {ZAZ_FP_ERR, {0xFF, 0x94, 0xB7, 0xB7}},   {ZAZ_FP_YES, {0xFF, 0xC1, 0x94, 0xC4}},
    {ZAZ_FP_DONE, {0x83, 0x88, 0xA7, 0x94}},  {ZAZ_FP_INST, {0xEF, 0xA7, 0xC4, 0x95}},
};

// The keys: the control request that registers each, its signal, its key and its test reply.
struct PanelKey {
    unsigned request;
    int signal;
    ZAZ_keypressId key;
    const char* reply;
};

constexpr PanelKey kKeys[] = {
    {1, 101, ZAZ_KEY_FRONT_UP, "*up"},
    {0, 100, ZAZ_KEY_FRONT_DOWN, "*down"},
    {2, 102, ZAZ_KEY_POWER, "*stby"},
};

// The panel's state and the buffer a display request is made up in: the UI's thread, the control
// task and the console (a hardware reset) show things on the panel at the same time. Recursive:
// closing the panel shows it blank, and the text requests fill the buffer through the public
// character conversion.
std::recursive_mutex g_panelLock;
int g_descriptor = -1;
bool g_open = false;
uint8_t g_buffer[BUFFER_SIZE];
std::atomic<int> g_type(ZAZ_FP_DEFAULT_TYPE);

// Until the middleware's call-back is passed here, panel keys go the way of the console's keys.
void forwardKey(ZAZ_keypressId key, void*) { ZAZ_CallKeyPressFunction(key); }

// The panel's call-back pair and the previous one; the keys are handled on the device's thread.
std::mutex g_callbackLock;
ZAZ_KeypressCallback g_callback = {forwardKey, nullptr};
ZAZ_KeypressCallback g_previous = {nullptr, nullptr};

void keySignalHandler(int signal) {
    for (const PanelKey& key : kKeys) {
        if (key.signal != signal) continue;
        if (is_test_menu_open.load() != 0) sendReplyMessage(key.reply);
        ZAZ_KeypressCallback callback;
        {
            std::lock_guard<std::mutex> lock(g_callbackLock);
            callback = g_callback;
        }
        if (callback.function != nullptr) callback.function(key.key, callback.data);
    }
}

// Writes the first count bytes of the buffer: true when all were written.
bool writeBuffer(size_t count) {
    return FrontPanelDevice::instance().write(g_descriptor, g_buffer, count) == static_cast<long>(count);
}

// Four digit codes with the colon byte.
bool writeDigits(const uint8_t* digits, uint8_t colon) {
    memcpy(g_buffer, digits, 4);
    g_buffer[COLON] = colon;
    return writeBuffer(5);
}

bool showFourDigits(const void* data, uint8_t colon) {
    if (data == nullptr) return false;
    unsigned value = static_cast<unsigned>(*static_cast<const int*>(data)) % 10000u;
    uint8_t digits[4] = {kSymbols[value / 1000], kSymbols[value / 100 % 10], kSymbols[value / 10 % 10],
                         kSymbols[value % 10]};
    return writeDigits(digits, colon);
}

bool showNumber(const void* data) {
    if (data == nullptr) return false;
    char text[16];
    snprintf(text, sizeof text, "%04d", *static_cast<const int*>(data));
    for (int i = 0; i < 4 && text[i] != '\0'; ++i) asci_2_7segmant(text[i], &g_buffer[i]);
    return writeBuffer(4);
}

bool showText(const void* data) {
    if (data == nullptr) return false;
    const char* text = static_cast<const char*>(data);
    size_t length = strnlen(text, BUFFER_SIZE);
    for (size_t i = 0; i < length; ++i) asci_2_7segmant(text[i], &g_buffer[i]);
    return writeBuffer(length < 4 ? length : 4);
}

bool showSymbols(const void* data) {
    if (data == nullptr) return false;
    const uint8_t* indexes = static_cast<const uint8_t*>(data);
    uint8_t digits[4];
    // An index beyond the table shows a blank position.
    for (int i = 0; i < 4; ++i) digits[i] = indexes[i] < ZAZ_FP_SYMBOL_COUNT ? kSymbols[indexes[i]] : uint8_t(BLANK);
    return writeDigits(digits, BLANK);
}

}  // namespace

int asci_2_7segmant(char character, uint8_t* out) {
    std::lock_guard<std::recursive_mutex> hold(g_panelLock);
    if (character == ':') {
        g_buffer[COLON] = COLON_ON;
        return 0;
    }
    for (const CharacterCode& entry : kCharacterMap) {
        if (character != '\0' && strchr(entry.characters, character) != nullptr) {
            *out = entry.code;
            return 1;
        }
    }
    *out = BLANK;
    return 0;
}

int initialiseFrontPanel(void) {
    std::lock_guard<std::recursive_mutex> hold(g_panelLock);
    if (g_open) return 1;
    {
        std::lock_guard<std::mutex> lock(g_callbackLock);
        g_callback = ZAZ_KeypressCallback{forwardKey, nullptr};
    }
    FrontPanelDevice& device = FrontPanelDevice::instance();
    g_descriptor = device.open();
    if (g_descriptor < 0) return 0;
    for (const PanelKey& key : kKeys) {
        FrontPanelDevice::Registration registration{getpid(), key.signal};
        device.control(g_descriptor, key.request, &registration);
        device.installSignalHandler(key.signal, keySignalHandler);
    }
    memset(g_buffer, BLANK, sizeof g_buffer);
    const char init[] = "init";
    for (int i = 0; i < 4; ++i) asci_2_7segmant(init[i], &g_buffer[i]);
    writeBuffer(4);
    g_open = true;
    return 1;
}

int deinitialiseFrontPanel(void) {
    std::lock_guard<std::recursive_mutex> hold(g_panelLock);
    if (g_open) {
        ZAZ_FrontPanelData blank{ZAZ_FP_BLANK, nullptr};
        ZAZ_FrontPanelDisplay(&blank);
        g_open = false;
        FrontPanelDevice::instance().close(g_descriptor);
        g_descriptor = -1;
    }
    return 1;
}

int ZAZ_FrontPanelDisplay(const ZAZ_FrontPanelData* data) {
    std::lock_guard<std::recursive_mutex> hold(g_panelLock);
    if (!g_open || data == nullptr || data->kind < 0 || data->kind > ZAZ_FP_INST) return 0;
    bool written = false;
    switch (data->kind) {
    case ZAZ_FP_NUMBER:
        written = showNumber(data->data);
        break;
    case ZAZ_FP_TEXT:
        written = showText(data->data);
        break;
    case ZAZ_FP_DIGITS:
        written = showFourDigits(data->data, BLANK);
        break;
    case ZAZ_FP_CLOCK:
        written = showFourDigits(data->data, COLON_ON);
        break;
    case ZAZ_FP_SYMBOLS:
        written = showSymbols(data->data);
        break;
    default:
        for (const Pattern& pattern : kPatterns) {
            if (pattern.kind == data->kind) written = writeDigits(pattern.digits, BLANK);
        }
        break;
    }
    return written ? 1 : 0;
}

int ZAZ_HardwareFrontPanelDisplay(const ZAZ_FrontPanelData* data, int) { return ZAZ_FrontPanelDisplay(data); }

int ZAZ_FrontPanelLed(int led, int state) {
    std::lock_guard<std::recursive_mutex> hold(g_panelLock);
    if (!g_open) return 0;
    if (led == ZAZ_FP_LED && state >= 0 && state <= 2) {
        int argument = 0;
        FrontPanelDevice::instance().control(g_descriptor, FrontPanelDevice::REQUEST_LED_OFF + static_cast<unsigned>(state),
                                             &argument);
    }
    return 1;
}

int ZAZ_HardwareLed(int led, int state) { return ZAZ_FrontPanelLed(led, state); }

void ZAZ_FrontPanelRegisterKeypressFunction(ZAZ_KeypressFunction callback, void* data) {
    std::lock_guard<std::mutex> lock(g_callbackLock);
    g_previous = g_callback;
    g_callback = ZAZ_KeypressCallback{callback, data};
}

void ZAZ_FrontPanelRestorePreviousKeypressFunction(void) {
    std::lock_guard<std::mutex> lock(g_callbackLock);
    g_callback = g_previous;
}

void setFrontPanelType(int type) { g_type.store(type); }

int getFrontPanelType(void) { return g_type.load(); }

void zaz_front_panel_reset(void) {
    deinitialiseFrontPanel();
    g_type.store(ZAZ_FP_DEFAULT_TYPE);
    std::lock_guard<std::mutex> lock(g_callbackLock);
    g_callback = ZAZ_KeypressCallback{forwardKey, nullptr};
    g_previous = ZAZ_KeypressCallback{nullptr, nullptr};
}
