// The profile-status plug-in ("profilestatus"): which online services the software profile
// enables, and the firmware version text; read on every access.
#include "plugins/PluginSupport.h"

#include <cstring>

namespace {

jsplugin_callbacks* daved_callbacks = nullptr;
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"profilestatus", nullptr};

struct Status {
    const char* name;
    int (*read)();
};
const Status kStatuses[] = {
    {"skypestatus", DavedBrowserProfileStatusPluginInterface_GetSkypeStatus},
    {"openbrowserstatus", DavedBrowserProfileStatusPluginInterface_GetOpenBrowserStatus},
    {"maxdomestatus", DavedBrowserProfileStatusPluginInterface_GetMaxdomeStatus},
    {"netflixstatus", DavedBrowserProfileStatusPluginInterface_GetNetflixStatus},
    {"nowtilusstatus", DavedBrowserProfileStatusPluginInterface_GetNowtilusStatus},
    {"topfunstatus", DavedBrowserProfileStatusPluginInterface_GetTopfunStatus},
    {"antixstatus", DavedBrowserProfileStatusPluginInterface_GetAntixStatus},
};

int getter(jsplugin_obj*, const char* name, jsplugin_value* result) {
    if (std::strcmp(name, "firmwareversion") == 0) return plugins::textValue(result, plugins::firmwareVersion());
    for (const Status& status : kStatuses)
        if (std::strcmp(name, status.name) == 0) return plugins::numberValue(result, status.read());
    return JSP_GET_NOTFOUND;
}

jsplugin_cap cap = plugins::statelessCapabilities<getter>(global_names, object_types);

}  // namespace

QUOLT_PLUGIN_ENTRY int jsplugin_capabilities(jsplugin_cap** result, jsplugin_callbacks* callbacks) {
    return plugins::offerCapabilities(cap, result, daved_callbacks, callbacks);
}
