#include "ui_framework_src/UIFrameworkOnlyFactory.h"

#include "ui_framework_src/UIFrameworkOnlyApp.h"

SolvaneUser* UIFrameworkOnlyFactory::createUIApp() { return new UIFrameworkOnlyApp; }

void createUIFrameworkOnlyFactory() {
    if (UIFactory::instance() == nullptr) UIFactory::setInstance(new UIFrameworkOnlyFactory);
}
