// SVGTestUIFactory: the UI factory of the test receiver program receiver_with_svg_test_ui, making
// an SVGTestUIApp.
#ifndef TESTS_RECEIVER_TESTUI_SVGTESTUIFACTORY_H
#define TESTS_RECEIVER_TESTUI_SVGTESTUIFACTORY_H

#include "ivra/UIFactory.h"

class SVGTestUIFactory : public UIFactory {
public:
    SolvaneUser* createUIApp() override;

    // The UI factory maker (setUIFactoryMaker) that installs an SVGTestUIFactory.
    static void install();
};

#endif
