/*
 * Adapts the general portal to this build by overriding the portal address, the start-up and the
 * key filter. Start-up and key handling lean on PortalApp's versions: init() adds the speed test
 * after the base has succeeded, and the key filter passes on what it doesn't decide itself.
 */
#include "app/PradikPortalApp.h"

#include "ivra/IVRAInternetMonitorInterface.h"
#include "porting/system/zaz_production_test.h"
#include "porting/system/zaz_flashburner.h"
#include "profile/ProfileAccessors.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {
QuoltTracer s_tracer("app/pradikportalapp", true);
}  // namespace

UString PradikPortalApp::getPortalUrl() {
    char buffer[256] = {0};
    if (!Profile_GetStartUrl(buffer)) return UString();
    // Ends the text even if the call filled the whole buffer.
    buffer[255] = '\0';
    return UString(buffer);
}

bool PradikPortalApp::init() {
    if (!PortalApp::init()) return false;
    std::string portalHost = profileText("PortalHost");
    // Without a monitor or a portal host just the speed test is left out; init() still succeeds.
    if (m_monitor == nullptr || portalHost.empty()) return true;
    char mac[32] = "FF:FF:FF:FF:FF:FF";
    ZAZ_TestMACAddress(mac, 0);
    char userAgent[160];
    std::snprintf(userAgent, sizeof userAgent, "UID(%s/KT41/%s/%d)+CE-HTML", mac, m_deviceText.c_str(), ZAZ_SoftwareVersion());
    m_monitor->setSpeedTestParams(quolt::String((portalHost + "/allow/speedtest.ashx").c_str()), quolt::String(userAgent));
    trace_output(&s_tracer, 3, 1, 0, trace_string("speed test on %s\n", portalHost.c_str()));
    return true;
}

bool PradikPortalApp::preHandleKeyPressMessage(const UIKeyPressMessage& message) {
    const unsigned key = unsigned(message.key());
    // False means not consumed, and returning here keeps the base class from seeing the key.
    if (isInPortalMode() && (key == KEY_VOLUME_UP || key == KEY_VOLUME_DOWN)) return false;
    return PortalApp::preHandleKeyPressMessage(message);
}
