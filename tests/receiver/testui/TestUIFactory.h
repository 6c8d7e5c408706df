// TestUIFactory: the UI factory of the test receiver program, making a TestUIApp.
#ifndef TESTS_RECEIVER_TESTUI_TESTUIFACTORY_H
#define TESTS_RECEIVER_TESTUI_TESTUIFACTORY_H

#include "ivra/UIFactory.h"

class TestUIFactory : public UIFactory {
public:
    SolvaneUser* createUIApp() override;

    // The UI factory maker (setUIFactoryMaker) that installs a TestUIFactory.
    static void install();
};

#endif
