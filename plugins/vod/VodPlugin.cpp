// The VOD plug-in ("application/nowtilus_object"): MAC address, firmware version, the
// video-on-demand service's API key and destination type by service id (the table comes from the
// provisioning file: without it every key is empty and every type 0), and the DRM licence URL.
#include "plugins/PluginSupport.h"
#include "plugins/Provisioning.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int ZAZ_DiscretixDrmSetLicenseUrl(const char* url, int size);

namespace {

jsplugin_callbacks* daved_callbacks = nullptr;
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"application/nowtilus_object", nullptr};

char s_mac[20] = {0};
std::string s_apiKey;

int falseValue(jsplugin_value* result) {
    result->type = JSP_TYPE_BOOLEAN;
    result->u.boolean = 0;
    return JSP_CALL_VALUE;
}

// The service of the first argument (a number, truncated); false when there is no such argument
// or it is no integer a service id can be (NaN, infinite, beyond the integers).
bool serviceOf(int argc, jsplugin_value* argv, plugins::VodService& service) {
    long id = 0;
    if (argc < 1 || !plugins::integerArgument(argv[0], LONG_MIN, LONG_MAX, id)) return false;
    service = plugins::VodService();
    for (const plugins::VodService& known : plugins::loadProvisioning().vodServices)
        if (known.id == id) service = known;
    return true;
}

int getMacIdCall(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    if (!s_mac[0]) {
        const char* mac = getMacId();
        std::snprintf(s_mac, sizeof s_mac, "%s", mac ? mac : "");
        std::printf("getMacId= %s \n", s_mac);
    }
    return plugins::textValue(result, s_mac, JSP_CALL_VALUE);
}

int getFirmwareVersion(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    return plugins::textValue(result, plugins::firmwareVersion(), JSP_CALL_VALUE);
}

int getRNAPIKey(jsplugin_obj*, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    plugins::VodService service;
    if (!serviceOf(argc, argv, service)) return falseValue(result);
    s_apiKey = service.apiKey;
    return plugins::textValue(result, s_apiKey.c_str(), JSP_CALL_VALUE);
}

int getDestinationTypeID(jsplugin_obj*, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    plugins::VodService service;
    if (!serviceOf(argc, argv, service)) return falseValue(result);
    return plugins::numberValue(result, double(service.destinationType), JSP_CALL_VALUE);
}

int setLAUrl(jsplugin_obj*, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    long size = 0;
    if (argc != 2 || argv[0].type != JSP_TYPE_STRING || !argv[0].u.string || !plugins::integerArgument(argv[1], 0, INT_MAX, size))
        return falseValue(result);
    int done = ZAZ_DiscretixDrmSetLicenseUrl(argv[0].u.string, int(size));
    std::printf("license acquisition  =   %s ,   size = %ld  \n", argv[0].u.string, size);
    result->type = JSP_TYPE_BOOLEAN;
    result->u.boolean = done ? 1 : 0;
    return JSP_CALL_VALUE;
}

const plugins::Method kMethods[] = {{"getMacId", getMacIdCall},
                                    {"getFirmwareVersion", getFirmwareVersion},
                                    {"getRNAPIKey", getRNAPIKey},
                                    {"getDestinationTypeID", getDestinationTypeID},
                                    {"setLAUrl", setLAUrl}};

QUOLT_METHOD_TABLE_PLUGIN(kMethods)

}  // namespace

QUOLT_PLUGIN_CAPABILITIES_ENTRY
