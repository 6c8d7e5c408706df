// UIFrameworkOnlyFactory: the UI factory of a receiver built without its UI application: the
// application it makes is the UI framework alone (UIFrameworkOnlyApp).
#ifndef UI_FRAMEWORK_SRC_UIFRAMEWORKONLYFACTORY_H
#define UI_FRAMEWORK_SRC_UIFRAMEWORKONLYFACTORY_H

#include "ivra/UIFactory.h"

class UIFrameworkOnlyFactory : public UIFactory {
public:
    SolvaneUser* createUIApp() override;
};

// The UI factory maker (setUIFactoryMaker) that installs a UIFrameworkOnlyFactory.
void createUIFrameworkOnlyFactory();

#endif
