// AnyTunerManagerApp: what the tuner manager of a receiver without recording needs of the
// application: the UI target that receives service status messages, the switch that lets the
// PIN entry be skipped, and the front of the UI queue for the messages that follow a completed
// deselection or stop.
//
// Used on the UI thread.
#ifndef APP_SERVICELISTVIEWS_ANYTUNERMANAGERAPP_H
#define APP_SERVICELISTVIEWS_ANYTUNERMANAGERAPP_H

#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"

class AnyTunerManagerApp {
public:
    virtual ~AnyTunerManagerApp() {}
    virtual CountedPointerOfUIMessageTargetPtr serviceStatusTarget() = 0;
    virtual void setPasswordSkippingAllowed(bool allowed) = 0;
    // Puts a key press / a dialog navigation message at the front of the UI queue.
    virtual void pushFrontKeyPress(int key) = 0;
    virtual void pushFrontNavigation(int code) = 0;
};

#endif
