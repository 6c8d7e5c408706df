/*
 * Sends texts, numbers and light states to the panel through the control interface and remembers
 * them for later questions. Texts and positions pass through showText(), channel numbers through
 * showServiceNumber(). The two memories differ: m_text changes after the panel has accepted the
 * request, while m_ledsOn is updated before the call and keeps the wish even if it is refused.
 */
#include "app/FrontPanelDisplay.h"

#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"

#include <cstdio>

FrontPanelDisplay::FrontPanelDisplay(IVRAControlInterface& control, UIFramework* framework)
    : m_control(control), m_framework(framework) {}

bool FrontPanelDisplay::setLed(Led led, bool on) {
    if (on) {
        // For LED_PAUSE, number 6, the mask is 1 << 6 = 64; the bits of the other lights stay as
        // they are.
        m_ledsOn |= 1u << led;
    } else {
        m_ledsOn &= ~(1u << led);
    }
    return m_control.setLed(led, on ? 1u : 0u);
}

bool FrontPanelDisplay::isLedOn(Led led) const { return (m_ledsOn & (1u << led)) != 0; }

bool FrontPanelDisplay::setTrickmodeLeds(int speed) {
    // Each answer is stored first, because chaining the calls with && would stop at the first
    // refusal and leave the remaining lights unset.
    bool rewind = setLed(LED_REWIND, speed < 0);
    bool pause = setLed(LED_PAUSE, speed == 0);
    bool forward = setLed(LED_FORWARD, speed > 0);
    return rewind && pause && forward;
}

bool FrontPanelDisplay::setTrickmodeLedsOff() {
    bool rewind = setLed(LED_REWIND, false);
    bool pause = setLed(LED_PAUSE, false);
    bool forward = setLed(LED_FORWARD, false);
    return rewind && pause && forward;
}

// Exactly four places: cut after the fourth, blanks after a shorter text.
bool FrontPanelDisplay::showText(const std::string& text) {
    std::string places = text.substr(0, PLACES);
    places.resize(PLACES, ' ');
    // The data points into places, which must therefore live until the call has returned.
    ZAZ_FrontPanelData data{ZAZ_FP_TEXT, places.c_str()};
    if (!m_control.setFrontPanelDisplay(&data, false)) return false;
    m_text = places;
    return true;
}

bool FrontPanelDisplay::showString(const UString& text) {
    const char* characters = text.charArray();
    return showText(characters != nullptr ? characters : "");
}

bool FrontPanelDisplay::showString(int stringId) {
    UIResourceManager* resources = m_framework != nullptr ? m_framework->resourceManager() : nullptr;
    UString text;
    if (resources == nullptr || !resources->lookupString(stringId, text)) return false;
    return showString(text);
}

bool FrontPanelDisplay::showBlank() {
    ZAZ_FrontPanelData data{ZAZ_FP_BLANK, nullptr};
    if (!m_control.setFrontPanelDisplay(&data, false)) return false;
    m_text.clear();
    return true;
}

bool FrontPanelDisplay::showArchivingPosition(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[8];
    // For 3725 seconds the hours are 3725 / 3600 = 1 and the minutes 62 % 60 = 2, giving "0102".
    // Seconds are dropped, and a negative position was raised to 0 above.
    snprintf(text, sizeof text, "%02d%02d", seconds / 3600 % 100, seconds / 60 % 60);
    return showText(text);
}

bool FrontPanelDisplay::showServiceNumber(int number) {
    if (number < 0 || number > MAXIMUM_NUMBER) return showBlank();
    // The panel gets the number itself; m_text is given the matching four digits, so 7 is
    // remembered as "0007".
    ZAZ_FrontPanelData data{ZAZ_FP_NUMBER, &number};
    if (!m_control.setFrontPanelDisplay(&data, false)) return false;
    char text[8];
    snprintf(text, sizeof text, "%04d", number);
    m_text = text;
    return true;
}

bool FrontPanelDisplay::showService(const DemoServiceList& services, int serviceIndex) {
    bool listed = serviceIndex >= 0 && serviceIndex < services.size();
    // The -1 lies outside the accepted range and so blanks the panel; rsn() is asked for listed
    // indices only.
    return showServiceNumber(listed ? services.rsn(serviceIndex) : -1);
}
