// The system-information plug-in ("systeminfoobject"): serial number (the MAC address), product
// name, firmware version, vendor (the customer name), resolution class, network kind (read once)
// and platform.
#include "plugins/PluginSupport.h"

#include <cstdio>
#include <cstring>

namespace {

jsplugin_callbacks* daved_callbacks = nullptr;
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"systeminfoobject", nullptr};

const int MAXDOME_PLUGIN_DEFAULT_RESOLUTION = 2;
const char* const TECHPLATFORM = "TV";

char s_mac[250] = {0};
char s_product[kPluginTextBufferSize] = {0};
bool s_productRead = false;
char s_vendor[kPluginTextBufferSize] = {0};
bool s_vendorRead = false;
int s_network = -1;

const char* macText() {
    if (!s_mac[0]) {
        const char* mac = getMacId();
        std::snprintf(s_mac, 21, "%s", mac ? mac : "");
    }
    return s_mac;
}

int networkKind() {
    if (s_network == -1) {
        int kind = 0;
        DavedBrowserMaxdomePluginInterface_GetCurrentInternetStatus(&kind);
        if (kind == 1) {
            std::printf("MaxdomePlugin, Ethernet\n");
            s_network = 0;
        } else if (kind == 2) {
            std::printf("MaxdomePlugin, wifi\n");
            s_network = 1;
        } else {
            s_network = -2;
        }
    }
    return s_network;
}

int getter(jsplugin_obj*, const char* name, jsplugin_value* result) {
    if (std::strcmp(name, "serialnumber") == 0) return plugins::textValue(result, macText());
    if (std::strcmp(name, "productname") == 0) {
        if (!s_productRead) DavedBrowserMaxdomePluginInterface_GetProductName(s_product);
        s_productRead = true;
        return plugins::textValue(result, s_product);
    }
    if (std::strcmp(name, "firmwareversion") == 0) return plugins::textValue(result, plugins::firmwareVersion());
    if (std::strcmp(name, "vendor") == 0) {
        if (!s_vendorRead) DavedBrowserMaxdomePluginInterface_GetCustomerName(s_vendor);
        s_vendorRead = true;
        return plugins::textValue(result, s_vendor);
    }
    if (std::strcmp(name, "resolution") == 0) return plugins::numberValue(result, MAXDOME_PLUGIN_DEFAULT_RESOLUTION);
    if (std::strcmp(name, "network") == 0) return plugins::numberValue(result, networkKind());
    if (std::strcmp(name, "techplatform") == 0) return plugins::textValue(result, TECHPLATFORM);
    return JSP_GET_NOTFOUND;
}

jsplugin_cap cap = plugins::statelessCapabilities<getter>(global_names, object_types);

}  // namespace

QUOLT_PLUGIN_ENTRY int jsplugin_capabilities(jsplugin_cap** result, jsplugin_callbacks* callbacks) {
    std::printf("MaxdomePlugin, **** Loading MaxdomePlugin *****\n");
    return plugins::offerCapabilities(cap, result, daved_callbacks, callbacks);
}
