// CustomUIFactory: the receiver's UI factory: the UI application it makes is the menu application
// (DemoApp; FreeviewPlayback::UIApp when the software profile enables recording). createUIFactory installs the process-wide instance; the receiver's main gives it to
// start-up as the UI factory maker.
#ifndef APP_CUSTOMUIFACTORY_H
#define APP_CUSTOMUIFACTORY_H

#include "ivra/UIFactory.h"

class CustomUIFactory : public UIFactory {
public:
    SolvaneUser* createUIApp() override;
};

// Installs a CustomUIFactory as the process-wide factory, unless one is installed already.
void createUIFactory();

#endif
