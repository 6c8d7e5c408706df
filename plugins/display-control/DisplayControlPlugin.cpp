// The display-control plug-in ("application/display-control"): the receiver's SCART mode, display
// format and HDMI resolution, each method a function of the receiver
// (daved/DeviceControlExports.h) taken as its call function.
#include "daved/DeviceControlExports.h"
#include "plugins/PluginSupport.h"

namespace {

jsplugin_callbacks* daved_callbacks = nullptr;
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"application/display-control", nullptr};

const plugins::Method kMethods[] = {
    {"setScartMode", DisplayControlPlugin_setScartMode},
    {"setDisplayFormat", DisplayControlPlugin_setDisplayFormat},
    {"setHDMIResolution", DisplayControlPlugin_setHdmiResolution},
    {"getScartMode", DisplayControlPlugin_getScartMode},
    {"getDisplayFormat", DisplayControlPlugin_getDisplayFormat},
    {"getHDMIResolution", DisplayControlPlugin_getHdmiResolution},
};

QUOLT_METHOD_TABLE_PLUGIN(kMethods)

}  // namespace

QUOLT_PLUGIN_CAPABILITIES_ENTRY
