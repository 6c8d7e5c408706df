// UIFrameworkOnlyApp: the UI framework running without the UI application: the UI thread, its
// queue, timers and standby gate exist and pump, and every message reaches this bare application,
// which consumes nothing. Start-up makes it through UIFrameworkOnlyFactory while the receiver is
// built without its UI application.
#ifndef UI_FRAMEWORK_SRC_UIFRAMEWORKONLYAPP_H
#define UI_FRAMEWORK_SRC_UIFRAMEWORKONLYAPP_H

#include "ui_framework_src/UIApp.h"

class UIFrameworkOnlyApp : public UIApp {
public:
    // Names the UI application absent in the start-up log.
    UIFrameworkOnlyApp();
    ~UIFrameworkOnlyApp() override;
};

#endif
