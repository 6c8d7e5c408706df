#include "app/CustomUIFactory.h"

#include "app/DemoApp.h"

SolvaneUser* CustomUIFactory::createUIApp() { return new DemoApp; }

void createUIFactory() {
    if (UIFactory::instance() == nullptr) UIFactory::setInstance(new CustomUIFactory);
}
