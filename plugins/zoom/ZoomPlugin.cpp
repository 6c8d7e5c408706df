// The zoom plug-in ("application/browser-zoom-plugin", the browser's own pages only): changes the
// open internet browser's zoom by a step (0 back to 100 %) and opens its zoom page.
#include "plugins/PluginSupport.h"

#include <climits>

namespace {

jsplugin_callbacks* daved_callbacks = nullptr;
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"application/browser-zoom-plugin", nullptr};

int BrowserZoomPlugin_SetZoomFunction(jsplugin_obj*, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    long step = 0;
    bool done = plugins::oneNumber(argc, argv) && plugins::integerArgument(argv[0], INT_MIN, INT_MAX, step) &&
                DavedInternetBrowserInterface_setZoom(int(step));
    return plugins::booleanValue(result, done, JSP_CALL_NO_VALUE);
}

int BrowserZoomPlugin_ShowZoomDialogFunction(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    return plugins::booleanValue(result, DavedInternetBrowserInterface_showZoomDialog(), JSP_CALL_VALUE);
}

const plugins::Method kMethods[] = {
    {"setZoom", BrowserZoomPlugin_SetZoomFunction},
    {"showZoomDialog", BrowserZoomPlugin_ShowZoomDialogFunction},
};

int getter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    return plugins::methodOfTable(daved_callbacks, kMethods, obj, name, result);
}

jsplugin_cap cap = plugins::methodCapabilities<getter>(global_names, object_types, plugins::allowFilePagesOnly);

}  // namespace

QUOLT_PLUGIN_CAPABILITIES_ENTRY
