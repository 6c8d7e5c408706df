// The keyboard-status plug-in ("application/keyboard_status_object", every page): a page tells
// the receiver that its own on-screen keyboard (or the native one) opened or closed, and asks
// whether the last key came from the remote control.
#include "plugins/PluginSupport.h"

namespace {

jsplugin_callbacks* daved_callbacks = nullptr;
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"application/keyboard_status_object", nullptr};

bool pageKeyboardOpened() { return DavedInternetBrowserInterface_openVirtualKeyboard(false); }
bool nativeKeyboardOpened() { return DavedInternetBrowserInterface_openVirtualKeyboard(true); }

template <bool (*Do)()>
int answer(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    return plugins::booleanValue(result, Do(), JSP_CALL_VALUE);
}

const plugins::Method kMethods[] = {
    {"SmartTVKeyboardOpened", answer<pageKeyboardOpened>},
    {"SmartTVKeyboardClosed", answer<DavedInternetBrowserInterface_closeVirtualKeyboard>},
    {"NativeKeyboardOpen", answer<nativeKeyboardOpened>},
    {"isLastKeySentFromRC", answer<DavedInternetBrowserInterface_isLastKeySentFromRC>},
};

int getter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    return plugins::methodOfTable(daved_callbacks, kMethods, obj, name, result);
}

jsplugin_cap cap = plugins::methodCapabilities<getter>(global_names, object_types, plugins::allowEveryPage);

}  // namespace

QUOLT_PLUGIN_CAPABILITIES_ENTRY
