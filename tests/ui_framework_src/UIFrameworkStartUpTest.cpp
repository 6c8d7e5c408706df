// Start-up makes the UI framework: the set-top root's UI factory gives the framework-only
// application, whose UI thread runs from the application's start until the root object goes.
#include "ivra/StandardSettop.h"
#include "ivra/StartupLog.h"
#include "ivra/UIFactory.h"
#include "tests/support/TempRoot.h"
#include "tests/support/ThreadsNamed.h"
#include "tests/support/WaitFor.h"
#include "ui_framework_src/UIFrameworkOnlyFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace uiframeworkstartuptest {

int uiThreads() { return static_cast<int>(testsupport::threadsNamed("UIFrameworkTask")); }

TEST(UIFrameworkStartUp, TheRootMakesTheFrameworkThroughTheUIFactory) {
    TempRoot root;
    int before = uiThreads();
    setUIFactoryMaker(createUIFrameworkOnlyFactory);
    {
        StandardSettop setTop;
        ASSERT_TRUE(setTop.initialise(nullptr));
        EXPECT_TRUE(testsupport::waitFor([&] { return uiThreads() == before + 1; }, 60000));
        EXPECT_TRUE(StartupLog::wasNamedAbsent("UI application"));
        setTop.exitApplication();
    }
    setUIFactoryMaker(nullptr);
    EXPECT_EQ(nullptr, UIFactory::instance());
    EXPECT_TRUE(testsupport::waitFor([&] { return uiThreads() == before; }, 60000));
}

}  // namespace uiframeworkstartuptest
