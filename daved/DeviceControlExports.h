// The functions the device-control and display-control plug-ins take as the call functions of
// their methods (plugins/device-control, plugins/display-control): resolved by name when the
// engine loads them, so the names and parameter lists must not change. Each answers over the
// receiver's AnyBrowserDeviceControl (daved/AnyBrowserDeviceControl.h):
//   DeviceControlPlugin_getMacAddress()          text
//   DeviceControlPlugin_getMenulanguage()        text, three letters
//   DeviceControlPlugin_setMenulanguage(code)    boolean
//   DeviceControlPlugin_getSoftwareVersion()     text "V.a.b.c[.d]"
//   DeviceControlPlugin_getIPSettings()          JSON object text
//   DeviceControlPlugin_getTvType()              number (0 4:3, 1 16:9)
//   DeviceControlPlugin_setTvType(type)          boolean
//   DeviceControlPlugin_setVolume(volume)        boolean (0 to 100)
//   DeviceControlPlugin_getVolume()              number
//   DisplayControlPlugin_set/getScartMode, set/getDisplayFormat, set/getHdmiResolution: the same
//   shape (ranges in AnyBrowserDeviceControl.h)
// Getters answer with call code 1, setters with 2 (true when taken, false when the value was
// refused); a missing or wrong-typed argument, or no control given, is call code 0 (undefined).
// Numbers are truncated toward zero; NaN, infinities and numbers beyond the integers are refused.
// Engine thread only: the texts live in static buffers until the next call.
#ifndef DAVED_DEVICECONTROLEXPORTS_H
#define DAVED_DEVICECONTROLEXPORTS_H

#include "platform/browser/engine/jsplugin.h"

#define QUOLT_DEVICE_CONTROL_CALL(name) \
    int name(jsplugin_obj* self, jsplugin_obj* function, int argc, jsplugin_value* argv, jsplugin_value* result)

QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getMacAddress);
QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getMenulanguage);
QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_setMenulanguage);
QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getSoftwareVersion);
QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getIPSettings);
QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getTvType);
QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_setTvType);
QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_setVolume);
QUOLT_DEVICE_CONTROL_CALL(DeviceControlPlugin_getVolume);
QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_setScartMode);
QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_setDisplayFormat);
QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_setHdmiResolution);
QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_getScartMode);
QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_getDisplayFormat);
QUOLT_DEVICE_CONTROL_CALL(DisplayControlPlugin_getHdmiResolution);

// Keep-alive: empty, called by the browser core's initialisation with the other families'.
void deviceControlPluginHack();

#endif
