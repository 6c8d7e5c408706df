// UITimerHandle: one UI timer, made by UIFrameworkTask::setTimer and freed by the task. Its
// address is the identity the timer message carries.
#ifndef UI_FRAMEWORK_SRC_UITIMERHANDLE_H
#define UI_FRAMEWORK_SRC_UITIMERHANDLE_H

#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"

class UIFrameworkTask;

struct UITimerHandle {
    CountedPointerOfUIMessageTargetPtr target;
    int timerId = 0;
    // The task whose queue the timer message goes to. Not the application: a timer may fire
    // while the application is being destroyed, and the task outlives its timers (it kills them
    // before it goes).
    UIFrameworkTask* task = nullptr;
    unsigned serviceTimerId = 0;
};

#endif
