#include "ui_framework_src/UIFrameworkOnlyApp.h"

#include "ivra/StartupLog.h"

UIFrameworkOnlyApp::UIFrameworkOnlyApp() { StartupLog::absent("ui_framework", "UI application", "UI application core"); }

UIFrameworkOnlyApp::~UIFrameworkOnlyApp() { exitRunningApplication(); }
