/*
 * Serves device settings to the browser side from m_copy, a snapshot guarded by m_lock, while the
 * preferences are read and changed on the UI thread. A setter checks its value, writes it into the
 * snapshot, counts it as pending and posts a closure. handleMessage() runs that closure, which
 * stores the setting, lowers the count and calls refresh(). refresh() then replaces the snapshot,
 * apart from values whose changes are still queued. The lock is held just for work on the snapshot
 * and the counts, not during a preference call or a post.
 */
#include "app/BrowserDeviceControl.h"

#include "app/LanguageHelper.h"
#include "app/UserPreferences.h"
#include "daved/PluginExports.h"
#include "ivra/IVRAControlInterface.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_scart.h"
#include "ui_framework_src/UICommandMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/FunctionCommand.h"
#include "utilities/QuoltNetAddress.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdio>

namespace {

QuoltTracer s_tracer("app/browserdevicecontrol", false);

std::string addressText(uint32_t address) {
    char text[16] = {};
    quolt_inet_ntoa_r(address, text);
    return text;
}

std::string ipText(const IPParams* params) {
    // Without parameters the object has just device and mode, so a reader of this text cannot
    // count on the address keys being there.
    if (params == nullptr) return "{\"device\":0,\"mode\":\"none\"}";
    static const char* const kModes[] = {"dynamic", "static", "disabled", "none"};
    // The value indexes kModes, so anything above IP_NOT_CONFIGURED reads as "none". That constant
    // must not exceed 3, the last index of the table.
    const char* mode = params->configuration <= IP_NOT_CONFIGURED ? kModes[params->configuration] : "none";
    char text[320];
    // The longest result fits: 80 fixed characters, up to 10 digits for the device, 8 for
    // "disabled" and five addresses of 15 make 173. The addressText() temporaries live until the
    // call ends, so their c_str() pointers stay valid for it.
    std::snprintf(text, sizeof text,
                  "{\"device\":%u,\"mode\":\"%s\",\"address\":\"%s\",\"netmask\":\"%s\",\"gateway\":\"%s\",\"dns1\":\"%s\",\"dns2\":\"%s\"}",
                  unsigned(params->device), mode, addressText(params->ipAddress).c_str(), addressText(params->subnetMask).c_str(),
                  addressText(params->defaultGateway).c_str(), addressText(params->dnsServer1).c_str(),
                  addressText(params->dnsServer2).c_str());
    return text;
}

}  // namespace

BrowserDeviceControl::BrowserDeviceControl(UIFramework& framework, UserPreferences& preferences, IVRAControlInterface& control,
                                           std::function<const IPParams*()> ipSettings)
    : UIMessageTarget(framework), m_preferences(preferences), m_control(control), m_ipSettings(std::move(ipSettings)) {
    enableTargetSlot();
    // Fills the snapshot before the constructor ends, so the first getter finds real values and
    // not the zeros of a new Copy.
    refresh();
}

// Posted closures hold a plain pointer to this object, so none may run once it is gone.
BrowserDeviceControl::~BrowserDeviceControl() { clearTargetSlot(); }

void BrowserDeviceControl::refresh() {
    // Everything is gathered in a local copy first. The lock is taken just for the final merge and
    // move, which keeps the time a getter can wait short.
    Copy copy;
    copy.settings[TV_TYPE] = int(m_preferences.getTVAspectRatio());
    copy.settings[VOLUME] = int(m_preferences.getVolume());
    copy.settings[SCART_MODE] = int(m_preferences.getScartVideoOutputMode());
    copy.settings[DISPLAY_FORMAT] = int(m_preferences.getVideoConversion());
    copy.settings[HDMI_RESOLUTION] = int(m_preferences.getHDMIOutputResolution());
    copy.language = m_preferences.getMenuLanguage().charArray();
    for (const LanguageCode& code : LanguageHelper(m_framework, m_preferences).getPermittedLanguages())
        copy.languages.push_back(code.charArray());
    const char* mac = getMacId();
    // A std::string must not be built from a null pointer, so a missing identifier becomes empty
    // text.
    copy.mac = mac != nullptr ? mac : "";
    // Calling an empty std::function would throw, so an unset source is treated like one that
    // returns null.
    copy.ip = ipText(m_ipSettings ? m_ipSettings() : nullptr);
    std::lock_guard<std::mutex> hold(m_lock);
    // Example: a page sets the volume to 5 and then to 7. When 5 has been applied one change is
    // still pending, so the snapshot keeps 7 and does not fall back to 5. Once 7 is applied the
    // count is 0 and the value read from the preferences is taken.
    for (int setting = 0; setting < SETTINGS; ++setting)
        if (m_pending[setting] > 0) copy.settings[setting] = m_copy.settings[setting];
    if (m_languagePending > 0) copy.language = m_copy.language;
    m_copy = std::move(copy);
}

