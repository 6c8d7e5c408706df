#include "tests/receiver/testui/TestUIFactory.h"

#include "tests/receiver/testui/TestUIApp.h"

SolvaneUser* TestUIFactory::createUIApp() { return new TestUIApp; }

void TestUIFactory::install() {
    if (UIFactory::instance() == nullptr) UIFactory::setInstance(new TestUIFactory);
}
