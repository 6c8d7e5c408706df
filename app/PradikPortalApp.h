// PradikPortalApp: the portal of this build: its address is the software profile's start URL,
// it gives the internet monitor its speed test (the maker's portal host's speed-test handler,
// with a user agent naming the MAC address, the device text and the software version), and the
// volume keys always reach the receiver while the portal shows. UI thread only.
#ifndef APP_PRADIKPORTALAPP_H
#define APP_PRADIKPORTALAPP_H

#include "app/PortalApp.h"

class PradikPortalApp : public PortalApp {
public:
    using PortalApp::PortalApp;

    // Profile_GetStartUrl (at most 255 bytes); empty when the profile has none.
    UString getPortalUrl() override;
    bool init() override;
    bool preHandleKeyPressMessage(const UIKeyPressMessage& message) override;
};

#endif
