// The device-control plug-in ("application/device-control"): the receiver's MAC address, menu
// language, software version, IP settings, TV type and volume, each method a function of the
// receiver (daved/DeviceControlExports.h) taken as its call function; "version" is 1.0 and
// "printMsg" writes its text.
#include "daved/DeviceControlExports.h"
#include "plugins/PluginSupport.h"

#include <cstdio>
#include <cstring>

namespace {

jsplugin_callbacks* daved_callbacks = nullptr;
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"application/device-control", nullptr};

int DeviceControlPlugin_print(jsplugin_obj*, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    if (argc >= 1 && argv && argv[0].type == JSP_TYPE_STRING && argv[0].u.string) {
        std::printf("DeviceControlPlugin_print: %s\n", argv[0].u.string);
        std::fflush(stdout);
    }
    return plugins::numberValue(result, 1.0, JSP_CALL_VALUE);
}

const plugins::Method kMethods[] = {
    {"getMacAddress", DeviceControlPlugin_getMacAddress},
    {"getMenuLanguage", DeviceControlPlugin_getMenulanguage},
    {"setMenuLanguage", DeviceControlPlugin_setMenulanguage},
    {"getSoftwareVersion", DeviceControlPlugin_getSoftwareVersion},
    {"getIPSettings", DeviceControlPlugin_getIPSettings},
    {"getTvType", DeviceControlPlugin_getTvType},
    {"setTvType", DeviceControlPlugin_setTvType},
    {"setVolume", DeviceControlPlugin_setVolume},
    {"getVolume", DeviceControlPlugin_getVolume},
    {"printMsg", DeviceControlPlugin_print},
};

int getter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    if (std::strcmp(name, "version") == 0) return plugins::numberValue(result, 1.0);
    return plugins::methodOfTable(daved_callbacks, kMethods, obj, name, result);
}

jsplugin_cap cap = plugins::statelessCapabilities<getter>(global_names, object_types);

}  // namespace

QUOLT_PLUGIN_CAPABILITIES_ENTRY
