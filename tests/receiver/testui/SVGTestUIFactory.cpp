#include "tests/receiver/testui/SVGTestUIFactory.h"

#include "tests/receiver/testui/SVGTestUIApp.h"

SolvaneUser* SVGTestUIFactory::createUIApp() { return new SVGTestUIApp; }

void SVGTestUIFactory::install() {
    if (UIFactory::instance() == nullptr) UIFactory::setInstance(new SVGTestUIFactory);
}
