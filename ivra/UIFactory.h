// UIFactory: the application's factory of its UI application object. The application (above
// this layer) derives its factory from it and installs one process-wide instance at start-up
// (createUIFactory); the set-top root asks it for the user when none was supplied, and
// destroyUIFactory deletes it during termination.
#ifndef IVRA_UIFACTORY_H
#define IVRA_UIFACTORY_H

#include "ivra/SolvaneUserCreator.h"

class UIFactory : public SolvaneUserCreator {
public:
    // The application's own object, which is also its SolvaneUser; null when it cannot be made.
    virtual SolvaneUser* createUIApp() = 0;
    // createUIApp()'s object as its SolvaneUser face, or null.
    SolvaneUser* createSolvaneUser() override { return createUIApp(); }

    // The process-wide factory: set by the application's createUIFactory, null before.
    static UIFactory* instance();
    static void setInstance(UIFactory* factory);
};

// Deletes the process-wide factory, if any, and clears it.
void destroyUIFactory();

// How start-up makes the process-wide factory: the application installs its createUIFactory
// here (the program that links the application does so before start-up). Null while no UI
// application is built.
typedef void (*UIFactoryMaker)();
void setUIFactoryMaker(UIFactoryMaker maker);
UIFactoryMaker uiFactoryMaker();

#endif
