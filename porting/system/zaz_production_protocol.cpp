#include "porting/system/zaz_production_protocol.h"

#include "porting/system/zaz_keys.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#define PRODUCTION_INFO(line, function) \
    ZIDAD_DebugPrintf("ZAZ PRODUCTION PROTOCL INFO: %d: %s() ", line, function)

std::atomic<unsigned char> is_test_menu_open(0);

namespace {

const int kDefaultPin = 7250913;

}  // namespace

void sendReplyMessage(const char* text) {
    std::string line = "#*";
    line += text != nullptr ? text : "";
    line += "\r\n";
    fputs(line.c_str(), stdout);
    fflush(stdout);
}

int ZAZ_TestMenuPin(void) {
    int pin = Profile_GetTestMenuPin();
    return pin >= 0 && pin <= 9999999 ? pin : kDefaultPin;
}

const char* zaz_test_menu_pin_text(void) {
    // The console keeps the command names it is given: each PIN's text lives for the whole run.
    static std::mutex mutex;
    static std::set<std::string> texts;
    char text[8];
    snprintf(text, sizeof text, "%07d", ZAZ_TestMenuPin());
    std::lock_guard<std::mutex> hold(mutex);
    return texts.insert(text).first->c_str();
}

void zaz_type_test_menu_pin(unsigned pauseMs) {
    char digits[8];
    snprintf(digits, sizeof digits, "%07d", ZAZ_TestMenuPin());
    for (const char* digit = digits; *digit != '\0'; ++digit) {
        ZAZ_CallKeyPressFunction(ZAZ_KEY_ZERO + (*digit - '0'));
        if (pauseMs > 0) ZIDAD_Sleep(pauseMs);
    }
}

void sendTestMenuOpenRCKeys(void*) { zaz_type_test_menu_pin(20); }

void zaz_init_production_protocol(void) {
    PRODUCTION_INFO(__LINE__, "zaz_init_production_protocol");
    ZIDAD_DebugOut("Production protocol initialization!!!\n", 0);
    static std::mutex mutex;
    static bool testMenuRegistered = false;
    static const char* pinCommand = nullptr;
    std::lock_guard<std::mutex> hold(mutex);
    if (!testMenuRegistered) {
        testMenuRegistered = true;
        ZIDAD_RegisterCommand("testmenu", "Enter VCP testtool(3.0)", sendTestMenuOpenRCKeys, ZIDAD_DEBUG_PARAM_NONE);
    }
    // The PIN's command follows the setting: one named after the PIN of an earlier start goes.
    const char* pin = zaz_test_menu_pin_text();
    if (pin == pinCommand) return;
    if (pinCommand != nullptr) DebugCommandList::instance().remove(pinCommand);
    ZIDAD_RegisterCommand(pin, "Enter VCP testtool(3.0)", sendTestMenuOpenRCKeys, ZIDAD_DEBUG_PARAM_NONE);
    pinCommand = pin;
}
