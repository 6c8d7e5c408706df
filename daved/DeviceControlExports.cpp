// The device-control and display-control plug-ins' functions: see DeviceControlExports.h.
#include "daved/DeviceControlExports.h"

#include "daved/AnyBrowserDeviceControl.h"
#include "daved/PluginValues.h"
#include "porting/system/zaz_flashburner.h"

#include <climits>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

// Held while a call uses the control, so that withdrawing it waits for that call.
std::mutex g_lock;
AnyBrowserDeviceControl* g_control = nullptr;

// The texts handed to the engine (engine thread only; valid until the next call).
char s_text[512];

int textResult(jsplugin_value* result, const std::string& text) {
    std::snprintf(s_text, sizeof s_text, "%s", text.c_str());
    result->type = JSP_TYPE_STRING;
    result->u.string = s_text;
    return JSP_CALL_VALUE;
}

int numberResult(jsplugin_value* result, int value) {
    result->type = JSP_TYPE_NUMBER;
    result->u.number = double(value);
    return JSP_CALL_VALUE;
}

int booleanResult(jsplugin_value* result, bool value) {
    result->type = JSP_TYPE_BOOLEAN;
    result->u.boolean = value ? 1 : 0;
    return JSP_CALL_NO_VALUE;
}

int getSetting(AnyBrowserDeviceControl::Setting setting, jsplugin_value* result) {
    std::lock_guard<std::mutex> hold(g_lock);
    int value = 0;
    if (!result || !g_control || !g_control->getSetting(setting, value)) return JSP_CALL_ERROR;
    return numberResult(result, value);
}

int setSetting(AnyBrowserDeviceControl::Setting setting, int argc, jsplugin_value* argv, jsplugin_value* result) {
    long value = 0;
    if (!result || argc < 1 || !argv || argv[0].type != JSP_TYPE_NUMBER) return JSP_CALL_ERROR;
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_control) return JSP_CALL_ERROR;
    // A number no setting can take is refused as an out-of-range one is.
    bool taken = pluginvalues::integerArgument(argv[0], INT_MIN, INT_MAX, value) && g_control->setSetting(setting, int(value));
    return booleanResult(result, taken);
}

}  // namespace

void DavedBrowserDeviceControl_Register(AnyBrowserDeviceControl* control) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_control = control;
}

QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getMacAddress) {
    (void)self, (void)function, (void)argc, (void)argv;
    std::lock_guard<std::mutex> hold(g_lock);
    if (!result || !g_control) return JSP_CALL_ERROR;
    return textResult(result, g_control->macAddress());
}

QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getMenulanguage) {
    (void)self, (void)function, (void)argc, (void)argv;
    std::lock_guard<std::mutex> hold(g_lock);
    if (!result || !g_control) return JSP_CALL_ERROR;
    return textResult(result, g_control->menuLanguage());
}

QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_setMenulanguage) {
    (void)self, (void)function;
    if (!result || argc < 1 || !argv || argv[0].type != JSP_TYPE_STRING || !argv[0].u.string) return JSP_CALL_ERROR;
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_control) return JSP_CALL_ERROR;
    return booleanResult(result, g_control->setMenuLanguage(argv[0].u.string));
}

QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getSoftwareVersion) {
    (void)self, (void)function, (void)argc, (void)argv;
    if (!result) return JSP_CALL_ERROR;
    char text[24];
    pluginvalues::firmwareVersionText(ZAZ_SoftwareVersion(), ZAZ_SoftwareMinorVersion(), text, int(sizeof text));
    return textResult(result, text);
}

QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getIPSettings) {
    (void)self, (void)function, (void)argc, (void)argv;
    std::lock_guard<std::mutex> hold(g_lock);
    if (!result || !g_control) return JSP_CALL_ERROR;
    return textResult(result, g_control->ipSettings());
}

QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getTvType) {
    (void)self, (void)function, (void)argc, (void)argv;
    return getSetting(AnyBrowserDeviceControl::TV_TYPE, result);
}

QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_setTvType) {
    (void)self, (void)function;
    return setSetting(AnyBrowserDeviceControl::TV_TYPE, argc, argv, result);
}

QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_setVolume) {
    (void)self, (void)function;
    return setSetting(AnyBrowserDeviceControl::VOLUME, argc, argv, result);
}

QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getVolume) {
    (void)self, (void)function, (void)argc, (void)argv;
    return getSetting(AnyBrowserDeviceControl::VOLUME, result);
}

QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_setScartMode) {
    (void)self, (void)function;
    return setSetting(AnyBrowserDeviceControl::SCART_MODE, argc, argv, result);
}

QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_setDisplayFormat) {
    (void)self, (void)function;
    return setSetting(AnyBrowserDeviceControl::DISPLAY_FORMAT, argc, argv, result);
}

QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_setHdmiResolution) {
    (void)self, (void)function;
    return setSetting(AnyBrowserDeviceControl::HDMI_RESOLUTION, argc, argv, result);
}

QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_getScartMode) {
    (void)self, (void)function, (void)argc, (void)argv;
    return getSetting(AnyBrowserDeviceControl::SCART_MODE, result);
}

QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_getDisplayFormat) {
    (void)self, (void)function, (void)argc, (void)argv;
    return getSetting(AnyBrowserDeviceControl::DISPLAY_FORMAT, result);
}

QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_getHdmiResolution) {
    (void)self, (void)function, (void)argc, (void)argv;
    return getSetting(AnyBrowserDeviceControl::HDMI_RESOLUTION, result);
}

void deviceControlPluginHack() {}