bool BrowserDeviceControl::isValid(Setting setting, int value) {
    switch (setting) {
        case TV_TYPE: return value == 0 || value == 1;
        case VOLUME: return value >= 0 && value <= UserPreferences::MAXIMUM_VOLUME;
        case SCART_MODE: return value == ZAZ_SCART_RGB || value == ZAZ_SCART_CVBS || value == ZAZ_SCART_SVIDEO;
        case DISPLAY_FORMAT: return value >= 0 && value <= 3;
        case HDMI_RESOLUTION:
            return value == ZAZ_HDMI_576I || value == ZAZ_HDMI_576P || value == ZAZ_HDMI_720P || value == ZAZ_HDMI_1080I ||
                   value == ZAZ_HDMI_1080P;
    }
    return false;
}

bool BrowserDeviceControl::getSetting(Setting setting, int& value) {
    // The range check guards the array index. On false the caller's value is left untouched.
    if (setting < 0 || setting >= SETTINGS) return false;
    std::lock_guard<std::mutex> hold(m_lock);
    value = m_copy.settings[setting];
    return true;
}

bool BrowserDeviceControl::setSetting(Setting setting, int value) {
    if (setting < 0 || setting >= SETTINGS || !isValid(setting, value)) return false;
    int before = 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        before = m_copy.settings[setting];
        m_copy.settings[setting] = value;
        // Counted before posting, because the UI thread may run the closure before post() returns
        // and would otherwise lower a count not yet raised.
        ++m_pending[setting];
    }
    if (post([this, setting, value] { apply(setting, value); })) return true;
    // The change will not be made: the copy reads the setting as it stays.
    std::lock_guard<std::mutex> hold(m_lock);
    --m_pending[setting];
    // Undone just while the snapshot still holds this call's value. If it was 10, this call wrote
    // 20 and another thread has since written 30, then 30 stays.
    if (m_copy.settings[setting] == value) m_copy.settings[setting] = before;
    return false;
}

std::string BrowserDeviceControl::macAddress() {
    // The string is copied out before the guard is released, so a later refresh() cannot change it
    // under the caller.
    std::lock_guard<std::mutex> hold(m_lock);
    return m_copy.mac;
}

std::string BrowserDeviceControl::menuLanguage() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_copy.language;
}

bool BrowserDeviceControl::setMenuLanguage(const std::string& code) {
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return false;
    std::string before;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Checked against the list from the last refresh(), so a language permitted since then is
        // refused until the next one.
        if (std::find(m_copy.languages.begin(), m_copy.languages.end(), code) == m_copy.languages.end()) return false;
        before = m_copy.language;
        m_copy.language = code;
        ++m_languagePending;
    }
    // The code is captured by value because the closure can run after this call and its argument
    // are gone.
    if (post([this, code] {
            m_preferences.setMenuLanguage(LanguageCode(code.c_str()));
            m_preferences.writeToNVRAM();
            trace_output(&s_tracer, 3, 1, 0, trace_string("menu language %s from a page\n", code.c_str()));
            {
                // The count must fall before refresh(), or the page's language would be kept over
                // what the preferences now hold. The block ends first because refresh() locks the
                // same non-recursive mutex.
                std::lock_guard<std::mutex> hold(m_lock);
                --m_languagePending;
            }
            refresh();
        }))
        return true;
    std::lock_guard<std::mutex> hold(m_lock);
    --m_languagePending;
    if (m_copy.language == code) m_copy.language = before;
    return false;
}

std::string BrowserDeviceControl::ipSettings() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_copy.ip;
}

bool BrowserDeviceControl::post(std::function<void()> change) {
    // Not blocking: with the UI queue full (or closed in standby) the change is dropped.
    if (m_framework.postMessage(new UICommandMessage(targetHandle(), new FunctionCommand(std::move(change))), false)) return true;
    trace_output(&s_tracer, 2, 1, 0, trace_string("a page's change was dropped: the UI queue refused it\n"));
    return false;
}

bool BrowserDeviceControl::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UICommandMessage::MessageType) return false;
    // execute() needs a non-const message. The cast is allowed for the messages post() makes,
    // since they are created as non-const objects.
    const_cast<UICommandMessage&>(static_cast<const UICommandMessage&>(message)).execute();
    return true;
}

void BrowserDeviceControl::apply(Setting setting, int value) {
    // Indexed by Setting, so the names must stay in the order of its enumerators.
    static const char* const kNames[] = {"TV type", "volume", "SCART mode", "display format", "HDMI resolution"};
    bool taken = true;
    switch (setting) {
        case TV_TYPE:
            m_preferences.setTVAspectRatio(unsigned(value));
            break;
        case VOLUME:
            taken = m_preferences.setVolume(unsigned(value));
            break;
        case SCART_MODE:
            m_preferences.setScartVideoOutputMode(0, unsigned(value));
            break;
        case DISPLAY_FORMAT:
            m_preferences.setVideoConversion(unsigned(value));
            break;
        case HDMI_RESOLUTION:
            // A result of 0 counts as accepted. Otherwise the preference is not written, and the
            // refresh() below puts the earlier resolution back into the snapshot.
            taken = m_control.setHdmiOutputResolution(ZAZ_HDMIOutputResolution(value), false, true) == 0;
            if (taken) m_preferences.setHDMIOutputResolution(unsigned(value));
            break;
    }
    m_preferences.writeToNVRAM();
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s %d from a page %s\n", kNames[setting], value, taken ? "applied" : "refused"));
    {
        std::lock_guard<std::mutex> hold(m_lock);
        --m_pending[setting];
    }
    refresh();
}
